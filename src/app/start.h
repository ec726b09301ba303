// The steps of the program's start that differ by platform, in the order src/zelks.cpp takes them,
// and the style sheet's check that every platform makes (start.cpp).
//
// Linux (start_linux.cpp): --help and --version are answered on the terminal without a display; no
// display, or a Wayland display libwayland cannot find, ends the start with one line and exit
// code 1; Qt's messages go through the terminal's charset and the display's loss ends the program
// with one line (app/displayloss.h); the session environment is settled
// (app/sessionenvironment.h); once the application object is made, the layout's fonts are pinned.
//
// Windows (start_windows.cpp): a program without a console has no terminal to answer --help and
// --version in: it shows the text in a message box, and writes it to standard output too where
// that leads somewhere (a pipe or a file).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// Before anything of Qt's: the exit code when the program ends here. args are argv's after the
// program's name.
std::optional<int> startBeforeQt(int& argc, char** argv, std::span<const std::string_view> args);

// Once the application object is made, before the window is built.
void startWithApplication();

// The largest style sheet taken; none needs more.
inline constexpr long long styleSheetLimit = 1024 * 1024;

// Qt reads the style sheet given with -stylesheet whole, whatever it is (/dev/zero, a FIFO that
// never ends): one line refusing the file at path when it is not a regular file or is larger than
// styleSheetLimit, nothing when it is one Qt may read. The program then ends with exit code 1
// before Qt reads it.
std::optional<std::string> styleSheetRefusal(std::string_view path);

} // namespace app
