#include "app/displaycheck.h"
#include "app/displayloss.h"
#include "app/fontsubstitutions.h"
#include "app/platformorder.h"
#include "app/sessionenvironment.h"
#include "app/start.h"
#include "commandline.h"

#include <QtGlobal>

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

} // namespace app
