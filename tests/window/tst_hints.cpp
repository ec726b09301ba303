// The status-bar hints: the hint of the control under the mouse pointer, or of its nearest parent
// with one, shown as the status bar's only text, rewritten only when it changes; Qt's own status
// tips and pop-up hints never show.
#include "ui/statushints.h"
#include "windowtest.h"

#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolTip>

using windowtest::control;
using windowtest::pointAt;

namespace {

// This hint belongs to NumP1, its two arrows and Label7 alike, so it serves both as an expected
// value in the table and as a known non-empty text from which a test can start.
const QString periodsHint = QStringLiteral("Число отображаемых периодов");

} // namespace

// The tests move the pointer over the window in m_form and read the outcome from the status bar;
// only hintOf() asks for a hint directly, on two plain widgets. After a pointer move the hint may
// need some event processing to appear, hence QTRY_COMPARE. A plain QCOMPARE is enough after
// sendEvent(), which returns only when the event has been handled.
class TstHints : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void hintOf_data();
    void hintOf();
    void hintUnderPointer_data();
    void hintUnderPointer();
    void rewrittenOnlyWhenItChanges();
    void pointerOutsideTheWindow();
    void qtStatusTipsAreKeptOut();
    void noPopUpHints();

private:
    // Reads the bar anew on each call, so QTRY_COMPARE(shown(), ...) sees the current text at
    // every retry.
    QString shown() const
    {
        return control<QStatusBar>(m_form.get(), "StatusBar1")->currentMessage();
    }
};

void TstHints::hintOf_data()
{
    QTest::addColumn<QString>("ownHint");
    QTest::addColumn<QString>("parentHint");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own hint") << "свой"
                              << "родителя"
                              << "свой";
    QTest::newRow("none of its own: the parent's") << ""
                                                   << "родителя"
                                                   << "родителя";
    QTest::newRow("none anywhere") << ""
                                   << ""
                                   << "";
    QTest::newRow("after the bar") << "кратко|подробно"
                                   << ""
                                   << "подробно";
    QTest::newRow("only after the first bar") << "a|b|c"
                                              << ""
                                              << "b|c";
    // A tip that ends in a bar still counts as the control's own: the part after the bar is empty,
    // and that empty text is expected rather than the parent's.
    QTest::newRow("bar at the end") << "кратко|"
                                    << "родителя"
                                    << "";
    QTest::newRow("bar in the parent's") << ""
                                         << "кратко|подробно"
                                         << "подробно";
}

void TstHints::hintOf()
{
    QFETCH(QString, ownHint);
    QFETCH(QString, parentHint);
    QFETCH(QString, expected);
    // The parent is declared first so that the child is destroyed first and leaves its parent's
    // list; in the other order the parent would delete a child that lives on the stack.
    QWidget parent;
    parent.setStatusTip(parentHint);
    QWidget child(&parent);
    child.setStatusTip(ownHint);
    QCOMPARE(ui::StatusHints::hintOf(&child), expected);
    // No widget at all, as when the pointer is over nothing of the program's, must give an empty
    // hint and not a crash.
    QCOMPARE(ui::StatusHints::hintOf(nullptr), QString());
}

void TstHints::hintUnderPointer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("part"); // a child of the control, or empty for the control
    QTest::addColumn<QPoint>("point"); // in the control (or part); (-1, -1) for its centre
    QTest::addColumn<QString>("expected");
    // Negative coordinates lie outside every control, so this value can't be confused with a real
    // place to point at.
    const QPoint centre(-1, -1);
    const QString none;
    const QString phase = QStringLiteral("Начальный угол");
    const QString axes = QStringLiteral("Цвет осевых линий");
    const QString curve = QStringLiteral("Цвет графика");

    QTest::newRow("NumP1") << "NumP1"
                           << "" << centre << periodsHint;
    QTest::newRow("NumP1 up arrow") << "NumP1"
                                    << "up" << centre << periodsHint;
    QTest::newRow("NumP1 down arrow") << "NumP1"
                                      << "down" << centre << periodsHint;
    QTest::newRow("Label7") << "Label7"
                            << "" << centre << periodsHint;
    QTest::newRow("Amplitud2") << "Amplitud2"
                               << "" << centre << QStringLiteral("Амплитуда колебания");
    QTest::newRow("Phase1") << "Phase1"
                            << "" << centre << phase;
    QTest::newRow("Label12") << "Label12"
                             << "" << centre << phase;
    QTest::newRow("Color2") << "Color2"
                            << "" << centre << axes;
    QTest::newRow("Label2") << "Label2"
                            << "" << centre << axes;
    QTest::newRow("Color5") << "Color5"
                            << "" << centre << curve;
    QTest::newRow("Label9") << "Label9"
                            << "" << centre << curve;
    QTest::newRow("Color3") << "Color3"
                            << "" << centre << curve;
    QTest::newRow("Label3") << "Label3"
                            << "" << centre << curve;
    QTest::newRow("Color1") << "Color1"
                            << "" << centre << QStringLiteral("Цвет фона");
    // From here on the rows expect an empty bar: neither the control nor a parent of it has a hint
    // to give.
    QTest::newRow("period1") << "period1"
                             << "" << centre << none;
    QTest::newRow("period1 up arrow") << "period1"
                                      << "up" << centre << none;
    QTest::newRow("Detail1") << "Detail1"
                             << "" << centre << none;
    QTest::newRow("Label4") << "Label4"
                            << "" << centre << none;
    QTest::newRow("Label6") << "Label6"
                            << "" << centre << none;
    QTest::newRow("plot area") << "Ekran"
                               << "" << centre << none;
    // The controls of GrBox1 start at y = 19 and its title is at the left, so (100, 8) hits the
    // box itself. In the next row the lowest swatch ends at y = 119, so y = 125 is below all
    // controls of GrBox3.
    QTest::newRow("bare GrBox1 beside its title") << "GrBox1"
                                                  << "" << QPoint(100, 8) << none;
    QTest::newRow("bare GrBox3 below its swatches") << "GrBox3"
                                                    << "" << QPoint(60, 125) << none;
    QTest::newRow("status bar") << "StatusBar1"
                                << "" << centre << none;
    QTest::newRow("menu bar beside its items") << "MainMenu1"
                                               << "" << QPoint(400, 9) << none;
}

void TstHints::hintUnderPointer()
{
    QFETCH(QString, name);
    QFETCH(QString, part);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    QWidget* target = control(m_form.get(), qPrintable(name));
    QVERIFY(target);
    if (!part.isEmpty())
        target = target->findChild<QWidget*>(part);
    // Repeated after the search for the part, because findChild() returns null when the control
    // has no child of that name.
    QVERIFY(target);
    // The centre is worked out here, where the real size is known: a control of 41 x 22 gives (20,
    // 10).
    if (point == QPoint(-1, -1))
        point = target->rect().center();
    // The point lies on the control itself or on one of its own parts, not on a neighbour.
    QWidget* under = QApplication::widgetAt(target->mapToGlobal(point));
    QVERIFY(under == target || target->isAncestorOf(under));

    // Start from a place with another hint, so that the expected one is a change.
    auto* start = control(m_form.get(), expected.isEmpty() ? "NumP1" : "Ekran");
    pointAt(start, start->rect().center());
    // Waiting for the starting text makes sure that the first move has been handled before the
    // second one is made.
    QTRY_COMPARE(shown(), expected.isEmpty() ? periodsHint : QString());
    pointAt(target, point);
    QTRY_COMPARE(shown(), expected);
}

void TstHints::rewrittenOnlyWhenItChanges()
{
    auto* status = control<QStatusBar>(m_form.get(), "StatusBar1");
    // The spy is attached before the first move, so the first hint is counted too.
    QSignalSpy written(status, &QStatusBar::messageChanged);
    auto* numP1 = control(m_form.get(), "NumP1");
    pointAt(numP1, numP1->rect().center());
    QTRY_COMPARE(shown(), periodsHint);
    // The label and the arrows carry the same hint: nothing is rewritten.
    for (const char* name : { "Label7", "NumP1" }) {
        auto* w = control(m_form.get(), name);
        pointAt(w, w->rect().center());
        // A second move inside the same control, one pixel on, must not write the hint again
        // either.
        pointAt(w, w->rect().center() + QPoint(1, 1));
    }
    auto* up = numP1->findChild<QWidget*>(QStringLiteral("up"));
    pointAt(up, up->rect().center());
    auto* amplitude = control(m_form.get(), "Amplitud1");
    pointAt(amplitude, amplitude->rect().center());
    QTRY_COMPARE(shown(), QStringLiteral("Амплитуда колебания"));
    // One message for the periods hint and one for the amplitude hint. Clearing the bar between
    // two controls would raise the count as well, so this also shows that it isn't blanked on the
    // way.
    QCOMPARE(written.size(), 2);
}

void TstHints::pointerOutsideTheWindow()
{
    auto* numP1 = control(m_form.get(), "NumP1");
    pointAt(numP1, numP1->rect().center());
    QTRY_COMPARE(shown(), periodsHint);
    // geometry() leaves out the window's frame, so the 50 pixels each way step over the frame as
    // well.
    QCursor::setPos(m_form->geometry().bottomRight() + QPoint(50, 50));
    QTRY_COMPARE(shown(), QString());
}

void TstHints::qtStatusTipsAreKeptOut()
{
    auto* label = control(m_form.get(), "Label7");
    // Unhandled, such an event travels up the parents to the main window, which would put its text
    // in the status bar.
    QStatusTipEvent tip(QStringLiteral("чужая подсказка"));
    QApplication::sendEvent(label, &tip);
    QCOMPARE(shown(), QString());
    // Qt sends such tips itself when the pointer enters a control with a status tip.
    pointAt(label, label->rect().center());
    QTRY_COMPARE(shown(), periodsHint);
    // The same event again, now with a hint showing: the foreign text must neither replace nor
    // clear it.
    QApplication::sendEvent(label, &tip);
    QCOMPARE(shown(), periodsHint);
}

void TstHints::noPopUpHints()
{
    // Even a control given a tooltip shows none: the program keeps pop-up hints off.
    auto* label = control(m_form.get(), "Label7");
    label->setToolTip(QStringLiteral("всплывающая подсказка"));
    const QPoint centre = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, centre, label->mapToGlobal(centre));
    QApplication::sendEvent(label, &help);
    // Gives a pop-up that was only scheduled by the event the chance to appear before the check.
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
}

ZELKS_WINDOW_TEST_MAIN(TstHints)
#include "tst_hints.moc"
