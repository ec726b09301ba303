// The window closed by the window manager while input sent to it before the close still waits in
// the program's queue, as it does when the program is busy drawing a wide window: the close is
// read first, then a click that would open a window of its own (the colour dialog, an input
// field's context menu). The program ends all the same, with exit code 0, rather than sitting on
// with no window to bring back or close. The program is stopped (SIGSTOP) while the close and the
// input are sent, so that both wait for it in that order, and let go after.
#include "support/ownxserver.h"
#include "support/startedprogram.h"

#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>
#include <csignal>
#include <memory>

namespace {

constexpr int clientBelowMenu = 382; // plot area 361, a gap of 1, status bar 20

// What a window manager's close (openbox's Alt+F4) sends the window: WM_DELETE_WINDOW in a
// WM_PROTOCOLS message. False when it could not be sent.
bool askToClose(const std::string& display, unsigned long window)
{
    Display* const connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0]
        = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(connection, window, False, NoEventMask, &message);
    // Through to the server before the input that follows.
    XSync(connection, False);
    XCloseDisplay(connection);
    return sent != 0;
}

} // namespace

class TstClosing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void inputAfterTheClose_data();
    void inputAfterTheClose();

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};

void TstClosing::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstClosing::inputAfterTheClose_data()
{
    QTest::addColumn<QPoint>("at"); // in the client area below the menu bar
    QTest::addColumn<int>("button");
    // Color5, the lower curve's swatch, at 3, 67 in the group box at 365, 214.
    QTest::newRow("a click on a colour swatch") << QPoint(365 + 3 + 8, 214 + 67 + 8) << 1;
    // NumP1's field, at 3, 19 in the group box at 365, 0.
    QTest::newRow("a right click in an input field") << QPoint(365 + 3 + 14, 19 + 11) << 3;
}

void TstClosing::inputAfterTheClose()
{
    QFETCH(QPoint, at);
    QFETCH(int, button);
    // A server for each row: one whose last client has just gone refuses the next while it
    // resets.
    std::unique_ptr<testx::XServer> server;
    if (const QString why = testsupport::startOwnXServer({ "Xvfb", "xdotool" }, server);
        !why.isEmpty())
        QSKIP(qPrintable(why));
    const QProcessEnvironment environment
        = testsupport::onDisplay(QString::fromStdString(server->display()));
    testsupport::StartedProgram program;
    QVERIFY2(program.startWithOwnHome(ZELKS_EXECUTABLE, environment,
                 m_dir.filePath(QStringLiteral("home-%1").arg(++m_runs))),
        qPrintable(program.errorString()));
    const QString window = testsupport::firstMappedWindow(program, environment);
    QVERIFY2(!window.isEmpty(),
        qPrintable("the window did not appear; the program said: "
            + QString::fromLocal8Bit(program.readAllStandardError())));
    const QRect geometry = testsupport::windowGeometry(window, environment);
    const QPoint point
        = QPoint(geometry.x(), geometry.y() + geometry.height() - clientBelowMenu) + at;

    QVERIFY(::kill(static_cast<pid_t>(program.processId()), SIGSTOP) == 0);
    const bool closeSent = askToClose(server->display(), window.toULong());
    testsupport::runProgram(QStringLiteral("xdotool"),
        { "mousemove", QString::number(point.x()), QString::number(point.y()), "click",
            QString::number(button) },
        environment);
    QVERIFY(::kill(static_cast<pid_t>(program.processId()), SIGCONT) == 0);
    QVERIFY2(closeSent, "the close could not be sent");

    // Generous, for the sanitizer build; a program left without a window never ends.
    QVERIFY2(program.waitForFinished(60000),
        qPrintable("the program sat on after its window was closed; its windows: "
            + testsupport::mappedWindows(program.processId(), environment).join(' ')));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstClosing)
#include "tst_closing.moc"
