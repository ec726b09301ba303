// The program Зелки: builds the main window from its stored layout and runs the event loop until
// the window is closed. Reads no file and writes nothing; ends with exit code 0. From a terminal
// it answers --help and --version without a display; Qt takes its own options, and every other
// argument is ignored.
#include "commandline.h"
#include "ui/displaycheck.h"
#include "ui/fontsubstitutions.h"
#include "ui/guardedapplication.h"
#include "zelk.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = cli::answerFromTerminal(argc, argv))
        return *answered;
    if (!ui::displayAvailable()) {
        std::fputs(ui::noDisplayMessage(), stderr);
        return 1;
    }
    ui::GuardedApplication application(argc, argv);
    ui::pinFontSubstitutions();
    TForm1 form;
    form.show();
    return application.exec();
}
