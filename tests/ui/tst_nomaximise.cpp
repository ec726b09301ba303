// NoMaximise: a window without a maximise button that is maximised all the same (as Qt's Wayland
// decoration and the compositor's shortcuts can do) goes back to its normal state; a window with
// the button, or one not watched, stays maximised.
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
    QTest::addColumn<Qt::WindowStates>("expected");

    const Qt::WindowStates maximised = Qt::WindowMaximized;
    QTest::newRow("no button: back to normal")
        << false << true << maximised << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("no button, minimised and maximised: stays minimised")
        << false << true << (Qt::WindowMaximized | Qt::WindowMinimized)
        << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("a maximise button: stays maximised") << true << true << maximised << maximised;
    QTest::newRow("not watched: stays maximised") << false << false << maximised << maximised;
    QTest::newRow("no button, full screen: left alone")
        << false << true << Qt::WindowStates(Qt::WindowFullScreen)
        << Qt::WindowStates(Qt::WindowFullScreen);
}

void TstNoMaximise::maximised()
{
    QFETCH(bool, maximiseButton);
    QFETCH(bool, watched);
    QFETCH(Qt::WindowStates, asked);
    QFETCH(Qt::WindowStates, expected);

    QWidget window;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (maximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    window.setWindowFlags(flags);
    window.resize(200, 100);
    new ui::NoMaximise(&window, watched);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(asked);
    // Twice through the event loop: the state change, then the way back.
    QTest::qWait(50);
    QTRY_COMPARE(window.windowState(), expected);
    QTest::qWait(100);
    QCOMPARE(window.windowState(), expected);
}

QTEST_MAIN(TstNoMaximise)
#include "tst_nomaximise.moc"
