// The display going away under the running program: the X server in the plot view, in the about
// view and with the colour dialog open, and the Wayland compositor (weston, headless). The
// program ends at once with one Russian line and exit code 1, and (in the sanitizer build) with
// no report of the leak checker. Each row starts a server of its own and the program on it,
// reaches its view with xdotool, then ends the server.
#include "support/ownxserver.h"
#include "support/startedprogram.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/syscall.h>

namespace {

constexpr int clientBelowMenu = 382; // plot area 361, a gap of 1, status bar 20

// The program's window: where it lies on the screen and how high its menu bar is.
struct Window {
    QString id;
    QPoint topLeft;
    int menuHeight = 0;
};

using Reach = std::function<bool(const Window&, const QProcessEnvironment&, qint64 pid)>;

QByteArray run(
    const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    return testsupport::runProgram(program, arguments, environment);
}

// Waits until the program shows count windows (the main window, a dialog over it).
bool waitForWindows(qint64 pid, const QProcessEnvironment& environment, int count)
{
    for (int waited = 0; waited < 30000; waited += 200) {
        if (testsupport::mappedWindows(pid, environment).size() == count)
            return true;
        QTest::qWait(200);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Reach)

class TstDisplayLoss : public QObject {
    Q_OBJECT

private slots:
    void serverEnds_data();
    void serverEnds();
    void compositorEnds();
};

void TstDisplayLoss::serverEnds_data()
{
    QTest::addColumn<Reach>("reach");
    QTest::newRow("the plot view")
        << Reach([](const Window&, const QProcessEnvironment&, qint64) { return true; });
    // A click on the menu bar's first menu, then Right and Return: the about view, grey where the
    // plot area was black.
    QTest::newRow("the about view")
        << Reach([](const Window& window, const QProcessEnvironment& environment, qint64) {
               const QPoint menu = window.topLeft + QPoint(15, window.menuHeight / 2);
               run("xdotool", { "mousemove", QString::number(menu.x()), QString::number(menu.y()) },
                   environment);
               run("xdotool", { "click", "1" }, environment);
               QTest::qWait(500);
               for (const char* key : { "Right", "Return" }) {
                   run("xdotool", { "key", QString::fromLatin1(key) }, environment);
                   QTest::qWait(300);
               }
               const QPoint plot = window.topLeft + QPoint(5, window.menuHeight + 5);
               for (int waited = 0; waited < 20000; waited += 250) {
                   const QByteArray pixel = run("sh",
                       { "-c",
                           QStringLiteral("import -window root -crop 1x1+%1+%2 -depth 8 txt:- | "
                                          "tail -1")
                               .arg(plot.x())
                               .arg(plot.y()) },
                       environment);
                   if (!pixel.isEmpty() && !pixel.contains("#000000"))
                       return true;
                   QTest::qWait(250);
               }
               return false;
           });
    // A click on the lower curve's swatch, at 3, 67 in the group box at 365, 214.
    QTest::newRow("the colour dialog open")
        << Reach([](const Window& window, const QProcessEnvironment& environment, qint64 pid) {
               const QPoint swatch
                   = window.topLeft + QPoint(365 + 3 + 8, window.menuHeight + 214 + 67 + 8);
               run("xdotool",
                   { "mousemove", QString::number(swatch.x()), QString::number(swatch.y()) },
                   environment);
               run("xdotool", { "click", "1" }, environment);
               return waitForWindows(pid, environment, 2);
           });
}

void TstDisplayLoss::serverEnds()
{
    QFETCH(Reach, reach);
    std::unique_ptr<testx::XServer> server;
    if (const QString why = testsupport::startOwnXServer({ "Xvfb", "xdotool", "import" }, server);
        !why.isEmpty())
        QSKIP(qPrintable(why));
    const QProcessEnvironment environment
        = testsupport::onDisplay(QString::fromStdString(server->display()));
    QTemporaryDir home;
    testsupport::StartedProgram program;
    QVERIFY2(program.startWithOwnHome(ZELKS_EXECUTABLE, environment, home.path()),
        qPrintable(program.errorString()));
    Window window;
    window.id = testsupport::firstMappedWindow(program, environment);
    QVERIFY2(!window.id.isEmpty(),
        qPrintable("the window did not appear; the program said: "
            + QString::fromUtf8(program.readAllStandardError())));
    const QRect geometry = testsupport::windowGeometry(window.id, environment);
    window.topLeft = geometry.topLeft();
    window.menuHeight = geometry.height() - clientBelowMenu;
    QVERIFY2(reach(window, environment, program.processId()), "the view was not reached");

    server.reset();
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(said, QStringLiteral("zelks: связь с X-сервером потеряна, окно закрыто\n"));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

void TstDisplayLoss::compositorEnds()
{
    if (const QString missing = testsupport::missingProgram({ "weston" }); !missing.isEmpty())
        QSKIP(qPrintable(missing + " is not installed; the set-up script installs it"));
    if (QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms")
            .entryList({ "libqwayland*.so" }, QDir::Files)
            .isEmpty())
        QSKIP("Qt's Wayland plugin (qt6-wayland) is not installed; the set-up script installs it");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString runtime = dir.filePath("runtime");
    for (const char* folder : { "runtime", "home", "compositor-home" })
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    QVERIFY(QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString socket = "zelks-test";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM" })
        environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    testsupport::StartedProgram weston; // with a home of its own: no weston.ini of the user's
    weston.setProcessChannelMode(QProcess::MergedChannels);
    QVERIFY2(weston.startWithOwnHome("weston", environment, dir.filePath("compositor-home"),
                 { "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                     "--idle-time=0" }),
        qPrintable(weston.errorString()));
    for (int waited = 0; waited < 20000 && !QFile::exists(runtime + "/" + socket); waited += 100)
        QTest::qWait(100);
    if (!QFile::exists(runtime + "/" + socket))
        QSKIP(qPrintable("weston cannot start here: " + weston.readAll().right(2000)));

    environment.insert("WAYLAND_DISPLAY", socket);
    environment.insert("QT_QPA_PLATFORM", "wayland");
    testsupport::StartedProgram program;
    QVERIFY2(program.startWithOwnHome(ZELKS_EXECUTABLE, environment, dir.filePath("home")),
        qPrintable(program.errorString()));
    // Connected once its window is shown and it waits for events (poll or ppoll, by the numbers
    // of this machine's system calls: 7 and 271 on x86-64, arm64 has ppoll alone, 73) with a
    // socket open; the line is the same if the compositor goes earlier.
    const QList<QByteArray> waitingCalls = {
#ifdef SYS_poll
        QByteArray::number(SYS_poll),
#endif
        QByteArray::number(SYS_ppoll),
    };
    const QString calls = QStringLiteral("/proc/%1/syscall").arg(program.processId());
    bool waiting = false;
    for (int waited = 0; waited < 60000 && !waiting; waited += 200) {
        QFile call(calls);
        const QByteArray number
            = call.open(QIODevice::ReadOnly) ? call.readAll().split(' ').value(0) : QByteArray();
        waiting = waitingCalls.contains(number);
        if (!waiting)
            QTest::qWait(200);
    }
    QVERIFY2(waiting, qPrintable("the program did not start: " + program.readAllStandardError()));

    weston.terminate();
    QVERIFY(weston.waitForFinished(30000));
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(said, QStringLiteral("zelks: связь с композитором Wayland потеряна, окно закрыто\n"));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TstDisplayLoss)
#include "tst_displayloss.moc"
