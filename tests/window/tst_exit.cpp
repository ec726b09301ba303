// The end of the program: "Выход" and closing the window end the event loop with exit code 0;
// without a display, with one that cannot be reached, or without the Qt platform asked for, the
// program says so in one line and ends with exit code 1 instead of starting. A start that succeeds
// passes Qt's messages of the start on as Qt gave them. The rows hold with and without Qt's
// Wayland plugin installed.
#include "app/platformorder.h"
#include "support/xserver.h"
#include "windowtest.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <vector>

using windowtest::control;

Q_DECLARE_METATYPE(std::function<void(TForm1&)>)

class TstExit : public QObject {
    Q_OBJECT

private slots:
    void ending_data();
    void ending();
    void withoutDisplay_data();
    void withoutDisplay();
    void startMessagesAsQtGaveThem_data();
    void startMessagesAsQtGaveThem();

private:
    QTemporaryDir m_dir;
};

void TstExit::ending_data()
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

void TstExit::ending()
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

// A display number no X server holds. From 59, which is kept free for this, but no number is
// taken on trust.
QString freeDisplay()
{
    const std::vector<int> free = testx::freeDisplayNumbers(59, 999);
    return free.empty() ? QString() : QStringLiteral(":%1").arg(free.front());
}

using Environment = QList<QPair<QString, QString>>;

// The program with the display variables of the environment replaced by those given.
void startProgram(QProcess& zelks, const Environment& environment, const QStringList& arguments)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
             "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE", "QT_MESSAGE_PATTERN" })
        variables.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    zelks.setProcessEnvironment(variables);
    zelks.start(QStringLiteral(ZELKS_EXECUTABLE), arguments);
}

void TstExit::withoutDisplay_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("cause"); // what the line blames, after "zelks: "
    QTest::addColumn<QString>("said"); // another part of the one line

    QVERIFY(m_dir.isValid());
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString dead = freeDisplay();
    QVERIFY(!dead.isEmpty());
    const QString display = QStringLiteral("дисплей недоступен");
    // Whether Qt's Wayland plugin is installed changes what Qt says of a Wayland row.
    const QString wayland = app::waylandPluginInstalled()
        ? display
        : QStringLiteral("не найден модуль Qt для платформы «wayland»");

    QTest::newRow("no display named") << Environment {} << QStringList {} << "нет дисплея"
                                      << "zelks-render";
    QTest::newRow("an X display with nothing there")
        << Environment { { "DISPLAY", dead } } << QStringList {} << display << "DISPLAY=" + dead;
    QTest::newRow("a malformed X display name")
        << Environment { { "DISPLAY", "::::" } } << QStringList {} << display << "DISPLAY=::::";
    QTest::newRow("a Wayland display with nothing there, no runtime folder")
        << Environment { { "WAYLAND_DISPLAY", "zelks-no-such-wayland-display" } } << QStringList {}
        << display << "WAYLAND_DISPLAY=zelks-no-such-wayland-display";
    QTest::newRow("a Wayland display with nothing there in the runtime folder")
        << Environment { { "WAYLAND_DISPLAY", "zelks-none" }, { "XDG_RUNTIME_DIR", runtime } }
        << QStringList {} << display << "XDG_RUNTIME_DIR=" + runtime;
    QTest::newRow("Wayland without a runtime folder, then X with nothing there")
        << Environment { { "WAYLAND_DISPLAY", "zelks-none" }, { "DISPLAY", dead } }
        << QStringList {} << display << "XDG_RUNTIME_DIR не задан";
    QTest::newRow("an unknown Qt platform")
        << Environment { { "QT_QPA_PLATFORM", "bogus" } } << QStringList {}
        << "не найден модуль Qt для платформы «bogus»"
        << "QT_QPA_PLATFORM=bogus";
    QTest::newRow("an unknown Qt platform, an X display named")
        << Environment { { "QT_QPA_PLATFORM", "bogus" }, { "DISPLAY", dead } } << QStringList {}
        << "не найден модуль Qt для платформы «bogus»"
        << "DISPLAY=" + dead;
    QTest::newRow("two unknown Qt platforms")
        << Environment { { "QT_QPA_PLATFORM", "bogus;other" } } << QStringList {}
        << "не найден модуль Qt для платформы «bogus», «other»"
        << "QT_QPA_PLATFORM=bogus;other";
    QTest::newRow("an unknown Qt platform, then X with nothing there")
        << Environment { { "QT_QPA_PLATFORM", "bogus;xcb" }, { "DISPLAY", dead } } << QStringList {}
        << display << "DISPLAY=" + dead;
    QTest::newRow("the X platform chosen, nothing there")
        << Environment { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", dead } } << QStringList {}
        << display << "DISPLAY=" + dead;
    QTest::newRow("the Wayland platform chosen, nothing there")
        << Environment { { "QT_QPA_PLATFORM", "wayland" }, { "WAYLAND_DISPLAY", "zelks-none" } }
        << QStringList {} << wayland << "QT_QPA_PLATFORM=wayland";
    QTest::newRow("the Wayland platform on the command line, nothing there")
        << Environment { { "WAYLAND_DISPLAY", "zelks-none" } }
        << QStringList { "-platform", "wayland" } << wayland << "-platform wayland";
    QTest::newRow("linuxfb without a framebuffer")
        << Environment {}
        << QStringList { "-platform",
               "linuxfb:fb=" + m_dir.filePath(QStringLiteral("fb0")) + ":nographicsmodeswitch" }
        << display << "-platform linuxfb:fb=";
    // Its screens take Vulkan surfaces only: no window of widgets.
    QTest::newRow("vkkhrdisplay, which makes no window")
        << Environment { { "QT_QPA_PLATFORM", "vkkhrdisplay" } } << QStringList {} << display
        << "QT_QPA_PLATFORM=vkkhrdisplay";
    QTest::newRow("a newline in the display name")
        << Environment { { "DISPLAY", dead + "\nmore" } } << QStringList {} << display
        << "DISPLAY=" + dead + "\\nmore";
}

void TstExit::withoutDisplay()
{
    QFETCH(Environment, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, cause);
    QFETCH(QString, said);
    QProcess zelks;
    startProgram(zelks, environment, arguments);
    QVERIFY(zelks.waitForFinished(30000));
    const QString line = QString::fromUtf8(zelks.readAllStandardError());
    QVERIFY2(zelks.exitStatus() == QProcess::NormalExit, qPrintable(line));
    QCOMPARE(zelks.exitCode(), 1);
    QVERIFY2(line.startsWith("zelks: " + cause), qPrintable(line));
    QCOMPARE(line.count(u'\n'), 1);
    QVERIFY(line.endsWith(u'\n'));
    QVERIFY2(line.contains(said), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral("zelks-render")));
    QVERIFY(zelks.readAllStandardOutput().isEmpty());
}

void TstExit::startMessagesAsQtGaveThem_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // the start of a line of standard error

    const Environment offscreenAfterWayland { { "QT_QPA_PLATFORM", "wayland;offscreen" },
        { "WAYLAND_DISPLAY", m_dir.filePath(QStringLiteral("no-such-wayland-display")) } };
    // Qt's errno messages come without a category, which the default pattern leaves out.
    if (app::waylandPluginInstalled())
        QTest::newRow("a message without a category")
            << offscreenAfterWayland << QStringList {}
            << "Failed to create wl_display (No such file or directory)\n";
    QTest::newRow("the category in the message pattern")
        << Environment { { "QT_QPA_PLATFORM", "bogus;offscreen" },
               { "QT_MESSAGE_PATTERN", "[%{category}] %{message}" } }
        << QStringList {} << "[qt.qpa.plugin] Could not find the Qt platform plugin \"bogus\"";
    QTest::newRow("the default category in the message pattern")
        << Environment { { "QT_QPA_PLATFORM", "offscreen" },
               { "QT_MESSAGE_PATTERN", "[%{category}] %{message}" } }
        << QStringList { "-style", "zelks-none" }
        << "[default] QApplication: invalid style override 'zelks-none' passed";
}

void TstExit::startMessagesAsQtGaveThem()
{
    QFETCH(Environment, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QProcess zelks;
    startProgram(zelks, environment, arguments);
    QVERIFY(zelks.waitForStarted());
    // The window stays open: what the start said is read, then the program is ended.
    QString said;
    for (int waited = 0; waited < 30000; waited += 100) {
        zelks.waitForReadyRead(100);
        said += QString::fromUtf8(zelks.readAllStandardError());
        if (said.startsWith(line) || said.contains(u'\n' + line))
            break;
    }
    zelks.kill();
    zelks.waitForFinished();
    QVERIFY2(said.startsWith(line) || said.contains(u'\n' + line), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("\n: ")) && !said.startsWith(QStringLiteral(": ")),
        qPrintable(said));
}

ZELKS_WINDOW_TEST_MAIN(TstExit)
#include "tst_exit.moc"
