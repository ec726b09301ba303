// The end of the program: "Выход" and closing the window end the event loop with exit code 0;
// without a display, or with one that cannot be reached, the program says so in one line and ends
// with exit code 1 instead of starting.
#include "windowtest.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <functional>

using windowtest::control;

Q_DECLARE_METATYPE(std::function<void(TForm1&)>)

class TestExit : public QObject {
    Q_OBJECT

private slots:
    void ending_data();
    void ending();
    void withoutDisplay_data();
    void withoutDisplay();
};

void TestExit::ending_data()
{
    using Ending = std::function<void(TForm1&)>;
    QTest::addColumn<Ending>("end");
    QTest::newRow("Файл, Выход with the mouse") << Ending([](TForm1& form) {
        auto* bar = control<QMenuBar>(&form, "MainMenu1");
        auto* file = control<QMenu>(&form, "N1");
        QTest::mouseClick(
            bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        QTest::mouseClick(
            file, Qt::LeftButton, {}, file->actionGeometry(control<QAction>(&form, "N3")).center());
    });
    // What the close button, the system menu and Alt+F4 ask of the window.
    QTest::newRow("closing the window")
        << Ending([](TForm1& form) { form.windowHandle()->close(); });
}

void TestExit::ending()
{
    using Ending = std::function<void(TForm1&)>;
    QFETCH(Ending, end);
    auto form = windowtest::startWindow();
    QTimer::singleShot(0, form.get(), [&] { end(*form); });
    // Only a safety net against a window that does not close; the result would be 99.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form->isVisible());
}

// A display number nothing uses: no socket file, no lock file and no abstract socket of an X
// server. Starts at 59, which is kept free for this, but takes no number on trust.
QString freeDisplay()
{
    QFile unixSockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening = unixSockets.open(QIODevice::ReadOnly) ? unixSockets.readAll() : "";
    for (int n = 59; n < 1000; ++n) {
        const QString number = QString::number(n);
        if (!QFile::exists("/tmp/.X11-unix/X" + number)
            && !QFile::exists("/tmp/.X" + number + "-lock")
            && !listening.contains(("@/tmp/.X11-unix/X" + number + "\n").toLatin1()))
            return ":" + number;
    }
    return {};
}

using Environment = QList<QPair<QString, QString>>; // an empty value removes the variable

void TestExit::withoutDisplay_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QString>("said"); // a part of the one line

    const QString dead = freeDisplay();
    QVERIFY(!dead.isEmpty());
    QTest::newRow("no display named") << Environment {} << "нет дисплея";
    QTest::newRow("an X display with nothing there")
        << Environment { { "DISPLAY", dead } } << "DISPLAY=" + dead;
    QTest::newRow("a malformed X display name")
        << Environment { { "DISPLAY", "::::" } } << "DISPLAY=::::";
    QTest::newRow("a Wayland display with nothing there")
        << Environment { { "WAYLAND_DISPLAY", "zelks-no-such-wayland-display" } }
        << "WAYLAND_DISPLAY=zelks-no-such-wayland-display";
    QTest::newRow("an unknown Qt platform")
        << Environment { { "QT_QPA_PLATFORM", "bogus" } } << "QT_QPA_PLATFORM=bogus";
    QTest::newRow("the X platform chosen, nothing there")
        << Environment { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", dead } } << "DISPLAY=" + dead;
    QTest::newRow("the Wayland platform chosen, nothing there")
        << Environment { { "QT_QPA_PLATFORM", "wayland" }, { "WAYLAND_DISPLAY", "zelks-none" } }
        << "QT_QPA_PLATFORM=wayland";
    QTest::newRow("a newline in the display name")
        << Environment { { "DISPLAY", dead + "\nmore" } } << "DISPLAY=" + dead + "\\x0Amore";
}

void TestExit::withoutDisplay()
{
    QFETCH(Environment, environment);
    QFETCH(QString, said);
    QProcess zelks;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        variables.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    zelks.setProcessEnvironment(variables);
    zelks.start(QStringLiteral(ZELKS_EXECUTABLE), {});
    QVERIFY(zelks.waitForFinished(30000));
    QCOMPARE(zelks.exitStatus(), QProcess::NormalExit);
    QCOMPARE(zelks.exitCode(), 1);
    const QString line = QString::fromUtf8(zelks.readAllStandardError());
    QVERIFY2(line.startsWith(QStringLiteral("zelks: ")), qPrintable(line));
    QCOMPARE(line.count(u'\n'), 1);
    QVERIFY(line.endsWith(u'\n'));
    QVERIFY2(line.contains(said), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral("zelks-render")));
    QVERIFY(zelks.readAllStandardOutput().isEmpty());
}

ZELKS_WINDOW_TEST_MAIN(TestExit)
#include "tst_exit.moc"
