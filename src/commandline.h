// What the program answers from a terminal: --help and --version, printed without a display and
// without starting Qt. Every other argument goes to Qt, which takes its own options (-platform,
// -style ...) and leaves the rest, which the program ignores.
#pragma once

#include "text/text.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The platforms whose help differs: the program's name, Qt's options and the companion program.
enum class Platform { Linux, Windows };

// The program's own options.
std::vector<text::OptionHelp> programOptions(text::Language language);
// Qt's options that matter for this program on the platform, all of which Qt takes itself. Qt's
// -reverse is not among them: it mirrors the menu and the insides of the boxes, not the window's
// layout.
std::vector<text::OptionHelp> qtOptions(text::Language language, Platform platform);

// "Зелки 1.0"
std::string versionText();
std::string helpText(Platform platform);
// The same help as rich text for a message box, where no font can be counted on to be of fixed
// pitch: the paragraphs, and the options in a table of two columns, synopsis and meaning, one row
// each, the line before Qt's options a row across both.
std::string helpTable(Platform platform);

enum class Answer { Help, Version };

// The help or the version.
std::string answerText(Answer answer, Platform platform);

// The first of --help, -h or --version among the arguments after the program's name, if any.
std::optional<Answer> requestedAnswer(std::span<const std::string_view> args);

// Whether the arguments tell Qt where to show the window (-platform or -display with a value;
// Qt takes each also with two dashes), which a display check of the environment cannot see.
bool namesDisplay(std::span<const std::string_view> args);
// Those options with their values as given, separated by blanks ("-platform xcb"); empty if none.
std::string displayOptions(std::span<const std::string_view> args);
// The value of the last -platform option, which is the one Qt takes; nothing if none.
std::optional<std::string_view> platformOption(std::span<const std::string_view> args);

// The file of the last -stylesheet option, the one Qt reads ("-stylesheet FILE" or
// "-stylesheet=FILE", each also with two dashes); nothing if none.
std::optional<std::string_view> styleSheetOption(std::span<const std::string_view> args);

// Prints what the arguments after the program's name ask for on the terminal, as on Linux, and
// gives the exit code, or nothing when the window should start: 0 once the text is written, 1 when
// standard output cannot take it.
std::optional<int> answerFromTerminal(std::span<const std::string_view> args);

} // namespace cli
