// The program's start: the steps that differ by platform, in the order src/zelks.cpp takes them,
// the guard around the platform's start and the lines of a start that fails. Shared: start.cpp.
// Linux (start_linux.cpp): --help and --version on the terminal without a display; no display, or
// a Wayland display libwayland cannot find, ends the start with one line; Qt's messages through the
// terminal's charset and the display's loss (app/displayloss.h); the session environment
// (app/sessionenvironment.h); the layout's fonts pinned. Windows (start_windows.cpp): --help and
// --version in a message box, and on standard output where that leads to a file or a pipe; a
// platform the program does not have said in the system's box before Qt shows its English one.
// Web (start_web.cpp): the window on the page at its stored place, the page told of its frame, and
// the runtime ended at the close; nothing of the browser's storage used.
#pragma once

#include <QtGlobal>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QProcessEnvironment;
class QWindow;

namespace app {

// Before anything of Qt's: the exit code when the program ends here. args are argv's after the
// program's name.
std::optional<int> startBeforeQt(int& argc, char** argv, std::span<const std::string_view> args);

// Once the application object is made, before the window is built.
void startWithApplication();

// Qt reads the style sheet given with -stylesheet whole, whatever it is (/dev/zero, a FIFO that
// never ends): one line refusing the file at path when it is not a regular file or is larger than
// 1 MiB, which no style sheet needs; nothing when it is one Qt may read. The program then ends with
// exit code 1 before Qt reads it.
std::optional<std::string> styleSheetRefusal(std::string_view path);

// One line for a display that is named but cannot be reached (nothing listens there, the name is
// malformed, the platform chosen starts no screen): what was asked for, from the environment and
// the display options of the command line ("-platform xcb"), with control characters shown
// escaped.
std::string unreachableDisplayMessage(std::string_view commandLine = {});

// One line for Qt platforms that are not installed (or do not exist), whatever the display: the
// platforms, then what was asked for as above.
std::string missingPlatformMessage(
    const std::vector<std::string>& platforms, std::string_view commandLine = {});

// The platform's part. What the environment asked for, for the lines of a failed start: on Linux
// DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR where a Wayland display is looked up, and
// QT_QPA_PLATFORM, as the program was started; on Windows QT_QPA_PLATFORM.
std::string environmentAsked();
// How each line of a failed start ends: ", окно показать негде", on Linux with where the picture
// is drawn without a display, and a line break.
const char* startEnding();
// Shows a line of a failed start: on standard error in the terminal's charset, and on Windows,
// where no console shows it, in a message box too.
void showStartFailure(const std::string& line);
// "NAME=value", the value with control characters shown escaped, or "NAME не задан".
std::string shownVariable(const char* name, const QProcessEnvironment& environment);

// Held while the application object is made and the window first shown. Qt ends the process with
// its own fatal message, several lines of English and an abort, when its platform plugin is
// missing or cannot reach its display, or when a platform that started without a screen is asked
// for a window; while a guard lives, such a fatal message instead prints one line and ends the
// program with exit code 1: missingPlatformMessage() when every platform Qt tried was missing,
// else unreachableDisplayMessage(). The lesser messages of the start are held back meanwhile, so
// that nothing precedes that line; if the start succeeds they are passed on as they came, each
// with its category, when the guard goes.
//
// A platform that makes no window for widgets (vkkhrdisplay shows Vulkan surfaces only) ends the
// same way once requireWindow() finds none.
class PlatformStartGuard {
public:
    // commandLine: the display options given on the command line, for the message.
    explicit PlatformStartGuard(std::string commandLine = {});
    ~PlatformStartGuard();
    // Ends the program as above unless the window shown has a platform window.
    void requireWindow(const QWindow* window) const;
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace app
