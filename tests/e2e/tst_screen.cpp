// The program as a user meets it: started in its own X server, an empty home and an empty runtime
// folder of its own, looked at through screenshots, pointed at, clicked and typed into, and closed
// with the mouse. A stand-in xdg-open first on the PATH logs what the desktop is asked to open.
#include "support/ownxserver.h"
#include "support/runprogram.h"
#include "support/startedprogram.h"
#include "ui/authorsite.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

constexpr int plotSide = 361;
constexpr int clientBelowMenu = 382; // plot area 361, a gap of 1, status bar 20
constexpr int statusBarTop = 362; // below the menu bar
constexpr int statusBarHeight = 20;

// The helpers' runs and the screenshots' comparison, from the test support.
QByteArray run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, int* exitCode = nullptr)
{
    return testsupport::runProgram(program, arguments, environment, exitCode);
}

using testsupport::differingPixels;

struct WindowPlace {
    QPoint topLeft;
    QSize size;
};

} // namespace

class TstScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheWindowAtItsPlace();
    void plotShowsTheStartUpPicture();
    void plotPixels_data();
    void plotPixels();
    void hintFollowsThePointer();
    void upArrowAtTheLimitChangesNothing();
    void typedAmplitudeWidensTheMiddleBand();
    void wheelChangesThePhaseOnlyWithTheFocus();
    void swatchTakesTheDialogsColour();
    void aboutViewAndItsLink();
    void exitFromTheMenuEndsWithStatusZero();
    void nothingLeftInTheHomeOrRuntimeFolder_data();
    void nothingLeftInTheHomeOrRuntimeFolder();

private:
    QImage screenshot();
    QImage statusBar();
    bool statusBarHasText();
    void pointAt(QPoint client);
    void clickAt(QPoint client);
    QColor plotPixel(int x, int y);
    QImage region(const QImage& shot, QRect client) const;
    QImage plotArea(const QImage& shot) const;
    QImage reference(const QStringList& options);
    int plotDiffersFrom(const QImage& expected);
    void type(const QString& keys);
    QColor pixelNow(QPoint client);
    void key(const char* name);
    bool waitForWindows(int count);
    QStringList opened();

    QTemporaryDir m_dir;
    std::unique_ptr<testx::XServer> m_server;
    testsupport::StartedProgram m_program;
    QProcessEnvironment m_environment;
    WindowPlace m_window;
    QString m_caption;
    int m_menuHeight = 0;
    QImage m_startShot;
};

void TstScreen::initTestCase()
{
    if (const QString why = testsupport::startOwnXServer({ "Xvfb", "xdotool", "import" }, m_server);
        !why.isEmpty())
        QSKIP(qPrintable(why));

    m_environment = testsupport::onDisplay(QString::fromStdString(m_server->display()));
    // The desktop's opener is the stand-in; no browser setting may take its place.
    m_environment.remove("BROWSER");
    m_environment.remove("DEFAULT_BROWSER");
    m_environment.remove("XDG_CURRENT_DESKTOP");
    m_environment.remove("DESKTOP_SESSION");
    const QString bin = m_dir.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    QFile opener(bin + "/xdg-open");
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(
        "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_dir.filePath("opened.log").toUtf8() + "'\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_environment.insert("PATH", bin + ":" + m_environment.value("PATH"));
    // An empty home and an empty runtime folder of the user's: whatever the program leaves there
    // shows.
    QVERIFY(QDir().mkpath(m_dir.filePath("runtime")));
    QVERIFY(QFile::setPermissions(m_dir.filePath("runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    m_environment.insert("XDG_RUNTIME_DIR", m_dir.filePath("runtime"));

    QVERIFY2(m_program.startWithOwnHome(ZELKS_EXECUTABLE, m_environment, m_dir.filePath("home")),
        qPrintable(m_program.errorString()));
    const QString id = testsupport::firstMappedWindow(m_program, m_environment);
    QVERIFY2(!id.isEmpty(),
        qPrintable("the window did not appear; the program said: "
            + QString::fromLocal8Bit(m_program.readAllStandardError())));
    m_caption = QString::fromUtf8(run("xdotool", { "getwindowname", id }, m_environment).trimmed());
    const QRect geometry = testsupport::windowGeometry(id, m_environment);
    m_window = { geometry.topLeft(), geometry.size() };
    m_menuHeight = m_window.size.height() - clientBelowMenu;

    // The first picture needs a moment after the window is mapped, longer under the sanitizers.
    for (int waited = 0; waited < 20000; waited += 250) {
        m_startShot = screenshot();
        if (plotPixel(20, 60) == QColor(0, 255, 0))
            break;
        QTest::qWait(250);
    }
}

void TstScreen::cleanupTestCase()
{
    m_program.stop();
    m_server.reset();
}

QImage TstScreen::screenshot()
{
    const QString path = m_dir.filePath("shot.png");
    int status = 0;
    run("import", { "-window", "root", path }, m_environment, &status);
    if (status != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QColor TstScreen::plotPixel(int x, int y)
{
    return m_startShot.pixelColor(m_window.topLeft + QPoint(x, m_menuHeight + y));
}

QImage TstScreen::statusBar()
{
    // The sizing grip at the right end is left out: only text may be dark here.
    return screenshot().copy(m_window.topLeft.x() + 2,
        m_window.topLeft.y() + m_menuHeight + statusBarTop + 2, 300, statusBarHeight - 4);
}

bool TstScreen::statusBarHasText()
{
    const QImage bar = statusBar();
    int dark = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            dark += qGray(bar.pixel(x, y)) < 100;
    return dark > 20;
}

void TstScreen::pointAt(QPoint client)
{
    const QPoint at = m_window.topLeft + client;
    run("xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()) },
        m_environment);
}

void TstScreen::clickAt(QPoint client)
{
    pointAt(client);
    run("xdotool", { "click", "1" }, m_environment);
}

QImage TstScreen::region(const QImage& shot, QRect client) const
{
    return shot.copy(client.translated(m_window.topLeft + QPoint(0, m_menuHeight)));
}

QImage TstScreen::plotArea(const QImage& shot) const
{
    return region(shot, QRect(0, 0, plotSide, plotSide));
}

// The picture zelks-render draws with these options.
QImage TstScreen::reference(const QStringList& options)
{
    const QString path = m_dir.filePath("reference.png");
    int status = -1;
    run(ZELKS_RENDER_EXECUTABLE, options + QStringList { "-o", path }, m_environment, &status);
    if (status != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// Waits until the plot area shows expected, at most 10 s (longer under the sanitizers); gives
// how many of its pixels still differ.
int TstScreen::plotDiffersFrom(const QImage& expected)
{
    int differing = -1;
    for (int waited = 0; waited < 10000; waited += 200) {
        differing = differingPixels(plotArea(screenshot()), expected);
        if (differing == 0)
            break;
        QTest::qWait(200);
    }
    return differing;
}

void TstScreen::type(const QString& keys)
{
    run("xdotool", { "key", "--delay", "50", keys }, m_environment);
}

void TstScreen::showsTheWindowAtItsPlace()
{
    QCOMPARE(m_caption, QStringLiteral("Зелки"));
    QCOMPARE(m_window.topLeft, QPoint(197, 121));
    // The client area: without a window manager there is no frame around it.
    QCOMPARE(m_window.size.width(), 482);
    QVERIFY2(m_menuHeight > 10 && m_menuHeight < 40, qPrintable(QString::number(m_menuHeight)));
}

void TstScreen::plotShowsTheStartUpPicture()
{
    const QImage expected = reference({});
    QVERIFY(!expected.isNull());
    const QImage shown = plotArea(m_startShot);
    QCOMPARE(shown.size(), expected.size());
    QCOMPARE(differingPixels(shown, expected), 0);
}

void TstScreen::plotPixels_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("color");
    const QColor black(0, 0, 0), gray(128, 128, 128), lime(0, 255, 0), blue(0, 0, 255),
        red(255, 0, 0);
    QTest::newRow("background") << QPoint(5, 5) << black;
    QTest::newRow("background bottom right") << QPoint(360, 360) << black;
    QTest::newRow("horizontal axis upper row") << QPoint(100, 340) << gray;
    QTest::newRow("horizontal axis lower row") << QPoint(100, 341) << gray;
    QTest::newRow("above the axis") << QPoint(100, 339) << black;
    QTest::newRow("vertical axis") << QPoint(19, 200) << gray;
    QTest::newRow("fourth period marker") << QPoint(264, 200) << gray;
    QTest::newRow("no marker at 265") << QPoint(265, 200) << black;
    QTest::newRow("middle baseline") << QPoint(300, 150) << gray;
    QTest::newRow("upper curve start") << QPoint(20, 60) << lime;
    QTest::newRow("middle curve start") << QPoint(20, 157) << blue;
    QTest::newRow("lower curve start") << QPoint(20, 277) << red;
    QTest::newRow("upper curve, fifth sample") << QPoint(33, 85) << lime;
    QTest::newRow("lower curve, last segment") << QPoint(342, 267) << red;
    QTest::newRow("past the last sample") << QPoint(350, 273) << black;
}

void TstScreen::plotPixels()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, color);
    QCOMPARE(plotPixel(at.x(), at.y()), color);
}

void TstScreen::hintFollowsThePointer()
{
    // NumP1 lies at 3, 19 in the group box at 365, 0; its hint is "Число отображаемых периодов".
    pointAt(QPoint(365 + 3 + 14, m_menuHeight + 19 + 11));
    QTRY_VERIFY_WITH_TIMEOUT(statusBarHasText(), 10000);
    // The plot area has no hint.
    pointAt(QPoint(180, m_menuHeight + 180));
    QTRY_VERIFY_WITH_TIMEOUT(!statusBarHasText(), 10000);
}

// Places in the client area below the menu bar: the group boxes lie at x 365, GrBox2 at y 93.
namespace {
const QRect numP1Box(365 + 3, 19, 41, 22);
const QPoint numP1UpArrow(365 + 3 + 33, 19 + 6);
const QPoint amplitud2Field(365 + 3 + 12, 93 + 43 + 11);
const QPoint phase1Field(365 + 5 + 15, 93 + 68 + 10);
} // namespace

void TstScreen::upArrowAtTheLimitChangesNothing()
{
    // With the defaults 5 periods do not fit: the box comes back to 4 and the picture stays.
    const QPoint below(0, m_menuHeight);
    clickAt(below + amplitud2Field); // the focus elsewhere, so that no caret is in NumP1
    QTest::qWait(300);
    const QImage before = screenshot();
    clickAt(below + numP1UpArrow);
    QTest::qWait(500);
    QCOMPARE(differingPixels(plotArea(screenshot()), plotArea(m_startShot)), 0);
    clickAt(below + amplitud2Field);
    QTest::qWait(300);
    const QImage after = screenshot();
    QCOMPARE(differingPixels(region(after, numP1Box), region(before, numP1Box)), 0);
    QCOMPARE(differingPixels(plotArea(after), plotArea(m_startShot)), 0);
}

void TstScreen::typedAmplitudeWidensTheMiddleBand()
{
    // The middle curve's band is 150 ± Amplitud2: no blue pixel lies 9 or more rows off it now.
    const auto bluesOutsideTheDefaultBand = [this](const QImage& shot) {
        const QImage plot = plotArea(shot);
        int count = 0;
        for (int y = 90; y < 210; ++y)
            for (int x = 0; x < plot.width(); ++x)
                count += std::abs(y - 150) > 8 && plot.pixelColor(x, y) == QColor(0, 0, 255);
        return count;
    };
    QCOMPARE(bluesOutsideTheDefaultBand(m_startShot), 0);
    clickAt(QPoint(0, m_menuHeight) + amplitud2Field);
    type("ctrl+a");
    type("3");
    type("0");
    QCOMPARE(plotDiffersFrom(reference({ "--amplitude2", "30" })), 0);
    QVERIFY(bluesOutsideTheDefaultBand(screenshot()) > 0);
}

void TstScreen::wheelChangesThePhaseOnlyWithTheFocus()
{
    // Amplitud2 holds 30 from the step before and has the focus; a turn of the wheel over the
    // phase box neither takes the focus nor changes the phase.
    const QPoint field = QPoint(0, m_menuHeight) + phase1Field;
    pointAt(field);
    run("xdotool", { "click", "5" }, m_environment);
    QTest::qWait(500);
    QCOMPARE(differingPixels(plotArea(screenshot()), reference({ "--amplitude2", "30" })), 0);
    // The keys still go to Amplitud2: 30 and one more digit is beyond its maximum, yet drawn.
    type("1");
    QCOMPARE(plotDiffersFrom(reference({ "--amplitude2", "301" })), 0);
    type("BackSpace");
    QCOMPARE(plotDiffersFrom(reference({ "--amplitude2", "30" })), 0);
    // With the focus in the phase box the wheel towards the user chooses the next entry.
    clickAt(field);
    QTest::qWait(300);
    run("xdotool", { "click", "5" }, m_environment);
    QCOMPARE(plotDiffersFrom(reference({ "--amplitude2", "30", "--phase", "180" })), 0);
    // Back to the start-up values, which the steps after this one count on.
    run("xdotool", { "click", "4" }, m_environment);
    clickAt(QPoint(0, m_menuHeight) + amplitud2Field);
    type("ctrl+a");
    type("8");
    QCOMPARE(plotDiffersFrom(plotArea(m_startShot)), 0);
}

QColor TstScreen::pixelNow(QPoint client)
{
    return screenshot().pixelColor(m_window.topLeft + client);
}

void TstScreen::key(const char* name)
{
    run("xdotool", { "key", QString::fromLatin1(name) }, m_environment);
}

// Waits until the program shows count windows (the main window, a dialog over it).
bool TstScreen::waitForWindows(int count)
{
    for (int waited = 0; waited < 30000; waited += 200) {
        if (testsupport::mappedWindows(m_program.processId(), m_environment).size() == count)
            return true;
        QTest::qWait(200);
    }
    return false;
}

QStringList TstScreen::opened()
{
    QFile log(m_dir.filePath("opened.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TstScreen::swatchTakesTheDialogsColour()
{
    // Color5, the lower curve's red swatch, lies at 3, 67 in the group box at 365, 214.
    const QPoint swatch(365 + 3 + 8, m_menuHeight + 214 + 67 + 8);
    QCOMPARE(pixelNow(swatch), QColor(255, 0, 0));
    const QPoint lowerCurve(20, m_menuHeight + 277);
    // Escape cancels: the swatch stays red.
    clickAt(swatch);
    QVERIFY(waitForWindows(2));
    QTest::qWait(300);
    key("Escape");
    QVERIFY(waitForWindows(1));
    QCOMPARE(pixelNow(swatch), QColor(255, 0, 0));
    QCOMPARE(pixelNow(lowerCurve), QColor(255, 0, 0));
    // Return confirms the dialog's own colour, black on its first confirmation of the run: the
    // swatch and the lower curve turn black.
    clickAt(swatch);
    QVERIFY(waitForWindows(2));
    QTest::qWait(300);
    key("Return");
    QVERIFY(waitForWindows(1));
    QTRY_COMPARE_WITH_TIMEOUT(pixelNow(swatch), QColor(0, 0, 0), 10000);
    QCOMPARE(pixelNow(lowerCurve), QColor(0, 0, 0));
}

void TstScreen::aboutViewAndItsLink()
{
    const QPoint plotCorner(5, m_menuHeight + 5);
    QCOMPARE(pixelNow(plotCorner), QColor(0, 0, 0));
    clickAt(QPoint(92, m_menuHeight / 2)); // "О программе", beside "Файл"
    // The plot area gives way to the window's face.
    QTRY_VERIFY_WITH_TIMEOUT(pixelNow(plotCorner) != QColor(0, 0, 0), 10000);
    // Link_wuk at 176, 296: one click, one request for the address the program was built with.
    clickAt(QPoint(176 + 20, m_menuHeight + 296 + 9));
    const QStringList expected { QString::fromUtf8(ui::authorSite) };
    QTRY_COMPARE_WITH_TIMEOUT(opened(), expected, 10000);
    QTest::qWait(500);
    QCOMPARE(opened(), expected);
    // OK at 176, 336 brings the plot back.
    clickAt(QPoint(176 + 72, m_menuHeight + 336 + 12));
    QTRY_COMPARE_WITH_TIMEOUT(pixelNow(plotCorner), QColor(0, 0, 0), 10000);
    QCOMPARE(pixelNow(QPoint(20, m_menuHeight + 60)), QColor(0, 255, 0)); // the upper curve
}

void TstScreen::exitFromTheMenuEndsWithStatusZero()
{
    clickAt(QPoint(15, m_menuHeight / 2)); // "Файл"
    QTest::qWait(500);
    clickAt(QPoint(25, m_menuHeight + 12)); // "Выход", the only item of its drop-down
    QVERIFY2(m_program.waitForFinished(20000), "the program did not end");
    const QString said = QString::fromLocal8Bit(m_program.readAllStandardError());
    QVERIFY2(m_program.exitStatus() == QProcess::NormalExit, qPrintable("it crashed: " + said));
    QVERIFY2(m_program.exitCode() == 0, qPrintable("it said: " + said));
}

void TstScreen::nothingLeftInTheHomeOrRuntimeFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("home") << "home";
    QTest::newRow("runtime folder") << "runtime";
}

void TstScreen::nothingLeftInTheHomeOrRuntimeFolder()
{
    QFETCH(QString, folder);
    QVERIFY(m_program.state() == QProcess::NotRunning);
    QStringList left;
    QDirIterator it(m_dir.filePath(folder), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    QCOMPARE(left, QStringList());
}

QTEST_GUILESS_MAIN(TstScreen)
#include "tst_screen.moc"
