// The program Зелки on Windows: builds the main window from its stored layout and runs the event
// loop until the window is closed; ends with exit code 0. A program without a console has no
// terminal to answer --help and --version in: it shows the text in a message box, and writes it
// to standard output too where that leads somewhere (a pipe or a file). Qt takes its own options,
// and every other argument is ignored. The web addresses go to the Windows shell (ShellOpener).
#include "app/deferredicons.h"
#include "app/guardedapplication.h"
#include "commandline.h"
#include "text/text.h"
#include "windows/shellopener.h"
#include "zelk.h"

#include <QMessageBox>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The help of zelks.exe: the program's own options, and those of Qt's that mean something on
// Windows; the Linux help's display options and its companion zelks-render are not there.
std::string helpText()
{
    std::string text = "Запуск: zelks.exe [ПАРАМЕТР]...\n"
                       "Показывает в окне две синусоиды и их сумму. Числа периодов, амплитуды,\n"
                       "фазу, масштаб, деталировку и цвета задают в самом окне.\n"
                       "\n";
    for (const text::OptionHelp& option : cli::programOptions(text::Language::Russian))
        text::appendOptionHelp(text, option.synopsis, option.meaning, 22);
    text += "\nСтандартные параметры Qt тоже действуют, среди них:\n";
    text::appendOptionHelp(text, "-platform ИМЯ", "платформа окна: windows или offscreen", 22);
    text::appendOptionHelp(
        text, "-style СТИЛЬ", "стиль элементов управления, например windowsvista или Fusion", 22);
    text::appendOptionHelp(text, "-stylesheet ФАЙЛ", "таблица стилей Qt для окна", 22);
    text += "\nПрочие параметры программа не учитывает.\n";
    return text;
}

void showAnswer(cli::Answer answer)
{
    const std::string text = answer == cli::Answer::Help ? helpText() : cli::versionText();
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
