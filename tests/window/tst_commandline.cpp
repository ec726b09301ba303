// The program from a terminal: --help and --version answer in Russian without a display and end
// with 0; Qt's own options reach Qt, and -platform or -display stand in for a display in the
// environment; a style sheet that is not a small regular file is refused before Qt reads it; every
// other argument is ignored and the window starts, on an X server of the test's own.
#include "commandline.h"
#include "support/ownxserver.h"
#include "support/runprogram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::Run;
using testsupport::withoutDisplay;

// How long a program on the test's X server may take to show its window before the test fails:
// generous, for a machine loaded by other tests and for the sanitizer build.
constexpr int windowTimeoutMs = 60000;

Run runZelks(const QStringList& arguments, const QProcessEnvironment& environment,
    const QString& outputFile = {})
{
    QProcess zelks;
    zelks.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        zelks.setStandardOutputFile(outputFile);
    return testsupport::runToEnd(zelks, QStringLiteral(ZELKS_EXECUTABLE), arguments);
}

// Whether process pid shows its main window on the display of environment: a window of the
// process that is mapped and carries the title the program gives it.
bool showsMainWindow(qint64 pid, const QProcessEnvironment& environment)
{
    for (const QByteArray& id : testsupport::mappedWindows(pid, environment)) {
        const QByteArray title = testsupport::runProgram(
            QStringLiteral("xdotool"), { "getwindowname", QString::fromLatin1(id) }, environment);
        if (QString::fromUtf8(title.trimmed()) == QStringLiteral("Зелки"))
            return true;
    }
    return false;
}

} // namespace

class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void versionIsTheProjectVersion();
    void helpFitsATerminalAndNamesTheOptions();
    void helpNamesEveryOptionOfTheTables();
    void helpTableHasTwoColumns_data();
    void helpTableHasTwoColumns();
    void answerThatCannotBeWritten();
    void qtOptionsReachQt();
    void namesDisplay_data();
    void namesDisplay();
    void refusesAStyleSheet_data();
    void refusesAStyleSheet();
    void startsTheWindow_data();
    void startsTheWindow();

private:
    // The style sheets of the rows.
    QTemporaryDir m_files;
    // The X server the rows of startsTheWindow show the window on.
    std::unique_ptr<testx::XServer> m_server;
};

void TstCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray help = QByteArray::fromStdString(cli::helpText(cli::Platform::Linux));
    const QByteArray version = QByteArray::fromStdString(cli::versionText());
    QTest::newRow("--help") << QStringList { "--help" } << help;
    QTest::newRow("-h") << QStringList { "-h" } << help;
    QTest::newRow("--version") << QStringList { "--version" } << version;
    QTest::newRow("--version after a Qt option and its value")
        << QStringList { "-style", "Fusion", "--version" } << version;
    QTest::newRow("--help after unknown arguments")
        << QStringList { "--bogus", "extra", "--help" } << help;
    QTest::newRow("the first of the two wins: version")
        << QStringList { "--version", "--help" } << version;
    QTest::newRow("the first of the two wins: help") << QStringList { "-h", "--version" } << help;
}

void TstCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    const Run run = runZelks(arguments, withoutDisplay());
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, expected);
}

void TstCommandLine::versionIsTheProjectVersion()
{
    QCOMPARE(QString::fromStdString(cli::versionText()),
        QStringLiteral("Зелки %1\n").arg(QStringLiteral(ZELKS_PROJECT_VERSION)));
}

void TstCommandLine::helpFitsATerminalAndNamesTheOptions()
{
    const QString help = QString::fromStdString(cli::helpText(cli::Platform::Linux));
    QVERIFY(help.startsWith(QStringLiteral("Запуск: zelks")));
    QVERIFY(help.endsWith(u'\n'));
    for (const QString& line : help.split(u'\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
    for (const char* named : { "--help", "--version", "-platform", "-style", "zelks-render" })
        QVERIFY2(help.contains(QLatin1String(named)), named);
    // Qt takes -reverse too, but it would mirror the menu and the boxes' insides, not the window.
    QVERIFY(!help.contains(QLatin1String("-reverse")));
}

void TstCommandLine::helpNamesEveryOptionOfTheTables()
{
    // Each platform's help holds its own rows of Qt's options.
    for (const cli::Platform platform : { cli::Platform::Linux, cli::Platform::Windows }) {
        const QString help = QString::fromStdString(cli::helpText(platform));
        for (const auto& options : { cli::programOptions(text::Language::Russian),
                 cli::qtOptions(text::Language::Russian, platform) }) {
            QVERIFY(!options.empty());
            for (const text::OptionHelp& option : options) {
                const QString line
                    = QStringLiteral("  %1 ").arg(QString::fromStdString(option.synopsis));
                QVERIFY2(help.contains(line), qPrintable(line));
                QVERIFY2(help.contains(QString::fromStdString(option.meaning)),
                    qPrintable(QString::fromStdString(option.meaning)));
            }
        }
    }
    // Windows' names its one platform and its style, and no program it does not have.
    const QString windows = QString::fromStdString(cli::helpText(cli::Platform::Windows));
    QVERIFY(windows.startsWith(QStringLiteral("Запуск: zelks.exe ")));
    for (const char* named : { "windowsvista", "-stylesheet" })
        QVERIFY2(windows.contains(QLatin1String(named)), named);
    for (const char* absent : { "zelks-render", "-display", "xcb" })
        QVERIFY2(!windows.contains(QLatin1String(absent)), absent);
}

void TstCommandLine::helpTableHasTwoColumns_data()
{
    QTest::addColumn<cli::Platform>("platform");
    QTest::newRow("linux") << cli::Platform::Linux;
    QTest::newRow("windows") << cli::Platform::Windows;
}

// The help for a message box: each option a row of two cells, synopsis and meaning, in the order
// of the tables, the line before Qt's options a row across both; no blanks that line anything up;
// and word for word the text of the terminal's help.
void TstCommandLine::helpTableHasTwoColumns()
{
    QFETCH(cli::Platform, platform);
    const QString table = QString::fromStdString(cli::helpTable(platform));
    QVERIFY2(!table.contains(QLatin1String("  ")), qPrintable(table));
    QVERIFY(!table.contains(QLatin1String("<pre")));

    std::vector<text::OptionHelp> options = cli::programOptions(text::Language::Russian);
    const std::vector<text::OptionHelp> qt = cli::qtOptions(text::Language::Russian, platform);
    QStringList expected;
    for (const text::OptionHelp& option : options)
        expected << QString::fromStdString(option.synopsis).toHtmlEscaped() + u'|'
                + QString::fromStdString(option.meaning).toHtmlEscaped();
    expected << QStringLiteral("across");
    for (const text::OptionHelp& option : qt)
        expected << QString::fromStdString(option.synopsis).toHtmlEscaped() + u'|'
                + QString::fromStdString(option.meaning).toHtmlEscaped();

    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cell(QStringLiteral("<td( colspan=\"2\")?[^>]*>(.*?)</td>"));
    QStringList rows;
    for (const QRegularExpressionMatch& match : row.globalMatch(table)) {
        QStringList cells;
        bool across = false;
        for (const QRegularExpressionMatch& found : cell.globalMatch(match.captured(1))) {
            across = across || !found.captured(1).isEmpty();
            cells << found.captured(2);
        }
        rows << (across && cells.size() == 1 ? QStringLiteral("across") : cells.join(u'|'));
    }
    QCOMPARE(rows, expected);

    // The same words as the terminal's help, tags and line breaks aside.
    QString words = table;
    words.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    words.replace(QLatin1String("&quot;"), QLatin1String("\""));
    words.replace(QLatin1String("&lt;"), QLatin1String("<"));
    words.replace(QLatin1String("&gt;"), QLatin1String(">"));
    words.replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QString help = QString::fromStdString(cli::helpText(platform));
    QCOMPARE(words.simplified(), help.simplified());
}

void TstCommandLine::answerThatCannotBeWritten()
{
    const Run run = runZelks({ "--version" }, withoutDisplay(), QStringLiteral("/dev/full"));
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.startsWith("zelks: "));
    QCOMPARE(run.err.count('\n'), 1);
}

void TstCommandLine::qtOptionsReachQt()
{
    // The option overrides the offscreen platform of the environment; Qt stops on a platform it
    // does not have, and says its name.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const Run run = runZelks({ "--bogus", "-platform", "nosuchplatform" }, environment);
    QVERIFY(run.crashed || run.exitCode != 0);
    QVERIFY2(run.err.contains("nosuchplatform"), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TstCommandLine::namesDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("names");
    QTest::addColumn<QString>("platform"); // the -platform that Qt takes; empty for none
    QTest::newRow("no arguments") << QStringList {} << false << QString();
    QTest::newRow("-platform offscreen")
        << QStringList { "-platform", "offscreen" } << true << "offscreen";
    QTest::newRow("--platform xcb") << QStringList { "--platform", "xcb" } << true << "xcb";
    QTest::newRow("-display after others")
        << QStringList { "--bogus", "-display", ":1" } << true << QString();
    QTest::newRow("the last -platform counts") << QStringList { "-platform", "wayland", "-display",
        ":1", "-platform", "xcb" } << true << "xcb";
    QTest::newRow("-platform as the value of -display")
        << QStringList { "-display", "-platform", "xcb" } << true << QString();
    QTest::newRow("-platform without its value")
        << QStringList { "-platform" } << false << QString();
    QTest::newRow("-display without its value")
        << QStringList { "-style", "-display" } << false << QString();
    QTest::newRow("another Qt option") << QStringList { "-style", "Fusion" } << false << QString();
    QTest::newRow("a longer name") << QStringList { "-displays", ":1" } << false << QString();
    QTest::newRow("three dashes") << QStringList { "---platform", "xcb" } << false << QString();
}

void TstCommandLine::namesDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, names);
    QFETCH(QString, platform);
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toStdString());
    const std::vector<std::string_view> args(bytes.begin(), bytes.end());
    QCOMPARE(cli::namesDisplay(args), names);
    const std::optional<std::string_view> taken = cli::platformOption(args);
    QCOMPARE(taken.has_value(), !platform.isEmpty());
    if (taken)
        QCOMPARE(QString::fromUtf8(taken->data(), qsizetype(taken->size())), platform);
}

void TstCommandLine::refusesAStyleSheet_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected"); // the one line on standard error
    QVERIFY(m_files.isValid());
    const QString fifo = m_files.filePath(QStringLiteral("fifo.qss"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString large = m_files.filePath(QStringLiteral("large.qss"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(2 * 1024 * 1024, ' ')) == 2 * 1024 * 1024);
    file.close();
    const QString folder = m_files.path();
    const auto line = [](const QString& path, const char* why) {
        return "zelks: таблица стилей «" + QFile::encodeName(path) + "»" + why + "\n";
    };
    QTest::newRow("/dev/zero") << QStringList { "-stylesheet", "/dev/zero" }
                               << line("/dev/zero", " — не обычный файл");
    QTest::newRow("a FIFO") << QStringList { "-stylesheet", fifo }
                            << line(fifo, " — не обычный файл");
    QTest::newRow("a folder, with = and two dashes")
        << QStringList { "--stylesheet=" + folder } << line(folder, " — не обычный файл");
    QTest::newRow("2 MiB") << QStringList { "-stylesheet", large } << line(large, " больше 1 МиБ");
    QTest::newRow("no such file") << QStringList { "-stylesheet", folder + "/none.qss" }
                                  << line(folder + "/none.qss", ": нет такого файла");
    QTest::newRow("the last one counts") << QStringList { "-stylesheet", large,
        "-stylesheet=/dev/zero" } << line("/dev/zero", " — не обычный файл");
}

void TstCommandLine::refusesAStyleSheet()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Run run = runZelks(arguments, environment);
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, expected);
    QCOMPARE(run.out, QByteArray());
}

void TstCommandLine::startsTheWindow_data()
{
    // A window on the offscreen platform gives no sign that it is up; on an X server it is mapped.
    if (const QString why = testsupport::startOwnXServer({ "Xvfb", "xdotool" }, m_server);
        !why.isEmpty())
        QSKIP(qPrintable(why));
    const QString display = QString::fromStdString(m_server->display());
    QTest::addColumn<bool>("displayInEnvironment"); // DISPLAY, else no display at all
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown arguments are ignored")
        << true << QStringList { "--bogus", "extra", "-x", "--", "-" };
    // Without DISPLAY, Qt's X11 platform takes its display from -display.
    QTest::newRow("-platform instead of the environment")
        << false << QStringList { "-platform", "xcb", "-display", display, "--bogus" };
    // A small style sheet is taken.
    QVERIFY(m_files.isValid());
    const QString sheet = m_files.filePath(QStringLiteral("small.qss"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("QStatusBar { color: #102030; }\n") > 0);
    file.close();
    QTest::newRow("a small style sheet") << true << QStringList { "-stylesheet", sheet };
}

void TstCommandLine::startsTheWindow()
{
    QFETCH(bool, displayInEnvironment);
    QFETCH(QStringList, arguments);
    const QProcessEnvironment onServer
        = testsupport::onDisplay(QString::fromStdString(m_server->display()));
    QProcess zelks;
    zelks.setProcessEnvironment(displayInEnvironment ? onServer : withoutDisplay());
    zelks.start(QStringLiteral(ZELKS_EXECUTABLE), arguments);
    QVERIFY(zelks.waitForStarted());
    // A program that refused its arguments or found no display would end at once; this one
    // shows its window and runs until it is closed.
    bool shown = false;
    for (QDeadlineTimer deadline(windowTimeoutMs); !shown && !deadline.hasExpired();) {
        shown = showsMainWindow(zelks.processId(), onServer);
        if (!shown && zelks.waitForFinished(100))
            break;
    }
    QVERIFY2(shown,
        qPrintable((zelks.state() == QProcess::NotRunning ? "it ended: " : "no window: ")
            + QString::fromLocal8Bit(zelks.readAllStandardError())));
    zelks.terminate();
    if (!zelks.waitForFinished(10000)) {
        zelks.kill();
        zelks.waitForFinished();
    }
    QCOMPARE(zelks.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
