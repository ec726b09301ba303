// What the program answers from a terminal: --help and --version, printed without a display and
// without starting Qt. Every other argument goes to Qt, which takes its own options (-platform,
// -style ...) and leaves the rest, which the program ignores.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// One option as the help and the manual pages list it: in Russian, and in English for the
// English manual page, the one page a terminal without Cyrillic can show.
struct OptionHelp {
    std::string_view synopsis; // "-platform ИМЯ"
    std::string_view meaning;
    std::string_view englishSynopsis; // "-platform NAME"
    std::string_view englishMeaning;
};

// The program's own options.
std::span<const OptionHelp> programOptions();
// Qt's options that matter for this program, all of which Qt takes itself.
std::span<const OptionHelp> qtOptions();

// "Зелки 1.0"
std::string versionText();
std::string helpText();

enum class Answer { Help, Version };

// The first of --help, -h or --version among the arguments after the program's name, if any.
std::optional<Answer> requestedAnswer(std::span<const std::string_view> args);

// Whether the arguments tell Qt where to show the window (-platform or -display with a value;
// Qt takes each also with two dashes), which a display check of the environment cannot see.
bool namesDisplay(std::span<const std::string_view> args);
// Those options with their values as given, separated by blanks ("-platform xcb"); empty if none.
std::string displayOptions(std::span<const std::string_view> args);
// The value of the last -platform option, which is the one Qt takes; nothing if none.
std::optional<std::string_view> platformOption(std::span<const std::string_view> args);

// Prints what the arguments after the program's name ask for and gives the exit code, or nothing
// when the window should start: 0 once the text is written, 1 when standard output cannot take it.
std::optional<int> answerFromTerminal(std::span<const std::string_view> args);

} // namespace cli
