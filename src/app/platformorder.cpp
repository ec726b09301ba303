/*
 * Works out which platforms Qt will try and, before the application object exists, drops Wayland
 * from them when its plugin is installed but could find no display. settleWaylandStart joins the
 * parts: it takes the list from platformsToTry, checks the display and the plugin, and passes a
 * shortened list to Qt through QT_QPA_PLATFORM.
 */
#include "app/platformorder.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QtGlobal>

namespace app {

namespace {

std::vector<std::string> split(std::string_view list)
{
    std::vector<std::string> parts;
    while (!list.empty()) {
        // With "xcb;;wayland", end is 3 and "xcb" is taken, then end is 0 and the empty part is
        // skipped, and last, with no semicolon left, end is the remaining length, 7. The second
        // min keeps remove_prefix within the view there.
        const std::size_t end = std::min(list.find(';'), list.size());
        if (end > 0)
            parts.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return parts;
}

std::string joined(const std::vector<std::string>& platforms)
{
    std::string list;
    for (const std::string& platform : platforms)
        list += (list.empty() ? "" : ";") + platform;
    return list;
}

bool holdsWaylandPlugin(const QString& folder)
{
    // An empty path would make QDir list the current directory, so an unset variable must be ruled
    // out first.
    return !folder.isEmpty()
        && !QDir(folder).entryList({ QStringLiteral("libqwayland*.so") }, QDir::Files).isEmpty();
}

// "wayland", "wayland-egl", "wayland:..."
bool isWaylandPlatform(std::string_view platform)
{
    return platform.starts_with("wayland");
}

} // namespace

std::vector<std::string> platformsToTry(std::optional<std::string_view> platformOption)
{
    // An empty option counts as none given, here and in settleWaylandStart.
    if (platformOption && !platformOption->empty())
        return split(*platformOption);
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return split(std::string_view(chosen.constData(), std::size_t(chosen.size())));
    // Qt's own order; the default it was built with, X11, comes last.
    std::vector<std::string> order;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland"))
        order.emplace_back("wayland");
    order.emplace_back("xcb");
    return order;
}

bool waylandDisplayFindable()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")
        || qgetenv("WAYLAND_DISPLAY").startsWith('/') || qgetenv("XDG_RUNTIME_DIR").startsWith('/');
}

bool waylandPluginInstalled()
{
    QStringList folders { QLibraryInfo::path(QLibraryInfo::PluginsPath)
            + QStringLiteral("/platforms"),
        qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH") };
    for (const QString& folder :
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    return std::any_of(folders.begin(), folders.end(), holdsWaylandPlugin);
}

WaylandStart settleWaylandStart(std::optional<std::string_view> platformOption)
{
    std::vector<std::string> platforms = platformsToTry(platformOption);
    // Nothing needs settling if no Wayland platform is in the list, if its display can be found,
    // or if there is no plugin to ask.
    if (std::none_of(platforms.begin(), platforms.end(),
            [](const std::string& platform) { return isWaylandPlatform(platform); })
        || waylandDisplayFindable() || !waylandPluginInstalled())
        return WaylandStart::AsAsked;
    std::erase_if(
        platforms, [](const std::string& platform) { return isWaylandPlatform(platform); });
    // A list such as "wayland;wayland-egl" has nothing left to fall back on.
    if (platforms.empty())
        return WaylandStart::Impossible;
    // The command line outranks QT_QPA_PLATFORM, so setting the variable would change nothing.
    if (platformOption && !platformOption->empty())
        return WaylandStart::AsAsked;
    // In a Wayland session with no display to be found, Qt's own order "wayland;xcb" becomes
    // "xcb". Qt reads the variable when the application object is made, so this must come earlier.
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(joined(platforms)));
    return WaylandStart::WithoutWayland;
}

} // namespace app
