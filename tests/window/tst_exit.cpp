// The end of the program: "Выход" and closing the window end the event loop with exit code 0;
// without a display the program says so in one line instead of starting.
#include "windowtest.h"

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

void TestExit::withoutDisplay()
{
    QProcess zelks;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    zelks.setProcessEnvironment(environment);
    zelks.start(QStringLiteral(ZELKS_EXECUTABLE), {});
    QVERIFY(zelks.waitForFinished(30000));
    QCOMPARE(zelks.exitStatus(), QProcess::NormalExit);
    QVERIFY(zelks.exitCode() != 0);
    const QString said = QString::fromUtf8(zelks.readAllStandardError());
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY(said.endsWith(u'\n'));
    QVERIFY(said.contains(QStringLiteral("zelks-render")));
    QVERIFY(zelks.readAllStandardOutput().isEmpty());
}

ZELKS_WINDOW_TEST_MAIN(TestExit)
#include "tst_exit.moc"
