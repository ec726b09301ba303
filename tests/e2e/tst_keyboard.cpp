// The about view by the keyboard alone, as a user meets it under a real window manager: the
// program in an X server of the test's own with openbox, driven with xdotool and looked at
// through screenshots of its window. Alt, Right and Return open the about view; Down and a digit
// then change no hidden input; the same keys bring the plot back with the start-up picture; Tab
// and Return on OK return too. In keyboard mode the menu bar marks its selected item.
#include "support/ownxserver.h"
#include "support/runprogram.h"
#include "support/startedprogram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int plotSide = 361;
constexpr int clientBelowMenu = 382; // plot area 361, a gap of 1, status bar 20

} // namespace

class TstKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuBarMarksItsItemInKeyboardMode();
    void aboutViewByKeysAndBack();
    void okByTabAndReturn();

private:
    QByteArray run(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
    void keys(const QStringList& names);
    QImage windowShot();
    QImage plotArea(const QImage& shot) const;
    QImage menuBar(const QImage& shot) const;
    bool waitForView(bool about);
    int plotDiffersFromStartUp();

    std::unique_ptr<testx::XServer> m_server;
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    testsupport::StartedProgram m_windowManager;
    testsupport::StartedProgram m_program;
    QString m_window;
    QImage m_startUp;
};

QByteArray TstKeyboard::run(const QString& program, const QStringList& arguments, int* exitCode)
{
    return testsupport::runProgram(program, arguments, m_environment, exitCode);
}

void TstKeyboard::keys(const QStringList& names)
{
    run("xdotool", QStringList { "key", "--delay", "100" } + names);
    QTest::qWait(300);
}

void TstKeyboard::initTestCase()
{
    if (const QString why
        = testsupport::startOwnXServer({ "Xvfb", "openbox", "xdotool", "import" }, m_server);
        !why.isEmpty())
        QSKIP(qPrintable(why));

    m_environment = testsupport::onDisplay(QString::fromStdString(m_server->display()));
    QVERIFY2(testsupport::startOpenbox(m_windowManager, m_environment, m_dir.filePath("home")),
        "openbox did not start");

    QVERIFY2(m_program.startWithOwnHome(ZELKS_EXECUTABLE, m_environment, m_dir.filePath("home")),
        qPrintable(m_program.errorString()));
    m_window = testsupport::firstMappedWindow(m_program, m_environment);
    QVERIFY2(!m_window.isEmpty(),
        qPrintable("the window did not appear; the program said: "
            + QString::fromLocal8Bit(m_program.readAllStandardError())));
    run("xdotool", { "windowactivate", "--sync", m_window });

    int status = -1;
    const QString reference = m_dir.filePath("reference.png");
    run(ZELKS_RENDER_EXECUTABLE, { "-o", reference }, &status);
    QCOMPARE(status, 0);
    m_startUp = QImage(reference).convertToFormat(QImage::Format_RGB32);
    // The first picture needs a moment after the window is mapped, longer under the sanitizers.
    QCOMPARE(plotDiffersFromStartUp(), 0);
}

void TstKeyboard::cleanupTestCase()
{
    m_program.stop();
    m_windowManager.stop();
    m_server.reset();
}

// The program's window without the window manager's frame: the menu bar, then the client area.
QImage TstKeyboard::windowShot()
{
    const QString path = m_dir.filePath("shot.png");
    int status = 0;
    run("import", { "-window", m_window, path }, &status);
    if (status != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage TstKeyboard::plotArea(const QImage& shot) const
{
    return shot.copy(0, shot.height() - clientBelowMenu, plotSide, plotSide);
}

QImage TstKeyboard::menuBar(const QImage& shot) const
{
    return shot.copy(0, 0, shot.width(), shot.height() - clientBelowMenu);
}

// Waits (at most 10 s) until the about view, or the plot view, is on the screen.
bool TstKeyboard::waitForView(bool about)
{
    for (int waited = 0; waited < 10000; waited += 200) {
        const QImage shot = windowShot();
        // The plot's black background, or the window's face in its place.
        const bool black = !shot.isNull()
            && shot.pixelColor(5, shot.height() - clientBelowMenu + 5) == QColor(0, 0, 0);
        if (!shot.isNull() && black != about)
            return true;
        QTest::qWait(200);
    }
    return false;
}

// Waits (at most 10 s) for the start-up picture; gives how many pixels still differ.
int TstKeyboard::plotDiffersFromStartUp()
{
    int differing = -1;
    for (int waited = 0; waited < 10000; waited += 200) {
        differing = testsupport::differingPixels(plotArea(windowShot()), m_startUp);
        if (differing == 0)
            break;
        QTest::qWait(200);
    }
    return differing;
}

void TstKeyboard::menuBarMarksItsItemInKeyboardMode()
{
    const QImage idle = menuBar(windowShot());
    keys({ "alt" });
    const QImage marked = menuBar(windowShot());
    QVERIFY2(marked != idle, "nothing marked on the menu bar after Alt");
    keys({ "Escape" });
    QCOMPARE(menuBar(windowShot()), idle);
    // The focus is back in NumP1: Down steps it, and the picture shows three periods.
    keys({ "Down" });
    QVERIFY(plotDiffersFromStartUp() > 0);
    keys({ "Up" });
    QCOMPARE(plotDiffersFromStartUp(), 0);
}

void TstKeyboard::aboutViewByKeysAndBack()
{
    keys({ "alt", "Right", "Return" });
    QVERIFY2(waitForView(true), "Alt, Right, Return did not open the about view");
    // Into no hidden input: NumP1 held the focus before, Amplitud2 would take the digit.
    keys({ "Down", "7" });
    keys({ "alt", "Right", "Return" });
    QVERIFY2(waitForView(false), "Alt, Right, Return did not bring the plot back");
    QCOMPARE(plotDiffersFromStartUp(), 0);
}

void TstKeyboard::okByTabAndReturn()
{
    keys({ "alt", "Right", "Return" });
    QVERIFY(waitForView(true));
    keys({ "Tab", "Return" });
    QVERIFY2(waitForView(false), "Tab, Return did not press OK");
    QCOMPARE(plotDiffersFromStartUp(), 0);
    // Neither switch ended or crashed the program.
    QVERIFY(m_program.state() == QProcess::Running);
}

QTEST_GUILESS_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
