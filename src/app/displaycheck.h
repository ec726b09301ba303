// Whether the program has a screen to show its window on, and what it says when it has none.
#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

class QWindow;

namespace app {

// True when Qt can be expected to find a display: an X11 or Wayland display is named, or a Qt
// platform is chosen explicitly (for instance offscreen).
bool displayAvailable();

// One line for the terminal, pointing to the program that draws the picture without a display.
const char* noDisplayMessage();

// One line for a display that is named but cannot be reached (nothing listens there, the name is
// malformed, the platform chosen starts no screen): what was asked for, from DISPLAY,
// WAYLAND_DISPLAY (with XDG_RUNTIME_DIR, where a Wayland display is looked up) and
// QT_QPA_PLATFORM, and the display options of the command line when there are any ("-platform
// xcb"), with control characters shown escaped.
std::string unreachableDisplayMessage(std::string_view commandLine = {});

// Held while the application object is made and the window first shown. Qt ends the process with
// its own fatal message, several lines of English and an abort, when its platform plugin is
// missing or cannot reach its display, or when a platform that started without a screen is asked
// for a window; while a guard lives, such a fatal message instead prints one line and ends the
// program with exit code 1: a line naming the platforms when every platform Qt tried was missing,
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
