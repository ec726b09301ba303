// The program as a user meets it: started in its own X server and an empty home of its own,
// looked at through screenshots, pointed at, clicked and typed into, and closed with the mouse. A
// stand-in xdg-open first on the PATH logs what the desktop is asked to open.
#include "ui/authorsite.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int plotSide = 361;
constexpr int clientBelowMenu = 382; // plot area 361, a gap of 1, status bar 20
constexpr int statusBarTop = 362; // below the menu bar
constexpr int statusBarHeight = 20;

// Runs a helper program to its end and gives its standard output.
QByteArray run(const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

struct WindowPlace {
    QPoint topLeft;
    QSize size;
};

} // namespace

class ScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsTheWindowAtItsPlace();
    void plotShowsTheStartUpPicture();
    void plotPixels_data();
    void plotPixels();
    void hintFollowsThePointer();
    void swatchTakesTheDialogsColour();
    void aboutViewAndItsLink();
    void exitFromTheMenuEndsWithStatusZero();
    void nothingLeftInTheHome();

private:
    QImage screenshot();
    QImage statusBar();
    bool statusBarHasText();
    void pointAt(QPoint client);
    void clickAt(QPoint client);
    QColor plotPixel(int x, int y);
    QColor pixelNow(QPoint client);
    void key(const char* name);
    bool waitForWindows(int count);
    QStringList opened();

    QTemporaryDir dir_;
    QProcess server_;
    QProcess program_;
    QProcessEnvironment environment_;
    WindowPlace window_;
    QString caption_;
    int menuHeight_ = 0;
    QImage startShot_;
};

void ScreenTest::initTestCase()
{
    for (const char* tool : { "Xvfb", "xdotool", "import" })
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(
                QString("%1 is not installed; the set-up script installs it").arg(tool)));

    // -displayfd lets the server pick a free display number and report it once it is ready.
    server_.start("Xvfb", { "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp" });
    QString display;
    for (int waited = 0; waited < 20000 && display.isEmpty(); waited += 100) {
        if (!server_.waitForReadyRead(100) && server_.state() == QProcess::NotRunning)
            break;
        display = QString::fromLatin1(server_.readAllStandardOutput()).trimmed();
    }
    if (display.isEmpty())
        QSKIP(qPrintable("Xvfb cannot start here: " + server_.readAllStandardError().trimmed()));

    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DISPLAY", ":" + display);
    environment_.remove("QT_QPA_PLATFORM");
    environment_.remove("WAYLAND_DISPLAY");
    // The desktop's opener is the stand-in; no browser setting may take its place.
    environment_.remove("BROWSER");
    environment_.remove("DEFAULT_BROWSER");
    environment_.remove("XDG_CURRENT_DESKTOP");
    environment_.remove("DESKTOP_SESSION");
    const QString bin = dir_.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    QFile opener(bin + "/xdg-open");
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(
        "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + dir_.filePath("opened.log").toUtf8() + "'\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment_.insert("PATH", bin + ":" + environment_.value("PATH"));
    // An empty home: whatever the program leaves there shows.
    QVERIFY(QDir().mkpath(dir_.filePath("home")));
    environment_.insert("HOME", dir_.filePath("home"));
    environment_.remove("XDG_CONFIG_HOME");
    environment_.remove("XDG_DATA_HOME");

    program_.setProcessEnvironment(environment_);
    program_.start(ZELKS_EXECUTABLE, {});
    QVERIFY2(program_.waitForStarted(), qPrintable(program_.errorString()));

    QByteArray id;
    for (int waited = 0; waited < 60000 && id.isEmpty(); waited += 200) {
        // By process: a search by name would depend on the locale xdotool runs in.
        id = run("xdotool",
            { "search", "--onlyvisible", "--pid", QString::number(program_.processId()) },
            environment_)
                 .trimmed();
        if (id.isEmpty())
            QTest::qWait(200);
    }
    QVERIFY2(!id.isEmpty(),
        qPrintable("the window did not appear; the program said: "
            + QString::fromLocal8Bit(program_.readAllStandardError())));
    id = id.split('\n').first();
    caption_ = QString::fromUtf8(
        run("xdotool", { "getwindowname", QString::fromLatin1(id) }, environment_).trimmed());
    const QByteArray geometry
        = run("xdotool", { "getwindowgeometry", "--shell", QString::fromLatin1(id) }, environment_);
    QHash<QByteArray, int> values;
    for (const QByteArray& line : geometry.split('\n'))
        if (const int equals = line.indexOf('='); equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1).toInt());
    window_ = { QPoint(values["X"], values["Y"]), QSize(values["WIDTH"], values["HEIGHT"]) };
    menuHeight_ = window_.size.height() - clientBelowMenu;

    // The first picture needs a moment after the window is mapped, longer under the sanitizers.
    for (int waited = 0; waited < 20000; waited += 250) {
        startShot_ = screenshot();
        if (plotPixel(20, 60) == QColor(0, 255, 0))
            break;
        QTest::qWait(250);
    }
}

void ScreenTest::cleanupTestCase()
{
    if (program_.state() != QProcess::NotRunning) {
        program_.kill();
        program_.waitForFinished();
    }
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
    }
}

QImage ScreenTest::screenshot()
{
    const QString path = dir_.filePath("shot.png");
    int status = 0;
    run("import", { "-window", "root", path }, environment_, &status);
    if (status != 0)
        return {};
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QColor ScreenTest::plotPixel(int x, int y)
{
    return startShot_.pixelColor(window_.topLeft + QPoint(x, menuHeight_ + y));
}

QImage ScreenTest::statusBar()
{
    // The sizing grip at the right end is left out: only text may be dark here.
    return screenshot().copy(window_.topLeft.x() + 2,
        window_.topLeft.y() + menuHeight_ + statusBarTop + 2, 300, statusBarHeight - 4);
}

bool ScreenTest::statusBarHasText()
{
    const QImage bar = statusBar();
    int dark = 0;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            dark += qGray(bar.pixel(x, y)) < 100;
    return dark > 20;
}

void ScreenTest::pointAt(QPoint client)
{
    const QPoint at = window_.topLeft + client;
    run("xdotool", { "mousemove", QString::number(at.x()), QString::number(at.y()) }, environment_);
}

void ScreenTest::clickAt(QPoint client)
{
    pointAt(client);
    run("xdotool", { "click", "1" }, environment_);
}

void ScreenTest::showsTheWindowAtItsPlace()
{
    QCOMPARE(caption_, QStringLiteral("Зелки"));
    QCOMPARE(window_.topLeft, QPoint(197, 121));
    // The client area: without a window manager there is no frame around it.
    QCOMPARE(window_.size.width(), 482);
    QVERIFY2(menuHeight_ > 10 && menuHeight_ < 40, qPrintable(QString::number(menuHeight_)));
}

void ScreenTest::plotShowsTheStartUpPicture()
{
    QTemporaryDir refDir;
    const QString reference = refDir.filePath("reference.png");
    int status = -1;
    run(ZELKS_RENDER_EXECUTABLE, { "-o", reference }, environment_, &status);
    QCOMPARE(status, 0);
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    const QImage shown = startShot_.copy(
        QRect(window_.topLeft + QPoint(0, menuHeight_), QSize(plotSide, plotSide)));
    QCOMPARE(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < plotSide; ++y)
        for (int x = 0; x < plotSide; ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differing, 0);
}

void ScreenTest::plotPixels_data()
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

void ScreenTest::plotPixels()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, color);
    QCOMPARE(plotPixel(at.x(), at.y()), color);
}

void ScreenTest::hintFollowsThePointer()
{
    // NumP1 lies at 3, 19 in the group box at 365, 0; its hint is "Число отображаемых периодов".
    pointAt(QPoint(365 + 3 + 14, menuHeight_ + 19 + 11));
    QTRY_VERIFY_WITH_TIMEOUT(statusBarHasText(), 10000);
    // The plot area has no hint.
    pointAt(QPoint(180, menuHeight_ + 180));
    QTRY_VERIFY_WITH_TIMEOUT(!statusBarHasText(), 10000);
}

QColor ScreenTest::pixelNow(QPoint client)
{
    return screenshot().pixelColor(window_.topLeft + client);
}

void ScreenTest::key(const char* name)
{
    run("xdotool", { "key", QString::fromLatin1(name) }, environment_);
}

// Waits until the program shows count windows (the main window, a dialog over it).
bool ScreenTest::waitForWindows(int count)
{
    for (int waited = 0; waited < 30000; waited += 200) {
        const QByteArray ids = run("xdotool",
            { "search", "--onlyvisible", "--pid", QString::number(program_.processId()) },
            environment_)
                                   .trimmed();
        if (ids.split('\n').size() == count && !ids.isEmpty())
            return true;
        QTest::qWait(200);
    }
    return false;
}

QStringList ScreenTest::opened()
{
    QFile log(dir_.filePath("opened.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void ScreenTest::swatchTakesTheDialogsColour()
{
    // Color5, the lower curve's red swatch, lies at 3, 67 in the group box at 365, 214.
    const QPoint swatch(365 + 3 + 8, menuHeight_ + 214 + 67 + 8);
    QCOMPARE(pixelNow(swatch), QColor(255, 0, 0));
    const QPoint lowerCurve(20, menuHeight_ + 277);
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

void ScreenTest::aboutViewAndItsLink()
{
    const QPoint plotCorner(5, menuHeight_ + 5);
    QCOMPARE(pixelNow(plotCorner), QColor(0, 0, 0));
    clickAt(QPoint(92, menuHeight_ / 2)); // "О программе", beside "Файл"
    // The plot area gives way to the window's face.
    QTRY_VERIFY_WITH_TIMEOUT(pixelNow(plotCorner) != QColor(0, 0, 0), 10000);
    // Link_wuk at 176, 296: one click, one request for the address the program was built with.
    clickAt(QPoint(176 + 20, menuHeight_ + 296 + 9));
    const QStringList expected { QString::fromUtf8(ui::authorSite) };
    QTRY_COMPARE_WITH_TIMEOUT(opened(), expected, 10000);
    QTest::qWait(500);
    QCOMPARE(opened(), expected);
    // OK at 176, 336 brings the plot back.
    clickAt(QPoint(176 + 72, menuHeight_ + 336 + 12));
    QTRY_COMPARE_WITH_TIMEOUT(pixelNow(plotCorner), QColor(0, 0, 0), 10000);
    QCOMPARE(pixelNow(QPoint(20, menuHeight_ + 60)), QColor(0, 255, 0)); // the upper curve
}

void ScreenTest::exitFromTheMenuEndsWithStatusZero()
{
    clickAt(QPoint(15, menuHeight_ / 2)); // "Файл"
    QTest::qWait(500);
    clickAt(QPoint(25, menuHeight_ + 12)); // "Выход", the only item of its drop-down
    QVERIFY2(program_.waitForFinished(20000), "the program did not end");
    const QString said = QString::fromLocal8Bit(program_.readAllStandardError());
    QVERIFY2(program_.exitStatus() == QProcess::NormalExit, qPrintable("it crashed: " + said));
    QVERIFY2(program_.exitCode() == 0, qPrintable("it said: " + said));
}

void ScreenTest::nothingLeftInTheHome()
{
    QVERIFY(program_.state() == QProcess::NotRunning);
    QStringList left;
    QDirIterator it(dir_.filePath("home"), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        left << it.next();
    QCOMPARE(left, QStringList());
}

QTEST_GUILESS_MAIN(ScreenTest)
#include "tst_screen.moc"
