// The program Зелки: builds the main window from its stored layout and runs the event loop until
// the window is closed. Reads no file, writes nothing and starts no session bus (Qt is kept from
// auto-launching one, and from making a runtime folder); ends with exit code 0. From a terminal
// it answers --help and --version without a display; Qt takes its own options, and every other
// argument is ignored. A display that cannot be reached ends it at once with one line and exit
// code 1.
#include "app/deferredicons.h"
#include "app/desktopopener.h"
#include "app/displaycheck.h"
#include "app/displayloss.h"
#include "app/fontsubstitutions.h"
#include "app/guardedapplication.h"
#include "app/platformorder.h"
#include "app/sessionenvironment.h"
#include "commandline.h"
#include "text/terminalcharset.h"
#include "zelk.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const std::optional<int> answered = cli::answerFromTerminal(args))
        return *answered;
    if (!app::displayAvailable() && !cli::namesDisplay(args)) {
        std::fputs(text::inTerminalCharset(app::noDisplayMessage()).c_str(), stderr);
        return 1;
    }
    // First, so that the filters installed after it pass Qt's messages on to it.
    app::reportDisplayLoss();
    app::settleSessionEnvironment();
    if (app::settleWaylandStart(cli::platformOption(args)) == app::WaylandStart::Impossible) {
        std::fputs(
            text::inTerminalCharset(app::unreachableDisplayMessage(cli::displayOptions(args)))
                .c_str(),
            stderr);
        return 1;
    }
    std::optional<app::GuardedApplication> application;
    std::optional<app::DesktopOpener> opener;
    std::optional<TForm1> form;
    {
        app::PlatformStartGuard guard(cli::displayOptions(args));
        application.emplace(argc, argv);
        opener.emplace(app::startEnvironment());
        opener->handleWebAddresses();
        app::pinFontSubstitutions();
        app::deferExtensionButtonIcon();
        form.emplace();
        // The platform window is made here, where some platforms fail for want of a screen.
        form->show();
        guard.requireWindow(form->windowHandle());
    }
    return application->exec();
}
