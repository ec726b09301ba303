// The program Зелки: builds the main window from its stored layout and runs the event loop until
// the window is closed. Reads no file but a style sheet given, writes nothing and starts no
// session bus; ends with exit code 0. It answers --help and --version without a window; Qt takes
// its own options, and every other argument is ignored. A platform that cannot show the window
// ends it at once with one line and exit code 1. What each platform does apart is app/start.h's.
#include "app/deferredicons.h"
#include "app/guardedapplication.h"
#include "app/opener.h"
#include "app/start.h"
#include "commandline.h"
#include "zelk.h"

#include <optional>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (const std::optional<int> ended = app::startBeforeQt(argc, argv, args))
        return *ended;
    if (const std::optional<std::string_view> sheet = cli::styleSheetOption(args))
        if (const std::optional<std::string> refused = app::styleSheetRefusal(*sheet)) {
            app::showStartFailure(*refused);
            return 1;
        }
    std::optional<app::GuardedApplication> application;
    std::optional<TForm1> form;
    std::optional<app::Opener> opener;
    {
        app::PlatformStartGuard guard(cli::displayOptions(args));
        application.emplace(argc, argv);
        app::startWithApplication();
        app::deferExtensionButtonIcon();
        form.emplace();
        opener.emplace(&*form);
        // The platform window is made here, where some platforms fail for want of a screen.
        form->show();
        guard.requireWindow(form->windowHandle());
    }
    return application->exec();
}
