// The program on a Wayland desktop: a weston of the test's own (headless, drawn by pixman, with
// its desktop shell), Qt's Wayland plugin, screenshots through weston-screenshooter. The window
// starts there, with Qt's own decoration around it, its plot area shows the picture zelks-render
// draws, and it writes nothing in its home. Skips (with a message) where weston or Qt's Wayland
// plugin is missing.
#include "app/platformorder.h"
#include "support/runprogram.h"
#include "support/startedprogram.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using testsupport::differingPixels;
using testsupport::runProgram;

namespace {

constexpr int plotSide = 361;

// Where expected lies in shot pixel for pixel, if it does.
std::optional<QPoint> find(const QImage& shot, const QImage& expected)
{
    // The start of the upper curve, a lime pixel on black, picks the few places worth comparing.
    const QPoint probe(20, 60);
    const QRgb probeColour = expected.pixel(probe);
    for (int y = probe.y(); y + expected.height() - probe.y() <= shot.height(); ++y)
        for (int x = probe.x(); x + expected.width() - probe.x() <= shot.width(); ++x) {
            if (shot.pixel(x, y) != probeColour)
                continue;
            const QPoint corner(x - probe.x(), y - probe.y());
            if (shot.pixel(corner) == expected.pixel(0, 0)
                && differingPixels(shot.copy(QRect(corner, expected.size())), expected) == 0)
                return corner;
        }
    return std::nullopt;
}

} // namespace

class TstWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void plotShowsTheStartUpPicture_data();
    void plotShowsTheStartUpPicture();
    void nothingWrittenInTheHome();

private:
    QImage screenshot();
    QImage reference(const QStringList& options);

    QTemporaryDir m_dir;
    testsupport::StartedProgram m_weston;
    testsupport::StartedProgram m_program;
    QProcessEnvironment m_environment;
    std::optional<QPoint> m_plot; // the plot area's corner in the start-up screenshot
    QImage m_startShot;
};

void TstWayland::initTestCase()
{
    if (const QString missing = testsupport::missingProgram({ "weston", "weston-screenshooter" });
        !missing.isEmpty())
        QSKIP(qPrintable(missing + " is not installed; the set-up script installs it"));
    if (!app::waylandPluginInstalled())
        QSKIP("Qt's Wayland plugin (qt6-wayland) is not installed; the set-up script installs it");

    QVERIFY(m_dir.isValid());
    const QString runtime = m_dir.filePath("runtime");
    for (const char* folder : { "runtime", "home", "shots", "compositor-home" })
        QVERIFY(QDir().mkpath(m_dir.filePath(folder)));
    QVERIFY(QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // The socket lies in the test's own runtime folder, so its name collides with nothing.
    const QString socket = "zelks-test";
    QProcessEnvironment compositor = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM" })
        compositor.remove(name);
    compositor.insert("XDG_RUNTIME_DIR", runtime);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    // A home of its own: no weston.ini of the user's. --debug opens the screenshooter's protocol
    // to every client; --idle-time=0 keeps the screen from fading.
    QVERIFY2(m_weston.startWithOwnHome("weston", compositor, m_dir.filePath("compositor-home"),
                 { "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                     "--width=1024", "--height=768", "--debug", "--idle-time=0" }),
        qPrintable(m_weston.errorString()));
    for (int waited = 0; waited < 20000 && !QFile::exists(runtime + "/" + socket); waited += 100)
        QTest::qWait(100);
    if (!QFile::exists(runtime + "/" + socket))
        QSKIP(qPrintable("weston cannot start here: " + m_weston.readAll().right(2000)));

    m_environment = compositor;
    m_environment.insert("WAYLAND_DISPLAY", socket);
    m_environment.insert("QT_QPA_PLATFORM", "wayland");
    QVERIFY2(m_program.startWithOwnHome(ZELKS_EXECUTABLE, m_environment, m_dir.filePath("home")),
        qPrintable(m_program.errorString()));

    // The first picture takes a moment, longer under the sanitizers.
    const QImage expected = reference({});
    QVERIFY(!expected.isNull());
    for (int waited = 0; waited < 60000 && !m_plot; waited += 500) {
        QTest::qWait(500);
        QVERIFY2(m_program.state() == QProcess::Running,
            qPrintable("the program ended: " + m_program.readAllStandardError()));
        m_startShot = screenshot();
        m_plot = find(m_startShot, expected);
    }
}

void TstWayland::cleanupTestCase()
{
    m_program.stop();
    m_weston.stop();
}

QImage TstWayland::screenshot()
{
    // weston-screenshooter writes wayland-screenshot-<time>.png into its working folder.
    QDir shots(m_dir.filePath("shots"));
    for (const QString& old : shots.entryList(QDir::Files))
        shots.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(m_environment);
    shooter.setWorkingDirectory(shots.path());
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0)
        return {};
    const QStringList taken = shots.entryList({ "*.png" }, QDir::Files);
    if (taken.size() != 1)
        return {};
    return QImage(shots.filePath(taken.first())).convertToFormat(QImage::Format_RGB32);
}

QImage TstWayland::reference(const QStringList& options)
{
    const QString path = m_dir.filePath("reference.png");
    int status = -1;
    runProgram(
        ZELKS_RENDER_EXECUTABLE, options + QStringList { "-o", path }, m_environment, &status);
    if (status != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void TstWayland::plotShowsTheStartUpPicture_data()
{
    QTest::addColumn<QPoint>("at"); // in the plot area
    QTest::addColumn<QColor>("color");
    QTest::newRow("background") << QPoint(5, 5) << QColor(0, 0, 0);
    QTest::newRow("upper curve start") << QPoint(20, 60) << QColor(0, 255, 0);
    QTest::newRow("middle curve start") << QPoint(20, 157) << QColor(0, 0, 255);
    QTest::newRow("lower curve start") << QPoint(20, 277) << QColor(255, 0, 0);
    QTest::newRow("vertical axis") << QPoint(19, 200) << QColor(128, 128, 128);
}

void TstWayland::plotShowsTheStartUpPicture()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, color);
    QVERIFY2(m_plot, "no place of the screen shows zelks-render's picture");
    QCOMPARE(m_startShot.pixelColor(*m_plot + at), color);
    // Nothing of the picture is cut off: the whole area is on the screen.
    QVERIFY(QRect(QPoint(0, 0), m_startShot.size())
                .contains(QRect(*m_plot, QSize(plotSide, plotSide))));
}

void TstWayland::nothingWrittenInTheHome()
{
    QStringList left;
    QDirIterator it(m_dir.filePath("home"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    QCOMPARE(left, QStringList());
}

QTEST_GUILESS_MAIN(TstWayland)
#include "tst_wayland.moc"
