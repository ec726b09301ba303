// The program Зелки: builds the main window from its stored layout and runs the event loop until
// the window is closed. Reads no arguments and no file, writes nothing, ends with exit code 0; a
// display that cannot be reached ends it at once with one line and exit code 1.
#include "ui/displaycheck.h"
#include "ui/fontsubstitutions.h"
#include "ui/guardedapplication.h"
#include "zelk.h"

#include <cstdio>
#include <optional>

int main(int, char** argv)
{
    if (!ui::displayAvailable()) {
        std::fputs(ui::noDisplayMessage(), stderr);
        return 1;
    }
    // Qt is given the program's name only, so that no command-line argument reaches it.
    int argc = 1;
    char* args[] = { argv[0], nullptr };
    std::optional<ui::GuardedApplication> made;
    {
        const ui::PlatformStartGuard guard;
        made.emplace(argc, args);
    }
    ui::GuardedApplication& application = *made;
    ui::pinFontSubstitutions();
    TForm1 form;
    form.show();
    return application.exec();
}
