// The window under openbox, which by design lets no Motif hint take its maximise button or
// window-menu command away: a maximise asked for once the window is on the screen, by a request
// to the window manager as wmctrl sends it or by a double click on the title bar, is taken back,
// and the window is where it was; a switch of views from there keeps its left and top.
#include "support/ownxserver.h"
#include "support/runprogram.h"
#include "support/startedprogram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <X11/Xlib.h>
#include <memory>

namespace {

// A connection of the test's own to the X server that watches the window's _NET_WM_STATE from
// before the maximise is asked for, so that no change of it can pass unseen.
class StateWatch {
public:
    StateWatch(const std::string& display, unsigned long window)
        : m_connection(XOpenDisplay(display.c_str()))
        , m_window(window)
    {
        if (!m_connection)
            return;
        m_state = XInternAtom(m_connection, "_NET_WM_STATE", False);
        XSelectInput(m_connection, m_window, PropertyChangeMask);
        XSync(m_connection, False);
    }
    ~StateWatch()
    {
        if (m_connection)
            XCloseDisplay(m_connection);
    }
    StateWatch(const StateWatch&) = delete;
    StateWatch& operator=(const StateWatch&) = delete;

    bool connected() const { return m_connection != nullptr; }

    // What wmctrl -b add,maximized_vert,maximized_horz sends: a _NET_WM_STATE request to the root.
    bool askToMaximise()
    {
        XEvent request {};
        request.xclient.type = ClientMessage;
        request.xclient.window = m_window;
        request.xclient.message_type = m_state;
        request.xclient.format = 32;
        request.xclient.data.l[0] = 1; // add
        request.xclient.data.l[1]
            = static_cast<long>(XInternAtom(m_connection, "_NET_WM_STATE_MAXIMIZED_VERT", False));
        request.xclient.data.l[2]
            = static_cast<long>(XInternAtom(m_connection, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
        request.xclient.data.l[3] = 2; // from a pager or a tool, as wmctrl says
        const Status sent = XSendEvent(m_connection, DefaultRootWindow(m_connection), False,
            SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(m_connection, False);
        return sent != 0;
    }

    // Waits until the window manager has changed the window's state; false when it does not.
    // openbox changes it only to maximise the window, then again when it is taken back.
    bool changed()
    {
        for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QTest::qWait(50)) {
            while (XPending(m_connection) > 0) {
                XEvent event;
                XNextEvent(m_connection, &event);
                if (event.type == PropertyNotify && event.xproperty.atom == m_state)
                    return true;
            }
        }
        return false;
    }

private:
    Display* const m_connection;
    const unsigned long m_window;
    Atom m_state = 0;
};

} // namespace

class TstMaximise : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void takenBack_data();
    void takenBack();

private:
    QByteArray run(const QString& program, const QStringList& arguments);
    // The client area's place and size on the screen, as xwininfo reports them.
    QRect clientArea();
    bool maximised();
    // Waits until the window's geometry is geometry; false when it does not come.
    bool waitFor(const QRect& geometry);

    std::unique_ptr<testx::XServer> m_server;
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    testsupport::StartedProgram m_windowManager;
    testsupport::StartedProgram m_program;
    QString m_window;
};

QByteArray TstMaximise::run(const QString& program, const QStringList& arguments)
{
    return testsupport::runProgram(program, arguments, m_environment);
}

QRect TstMaximise::clientArea()
{
    const QString info = QString::fromLatin1(run("xwininfo", { "-id", m_window }));
    const auto field = [&info](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(name));
        return pattern.match(info).captured(1).toInt();
    };
    return { field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height") };
}

bool TstMaximise::maximised()
{
    return run("xprop", { "-id", m_window, "_NET_WM_STATE" }).contains("MAXIMIZED");
}

bool TstMaximise::waitFor(const QRect& geometry)
{
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired(); QTest::qWait(100))
        if (clientArea() == geometry && !maximised())
            return true;
    return false;
}

void TstMaximise::initTestCase()
{
    if (const QString why = testsupport::startOwnXServer(
            { "Xvfb", "openbox", "xdotool", "xprop", "xwininfo" }, m_server);
        !why.isEmpty())
        QSKIP(qPrintable(why));

    m_environment = testsupport::onDisplay(QString::fromStdString(m_server->display()));
    QVERIFY2(testsupport::startOpenbox(m_windowManager, m_environment, m_dir.filePath("home")),
        "openbox did not start");

    QVERIFY2(m_program.startWithOwnHome(ZELKS_EXECUTABLE, m_environment, m_dir.filePath("home")),
        qPrintable(m_program.errorString()));
    m_window = testsupport::firstMappedWindow(m_program, m_environment);
    QVERIFY2(!m_window.isEmpty(), "the window did not appear");
    run("xdotool", { "windowactivate", "--sync", m_window });
}

void TstMaximise::cleanupTestCase()
{
    m_program.stop();
    m_windowManager.stop();
    m_server.reset();
}

void TstMaximise::takenBack_data()
{
    QTest::addColumn<bool>("titleBar"); // a double click on it, else the request
    QTest::newRow("_NET_WM_STATE request") << false;
    QTest::newRow("double click on the title bar") << true;
}

void TstMaximise::takenBack()
{
    QFETCH(bool, titleBar);
    const QRect normal = clientArea();
    QVERIFY(!normal.isEmpty());
    QVERIFY(!maximised());

    StateWatch watch(m_server->display(), m_window.toULong());
    QVERIFY(watch.connected());
    if (titleBar) {
        run("xdotool",
            { "mousemove", QString::number(normal.center().x()), QString::number(normal.top() - 8),
                "click", "--repeat", "2", "--delay", "80", "1" });
    } else {
        QVERIFY(watch.askToMaximise());
    }
    QVERIFY2(watch.changed(), "openbox did not maximise the window");
    QVERIFY2(waitFor(normal),
        qPrintable(QStringLiteral("the window stays at %1,%2 %3x%4")
                       .arg(clientArea().x())
                       .arg(clientArea().y())
                       .arg(clientArea().width())
                       .arg(clientArea().height())));

    // Widened, then "О программе" there and back: each switch gives the window its width again
    // and keeps its place.
    for (int view = 0; view < 2; ++view) {
        run("xdotool", { "windowsize", m_window, "600", QString::number(normal.height()) });
        QVERIFY(waitFor(QRect(normal.topLeft(), QSize(600, normal.height()))));
        run("xdotool", { "mousemove", "--window", m_window, "85", "8", "click", "1" });
        QVERIFY2(waitFor(normal),
            qPrintable(QStringLiteral("after a switch of views: %1,%2 %3")
                           .arg(clientArea().x())
                           .arg(clientArea().y())
                           .arg(clientArea().width())));
    }
}

QTEST_GUILESS_MAIN(TstMaximise)
#include "tst_maximise.moc"
