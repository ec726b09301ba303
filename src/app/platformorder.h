// The Qt platforms the program's start will try, and whether Qt's Wayland plugin can reach a
// display at all. libwayland, asked for a display by a bare name without a runtime folder to find
// it in, prints an English line of its own before Qt fails; the program decides that case before
// the plugin is asked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The platforms in the order Qt tries them, each with its arguments ("linuxfb:fb=/dev/fb1"): the
// command line's -platform when given, else QT_QPA_PLATFORM, else Qt's own order for the session:
// Wayland where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", then X11.
std::vector<std::string> platformsToTry(std::optional<std::string_view> platformOption);

// Whether libwayland can find the display it is to connect to: a socket handed over in
// WAYLAND_SOCKET, a WAYLAND_DISPLAY given as an absolute path, or an absolute XDG_RUNTIME_DIR to
// look a name up in.
bool waylandDisplayFindable();

// Whether a Wayland platform plugin lies where Qt looks for its platform plugins.
bool waylandPluginInstalled();

enum class WaylandStart {
    AsAsked, // Qt tries what it was asked to
    WithoutWayland, // the Wayland platforms are left out of what Qt tries (QT_QPA_PLATFORM)
    Impossible, // only Wayland was asked for, and its display cannot be found
};

// Before the application object: where Qt would ask its Wayland plugin for a display that cannot
// be found, the start goes on without Wayland, or cannot start at all. An order given on the
// command line is not changed, only found impossible.
WaylandStart settleWaylandStart(std::optional<std::string_view> platformOption);

} // namespace app
