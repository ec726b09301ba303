// The keyboard focus across the switch between the plot view and the about view, by every way in
// and out: the menu by the mouse or by Alt, Right and Return, OK by a click, Space, Return or the
// keypad's Enter. A hidden control never keeps the focus or takes a key; the first Tab after a
// switch goes to the first tab stop of the view shown; Return clicks OK only when OK has the
// focus. The menu bar shows the item selected in keyboard mode, and Escape leaves the focus where
// it was. The inputs take no drops, while paste and cut work as before.
#include "ui/tcombobox.h"
#include "ui/tmemo.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>
#include <memory>
#include <vector>

using namespace windowtest;

using Change = std::function<void(plot::PlotParams&)>;
Q_DECLARE_METATYPE(Change)

namespace {

const QStringList controlNames { "NumP1", "Amplitud1", "Phase1", "NumP2", "Amplitud2", "period1",
    "Detail1", "Button1", "Memo1", "MainMenu1" };

// The control that holds the keyboard focus, by name ("" for none: the window itself holds it).
QString focusedControl(const QWidget* form)
{
    for (const QWidget* w = QApplication::focusWidget(); w && w != form; w = w->parentWidget())
        if (controlNames.contains(w->objectName()))
            return w->objectName();
    return {};
}

} // namespace

class TstFocus : public WindowTest {
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void menuBarShowsTheSelectedItem_data();
    void menuBarShowsTheSelectedItem();

private:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void take(QChar step);
    QImage menuBarShown();
};

// A key sent to wherever the focus is, as the keys of a row are.
void TstFocus::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    perform(m_form.get(), sendKeyToFocus(key, modifiers));
}

// One step of a route: 'm' "О программе" clicked on the menu bar, the pointer then moved down
// into the window; 'k' the same by the keyboard
// (Alt, Right, Return); 'x' Alt, then Escape; 'c' OK clicked; 't' Tab; 's' Space; 'r' Return; 'e'
// the keypad's Enter.
void TstFocus::take(QChar step)
{
    auto* bar = control<QMenuBar>(m_form.get(), "MainMenu1");
    switch (step.toLatin1()) {
    case 'm': {
        const QPoint about = bar->actionGeometry(control<QAction>(m_form.get(), "N2")).center();
        QTest::mouseMove(bar, about);
        QTest::mouseClick(bar, Qt::LeftButton, {}, about);
        // Off the bar again: an item under the pointer is the one Alt would select.
        QTest::mouseMove(control(m_form.get(), "centralwidget"), { 240, 200 });
        break;
    }
    case 'k':
        press(Qt::Key_Alt);
        press(Qt::Key_Right);
        press(Qt::Key_Return);
        break;
    case 'x':
        press(Qt::Key_Alt);
        press(Qt::Key_Escape);
        break;
    case 'c':
        QTest::mouseClick(control(m_form.get(), "Button1"), Qt::LeftButton);
        break;
    case 't':
        press(Qt::Key_Tab);
        break;
    case 's':
        press(Qt::Key_Space);
        break;
    case 'r':
        press(Qt::Key_Return);
        break;
    case 'e':
        press(Qt::Key_Enter, Qt::KeypadModifier);
        break;
    default:
        QFAIL(qPrintable(QStringLiteral("no step ") + step));
    }
}

void TstFocus::routes_data()
{
    QTest::addColumn<Actions>("before"); // what the user did in the plot view first
    QTest::addColumn<QString>("route"); // steps, see take()
    QTest::addColumn<Actions>("keys"); // sent afterwards, each to wherever the focus is
    QTest::addColumn<bool>("aboutShown");
    QTest::addColumn<QString>("focused"); // "": no control
    QTest::addColumn<Change>("change"); // of the start-up parameter set
    QTest::addColumn<QString>("typedIntoText"); // at the start of the about text
    QTest::addColumn<int>("changes"); // change events of the inputs, from the start

    const Change none = [](plot::PlotParams&) {};
    const auto row = [](const char* name, const Actions& before, const char* route,
                         const Actions& keys, bool about, const char* focused, const Change& change,
                         const char* typed, int changes) {
        QTest::newRow(name) << before << QString::fromLatin1(route) << keys << about
                            << QString::fromLatin1(focused) << change << QString::fromUtf8(typed)
                            << changes;
    };
    const auto key = [](Qt::Key pressed) { return sendKeyToFocus(pressed); };
    const auto ctrl = [](Qt::Key pressed) { return sendKeyToFocus(pressed, Qt::ControlModifier); };
    const auto typed = [](const char* text) { return sendTextToFocus(QLatin1String(text)); };
    const Actions nothing;
    const Actions digits { typed("123") };

    // Into the about view: no hidden input keeps the focus or takes a key.
    row("keys in from NumP1, then Down three times: NumP1 unchanged", {}, "k",
        Actions { key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down) }, true, "", none, "", 0);
    row("keys in from Amplitud2, then a digit: into no input", { click("Amplitud2") }, "k",
        Actions { typed("5") }, true, "", none, "", 0);
    row("keys in from the phase box, then Down: the phase unchanged", { click("Phase1") }, "k",
        Actions { key(Qt::Key_Down) }, true, "", none, "", 0);
    row(
        "keys in with 0 typed into Amplitud2: brought to 1 on the switch",
        { type("Amplitud2", "0") }, "k", nothing, true, "",
        [](plot::PlotParams& p) { p.Amplitud2 = 1; }, "", 2);
    row(
        "mouse in with 0 typed into Amplitud2: brought to 1 on the switch",
        { type("Amplitud2", "0") }, "m", nothing, true, "",
        [](plot::PlotParams& p) { p.Amplitud2 = 1; }, "", 2);
    row("mouse in from Detail1: no control has the focus", { click("Detail1") }, "m", nothing, true,
        "", none, "", 0);
    row("mouse in, then Return: OK is no default button", {}, "m", Actions { key(Qt::Key_Return) },
        true, "", none, "", 0);

    // The first Tab goes to OK, the next to the about text.
    row("mouse in, Tab, Space: OK pressed", {}, "m",
        Actions { key(Qt::Key_Tab), key(Qt::Key_Space) }, false, "", none, "", 0);
    row("keys in, Tab: OK", {}, "k", Actions { key(Qt::Key_Tab) }, true, "Button1", none, "", 0);
    row("mouse in, Tab twice, typing: into the about text", {}, "m",
        Actions { key(Qt::Key_Tab), key(Qt::Key_Tab), typed("x") }, true, "Memo1", none, "x", 0);
    row("mouse in, Tab twice, Return: a new line in the about text", {}, "m",
        Actions { key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Return) }, true, "Memo1", none,
        "\n", 0);

    // Out again: OK and the about text give up the focus, and no key reaches them.
    row("OK clicked, then 123: into no control", {}, "mc", digits, false, "", none, "", 0);
    row("OK by Tab and Space, then 123: into no control", {}, "mts", digits, false, "", none, "",
        0);
    row("OK by Tab and Return, then 123: into no control", {}, "mtr", digits, false, "", none, "",
        0);
    row("OK by Tab and the keypad's Enter, then 123", {}, "mte", digits, false, "", none, "", 0);
    row("keys out from OK, then 123: into no control", {}, "mtk", digits, false, "", none, "", 0);
    row("keys out from the about text, then 123", {}, "mttk", digits, false, "", none, "", 0);
    row("mouse out from the about text, then 123", {}, "mttm", digits, false, "", none, "", 0);
    row("keys in and out, then Down: no input steps", {}, "kk", Actions { key(Qt::Key_Down) },
        false, "", none, "", 0);
    row("keys in and out, Tab: NumP1", { click("Amplitud2") }, "kk", Actions { key(Qt::Key_Tab) },
        false, "NumP1", none, "", 0);
    row("OK clicked, Tab: NumP1", { click("Detail1") }, "mc", Actions { key(Qt::Key_Tab) }, false,
        "NumP1", none, "", 0);

    // The menu bar's keyboard mode left by Escape: the focus is where it was.
    row(
        "Alt, Escape, Down: NumP1 steps", {}, "x", Actions { key(Qt::Key_Down) }, false, "NumP1",
        [](plot::PlotParams& p) { p.NumP1 = 3; }, "", 1);
    row(
        "Alt, Escape with 0 typed into Amplitud2: still 0", { type("Amplitud2", "0") }, "x",
        nothing, false, "Amplitud2", [](plot::PlotParams& p) { p.Amplitud2 = 0; }, "", 1);
    row("Alt, Escape on OK, Space: OK pressed", {}, "mtx", Actions { key(Qt::Key_Space) }, false,
        "", none, "", 0);

    // No drops into the inputs; paste and cut as before.
    row("-95 dropped onto Detail1: refused", { click("Amplitud2"), drop("Detail1", "-95") }, "mm",
        nothing, false, "", none, "", 0);
    row("- dropped onto NumP1: refused", { drop("NumP1", "-") }, "", nothing, false, "NumP1", none,
        "", 0);
    row("180 dropped onto the phase box: refused", { drop("Phase1", "180") }, "", nothing, false,
        "NumP1", none, "", 0);
    row(
        "-95 pasted into Detail1: taken, and brought to 1 on the switch",
        { paste("Detail1", "-95") }, "m", nothing, true, "",
        [](plot::PlotParams& p) { p.Detail1 = 1; }, "", 2);
    row(
        "Detail1 cut empty: reads as its minimum", { click("Detail1") }, "",
        Actions { ctrl(Qt::Key_A), ctrl(Qt::Key_X) }, false, "Detail1",
        [](plot::PlotParams& p) { p.Detail1 = 1; }, "", 1);
}

void TstFocus::routes()
{
    QFETCH(Actions, before);
    QFETCH(QString, route);
    QFETCH(Actions, keys);
    QFETCH(bool, aboutShown);
    QFETCH(QString, focused);
    QFETCH(Change, change);
    QFETCH(QString, typedIntoText);
    QFETCH(int, changes);

    auto* memo = control<ui::TMemo>(m_form.get(), "Memo1");
    const QString stored = memo->toPlainText();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (auto* spin : m_form->findChildren<ui::TSpinEdit*>())
        spies.push_back(std::make_unique<QSignalSpy>(spin, &ui::TSpinEdit::Change));
    spies.push_back(std::make_unique<QSignalSpy>(
        control<ui::TComboBox>(m_form.get(), "Phase1"), &ui::TComboBox::Change));

    perform(m_form.get(), before);
    for (const QChar step : route) {
        take(step);
        if (QTest::currentTestFailed())
            return;
    }
    perform(m_form.get(), keys);

    QCOMPARE(!control(m_form.get(), "Ekran")->isHidden(), !aboutShown);
    QCOMPARE(control(m_form.get(), "Memo1")->isVisible(), aboutShown);
    QCOMPARE(focusedControl(m_form.get()), focused);
    if (QWidget* focus = QApplication::focusWidget())
        QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
    plot::PlotParams expected;
    change(expected);
    // The last picture drawn, shown or not, is of the values the row expects.
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QCOMPARE(ekran->picture(), referencePicture(expected, ekran->size()));
    QCOMPARE(memo->toPlainText(), typedIntoText + stored);
    int fired = 0;
    for (const auto& spy : spies)
        fired += static_cast<int>(spy->size());
    QCOMPARE(fired, changes);
    const auto* ok = control<QPushButton>(m_form.get(), "Button1");
    QVERIFY(!ok->isDefault());
}

// The menu bar as the screen shows it.
QImage TstFocus::menuBarShown()
{
    QCoreApplication::processEvents();
    return onScreen(control(m_form.get(), "MainMenu1"));
}

void TstFocus::menuBarShowsTheSelectedItem_data()
{
    QTest::addColumn<QString>("route"); // to where the test starts, see take()
    QTest::addColumn<QString>("focused");
    QTest::newRow("from NumP1") << ""
                                << "NumP1";
    QTest::newRow("from no control, in the about view") << "m"
                                                        << "";
    QTest::newRow("from OK") << "mt"
                             << "Button1";
}

void TstFocus::menuBarShowsTheSelectedItem()
{
    QFETCH(QString, route);
    QFETCH(QString, focused);
    for (const QChar step : route)
        take(step);
    QCOMPARE(focusedControl(m_form.get()), focused);
    auto* bar = control<QMenuBar>(m_form.get(), "MainMenu1");
    const QRect file = bar->actionGeometry(control<QMenu>(m_form.get(), "N1")->menuAction());
    const QRect about = bar->actionGeometry(control<QAction>(m_form.get(), "N2"));
    const QImage idle = menuBarShown();

    press(Qt::Key_Alt);
    QVERIFY(bar->hasFocus());
    const QImage first = menuBarShown();
    QVERIFY2(first.copy(file) != idle.copy(file), "Файл is not marked");
    QCOMPARE(first.copy(about), idle.copy(about));

    press(Qt::Key_Right);
    const QImage second = menuBarShown();
    QCOMPARE(second.copy(file), idle.copy(file));
    QVERIFY2(second.copy(about) != idle.copy(about), "О программе is not marked");
    // Marked as an open drop-down is, in the style's highlight colour.
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    QCOMPARE(second.pixelColor(about.center().x(), about.top() + 3), highlight);

    press(Qt::Key_Escape);
    QVERIFY(!bar->hasFocus());
    QCOMPARE(menuBarShown(), idle);
    QCOMPARE(focusedControl(m_form.get()), focused);
}

ZELKS_WINDOW_TEST_MAIN(TstFocus)
#include "tst_focus.moc"
