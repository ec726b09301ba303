// NoMaximise: a window without a maximise button that is maximised all the same once it is on
// the screen (as openbox's button and window menu, Qt's Wayland decoration and the compositor's
// shortcuts can do) goes back to its normal state; a window with the button, one not watched, and
// one maximised before it was first shown (a start in the maximised state) stay maximised.
#include "ui/nomaximise.h"

#include <QTest>
#include <QWidget>

class TstNoMaximise : public QObject {
    Q_OBJECT

private slots:
    void maximised_data();
    void maximised();
};

void TstNoMaximise::maximised_data()
{
    QTest::addColumn<bool>("maximiseButton");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<Qt::WindowStates>("asked");
    QTest::addColumn<bool>("beforeShown"); // asked for before the window is first shown
    QTest::addColumn<Qt::WindowStates>("expected");

    const Qt::WindowStates maximised = Qt::WindowMaximized;
    QTest::newRow("no button: back to normal")
        << false << true << maximised << false << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("no button, minimised and maximised: stays minimised")
        << false << true << (Qt::WindowMaximized | Qt::WindowMinimized) << false
        << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("a maximise button: stays maximised")
        << true << true << maximised << false << maximised;
    QTest::newRow("not watched: stays maximised")
        << false << false << maximised << false << maximised;
    QTest::newRow("no button, full screen: left alone")
        << false << true << Qt::WindowStates(Qt::WindowFullScreen) << false
        << Qt::WindowStates(Qt::WindowFullScreen);
    QTest::newRow("no button, started maximised: stays maximised")
        << false << true << maximised << true << maximised;
}

void TstNoMaximise::maximised()
{
    QFETCH(bool, maximiseButton);
    QFETCH(bool, watched);
    QFETCH(Qt::WindowStates, asked);
    QFETCH(bool, beforeShown);
    QFETCH(Qt::WindowStates, expected);

    QWidget window;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (maximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    window.setWindowFlags(flags);
    window.resize(200, 100);
    if (watched)
        new ui::NoMaximise(&window);
    if (beforeShown)
        window.setWindowState(asked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!beforeShown)
        window.setWindowState(asked);
    // Twice through the event loop: the state change, then the way back.
    QTest::qWait(50);
    QTRY_COMPARE(window.windowState(), expected);
    QTest::qWait(100);
    QCOMPARE(window.windowState(), expected);
}

QTEST_MAIN(TstNoMaximise)
#include "tst_nomaximise.moc"
