#include "app/displayloss.h"
#include "app/fontsubstitutions.h"
#include "app/platformorder.h"
#include "app/sessionenvironment.h"
#include "app/start.h"
#include "commandline.h"
#include "text/terminalcharset.h"

#include <QProcessEnvironment>
#include <QtGlobal>
#include <cstdio>

namespace app {

namespace {

// True when Qt can be expected to find a display: an X11 or Wayland display is named, or a Qt
// platform is chosen explicitly (for instance offscreen).
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

std::optional<int> startBeforeQt(int&, char**, std::span<const std::string_view> args)
{
    if (const std::optional<int> answered = cli::answerFromTerminal(args))
        return answered;
    if (!displayAvailable() && !cli::namesDisplay(args)) {
        showStartFailure(std::string("zelks: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY)")
            + startEnding());
        return 1;
    }
    // First, so that the filters installed after it pass Qt's messages on to it.
    reportDisplayLoss();
    settleSessionEnvironment();
    if (settleWaylandStart(cli::platformOption(args)) == WaylandStart::Impossible) {
        showStartFailure(unreachableDisplayMessage(cli::displayOptions(args)));
        return 1;
    }
    return std::nullopt;
}

void startWithApplication()
{
    pinFontSubstitutions();
}

std::string environmentAsked()
{
    // As the program was started, not as it set them for Qt.
    const QProcessEnvironment environment = startEnvironment();
    std::string asked = shownVariable("DISPLAY", environment) + ", "
        + shownVariable("WAYLAND_DISPLAY", environment);
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        asked += ", " + shownVariable("XDG_RUNTIME_DIR", environment);
    return asked + ", " + shownVariable("QT_QPA_PLATFORM", environment);
}

const char* startEnding()
{
    return ", окно показать негде; картинку без дисплея рисует zelks-render\n";
}

void showStartFailure(const std::string& line)
{
    std::fputs(text::inTerminalCharset(line).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace app
