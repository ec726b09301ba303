// The program Зелки on Windows: builds the main window from its stored layout and runs the event
// loop until the window is closed; ends with exit code 0. A program without a console has no
// terminal to answer --help and --version in: it shows the text in a message box, and writes it
// to standard output too where that leads somewhere (a pipe or a file). Qt takes its own options,
// and every other argument is ignored. The web addresses go to the Windows shell (ShellOpener).
#include "app/deferredicons.h"
#include "app/guardedapplication.h"
#include "commandline.h"
#include "windows/shellopener.h"
#include "zelk.h"

#include <QMessageBox>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void showAnswer(cli::Answer answer)
{
    const std::string text = answer == cli::Answer::Help ? cli::helpText() : cli::versionText();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Зелки"),
        QStringLiteral("<pre>%1</pre>").arg(QString::fromStdString(text).toHtmlEscaped()));
    box.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    app::GuardedApplication application(argc, argv);
    if (const std::optional<cli::Answer> answer = cli::requestedAnswer(args)) {
        showAnswer(*answer);
        return 0;
    }
    app::deferExtensionButtonIcon();
    TForm1 form;
    windows::ShellOpener opener(&form);
    form.show();
    return application.exec();
}
