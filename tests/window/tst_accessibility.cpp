// The window as a screen reader sees it through QAccessible: every input a spin box or combo box
// named by its label (and its group where two labels are alike), described by its hint, with its
// value and range; a value set through the interface acts as setting the box does; the arrows,
// the swatches and the link are named and can be pressed; the plot area is a graphic that says
// what it shows after every drawing; the controls of the hidden view report themselves invisible.
#include "plot/description.h"
#include "ui/accessibility.h"
#include "ui/authorsite.h"
#include "ui/tcombobox.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <limits>

using windowtest::control;

namespace {

// The interface belongs to QAccessible, which keeps one per object, so the tests hold plain
// pointers and delete none. The lookup is by QObject, so a named child that is not a widget can be
// asked for too.
QAccessibleInterface* interfaceOf(const QObject* form, const char* name)
{
    return QAccessible::queryAccessibleInterface(control<QObject>(form, name));
}

// Every interface below root, depth first.
QList<QAccessibleInterface*> descendants(QAccessibleInterface* root)
{
    // A parent is added before its children, and an index without an interface is skipped along
    // with what would be below it.
    QList<QAccessibleInterface*> found;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            found << child;
            found << descendants(child);
        }
    }
    return found;
}

// Looks one level down and returns the first match, or null if no child has the name.
// hiddenOrBlockedTakesNothing() relies on the null to find out what kind of action a row names.
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (QAccessibleInterface* child = parent->child(i);
            child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

QStringList labelsOf(QAccessibleInterface* iface)
{
    QStringList labels;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    return labels;
}

} // namespace

// The tests act through QAccessible on m_form, the running window of the base class, and check the
// effect on the controls themselves, on the picture and on the descriptions. Some interface
// actions take effect at once and others through the event loop, so the latter are checked with
// QTRY macros or after a wait.
class TstAccessibility : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void inputs_data();
    void inputs();
    void fieldsCarryTheirBoxsName_data();
    void fieldsCarryTheirBoxsName();
    void settingAValueActsAsTheBoxsSetting_data();
    void settingAValueActsAsTheBoxsSetting();
    void phaseEntries_data();
    void phaseEntries();
    void arrows_data();
    void arrows();
    void swatches_data();
    void swatches();
    void pressingASwatchOpensTheDialog_data();
    void pressingASwatchOpensTheDialog();
    void plotAreaSaysWhatItShows_data();
    void plotAreaSaysWhatItShows();
    void namesAreUnique();
    void aboutView();
    void linkPressOpensTheAddress();
    void hiddenOrBlockedTakesNothing_data();
    void hiddenOrBlockedTakesNothing();
    void hiddenViewIsInvisible_data();
    void hiddenViewIsInvisible();
};

void TstAccessibility::inputs_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("minimum"); // of a spin box; -1 for the phase box
    QTest::addColumn<int>("maximum");

    const auto spin = QAccessible::SpinBox;
    const QString periods = "Число отображаемых периодов";
    const QString amplitude = "Амплитуда колебания";
    // The names show when a group is added: "Число пер." and "Амплитуда" each label two boxes and
    // get "График1: " or "График2: " in front, while "Масштаб" below labels one and stands alone.
    // The last two numbers are the range, 1 to 20 here.
    QTest::newRow("NumP1") << "NumP1" << spin << "График1: Число пер." << periods << "Число пер."
                           << "4" << 1 << 20;
    QTest::newRow("Amplitud1") << "Amplitud1" << spin << "График1: Амплитуда" << amplitude
                               << "Амплитуда"
                               << "30" << 1 << 30;
    QTest::newRow("NumP2") << "NumP2" << spin << "График2: Число пер." << periods << "Число пер."
                           << "8" << 0 << 20;
    QTest::newRow("Amplitud2") << "Amplitud2" << spin << "График2: Амплитуда" << amplitude
                               << "Амплитуда"
                               << "8" << 1 << 30;
    QTest::newRow("period1") << "period1" << spin << "Масштаб"
                             << "Масштаб, пикселей на радиан"
                             << "Масштаб"
                             << "13" << 1 << 50;
    QTest::newRow("Detail1") << "Detail1" << spin << "Деталировка"
                             << "Деталировка, отсчётов на радиан"
                             << "Деталировка"
                             << "5" << 1 << 100;
    QTest::newRow("Phase1") << "Phase1" << QAccessible::ComboBox << "Фаза"
                            << "Начальный угол"
                            << "Фаза"
                            << "90" << -1 << -1;
}

void TstAccessibility::inputs()
{
    QFETCH(QString, box);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    QAccessibleInterface* iface = interfaceOf(m_form.get(), qPrintable(box));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(iface->text(QAccessible::Value), value);
    // Qt counts the group box as a label of its controls too.
    QVERIFY2(labelsOf(iface).contains(label), qPrintable(labelsOf(iface).join(", ")));
    QVERIFY(!iface->state().invisible);
    QVERIFY(iface->state().focusable);

    QAccessibleValueInterface* values = iface->valueInterface();
    // A negative minimum marks the phase box. It must offer no value interface, and the numeric
    // checks below are left out for it, as they would dereference null.
    if (minimum < 0) {
        QVERIFY(!values);
        return;
    }
    QVERIFY(values);
    QCOMPARE(values->currentValue().toInt(), value.toInt());
    QCOMPARE(values->minimumValue().toInt(), minimum);
    QCOMPARE(values->maximumValue().toInt(), maximum);
    QCOMPARE(values->minimumStepSize().toInt(), 1);
}

void TstAccessibility::fieldsCarryTheirBoxsName_data()
{
    QTest::addColumn<QString>("box");
    for (const char* box :
        { "NumP1", "Amplitud1", "NumP2", "Amplitud2", "period1", "Detail1", "Phase1" })
        QTest::newRow(box) << box;
}

// A screen reader announces the object that has the focus, which is the field inside the box, so a
// name on the box alone would not be heard.
void TstAccessibility::fieldsCarryTheirBoxsName()
{
    QFETCH(QString, box);
    QAccessibleInterface* iface = interfaceOf(m_form.get(), qPrintable(box));
    QAccessibleInterface* field = nullptr;
    // The search ends at the first child in the role of editable text; the arrows of a spin box
    // and the list of the phase box have other roles and are passed over.
    for (int i = 0; i < iface->childCount() && !field; ++i)
        if (iface->child(i)->role() == QAccessible::EditableText)
            field = iface->child(i);
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), iface->text(QAccessible::Name));
    QCOMPARE(field->text(QAccessible::Description), iface->text(QAccessible::Description));
    // The field holds the focus whenever the box does.
    control<QWidget>(m_form.get(), qPrintable(box))->setFocus();
    QVERIFY(iface->state().focused);
    QVERIFY(field->state().focused);
}

void TstAccessibility::settingAValueActsAsTheBoxsSetting_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text"); // the box's text afterwards
    QTest::addColumn<int>("changes"); // change events fired
    QTest::addColumn<int>("drawings"); // pictures put on the screen

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("Amplitud2 to 20") << "Amplitud2" << 20.0 << "20" << 1 << 1;
    QTest::newRow("NumP2 to its minimum 0") << "NumP2" << 0.0 << "0" << 1 << 1;
    // 7.6 is rounded to 8, not cut to 7, so the box moves from 5 to 8 in a single change.
    QTest::newRow("Detail1 to 7.6, rounded") << "Detail1" << 7.6 << "8" << 1 << 1;
    // 45 is bounded to the maximum 30, which is the value at start, so nothing changes: no event
    // and no drawing.
    QTest::newRow("Amplitud1 to 45, kept at 30") << "Amplitud1" << 45.0 << "30" << 0 << 0;
    QTest::newRow("NumP2 below its range") << "NumP2" << -3.0 << "0" << 1 << 1;
    // 1e300 does not fit in an int, and converting it as it is would be undefined in C++, so it
    // has to be bounded while still a double. The row expects the maximum 30.
    QTest::newRow("Amplitud2 to a huge number") << "Amplitud2" << 1e300 << "30" << 1 << 1;
    QTest::newRow("Amplitud2 to its own value") << "Amplitud2" << 8.0 << "8" << 0 << 0;
    // Ordered comparisons with NaN are false, so plain range checks would not catch it; the row
    // expects the box to keep 8.
    QTest::newRow("not a number is ignored") << "Amplitud2" << nan << "8" << 0 << 0;
    // The fit-to-width rule: the box is set back, its change event runs the handler again.
    QTest::newRow("period1 to 14, set back to 13") << "period1" << 14.0 << "13" << 2 << 2;
    // The counts trace the rule: 4 to 5 is one change with its drawing, the handler's 5 back to 4
    // is the second, so two of each.
    QTest::newRow("NumP1 to 5, set back to 4") << "NumP1" << 5.0 << "4" << 2 << 2;
    QTest::newRow("period1 to 12 fits") << "period1" << 12.0 << "12" << 1 << 1;
}

void TstAccessibility::settingAValueActsAsTheBoxsSetting()
{
    QFETCH(QString, box);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(int, changes);
    QFETCH(int, drawings);

    auto* spin = control<ui::TSpinEdit>(m_form.get(), qPrintable(box));
    auto* plot = control<ui::TPaintBox>(m_form.get(), "Ekran");
    // Both spies are connected before the value is set, because the change event and its drawing
    // are counted right after the call, with no return to the event loop.
    QSignalSpy changed(spin, &ui::TSpinEdit::Change);
    QSignalSpy drawn(plot, &ui::TPaintBox::presented);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(spin);
    iface->valueInterface()->setCurrentValue(value);

    QCOMPARE(spin->text(), text);
    QCOMPARE(iface->valueInterface()->currentValue().toInt(), text.toInt());
    QCOMPARE(changed.count(), changes);
    QCOMPARE(drawn.count(), drawings);
    // The expected parameters come from the text the box ended with, not from the value asked for:
    // a request for 45 gives "Amplitud1=30".
    const plot::PlotParams params = windowtest::paramsWith(box + '=' + text);
    QCOMPARE(plot->picture(), windowtest::referencePicture(params, plot->size()));
    QCOMPARE(interfaceOf(m_form.get(), "Ekran")->text(QAccessible::Description),
        QString::fromStdString(plot::describe(params)));
}

void TstAccessibility::phaseEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("index"); // ItemIndex afterwards
    QTest::addColumn<int>("changes");

    // The entries stand at steps of 90 degrees, so 0 has index 0 and 270 has index 3.
    QTest::newRow("0") << "0" << 0 << 1;
    QTest::newRow("270") << "270" << 3 << 1;
    // Index 1 is selected at start, so choosing it again is no change and fires no event.
    QTest::newRow("90, the selected entry") << "90" << 1 << 0;
}

void TstAccessibility::phaseEntries()
{
    QFETCH(QString, entry);
    QFETCH(int, index);
    QFETCH(int, changes);

    auto* box = control<ui::TComboBox>(m_form.get(), "Phase1");
    // The list is taken by its position among the combo box's children, and the role check
    // confirms that it is the list. It can be reached without opening the drop-down.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box)->child(1);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QAccessibleInterface* item = childNamed(list, entry);
    QVERIFY(item);
    QCOMPARE(list->childCount(), 4);
    QSignalSpy changed(box, &ui::TComboBox::Change);
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(box->ItemIndex(), index);
    QCOMPARE(box->currentText(), entry);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), entry);
    // The parameter is the index, not the angle shown: entry 270 becomes "Phase1=3".
    const plot::PlotParams params = windowtest::paramsWith("Phase1=" + QString::number(index));
    auto* plot = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QCOMPARE(plot->picture(), windowtest::referencePicture(params, plot->size()));
}

void TstAccessibility::arrows_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("text");

    // Each row is one step of 1 from the value at start: Amplitud2 from 8 to 9 or 7, Detail1 from
    // 5 to 6, period1 from 13 to 12. Two rows expect no net movement.
    QTest::newRow("Amplitud2 больше") << "Amplitud2"
                                      << "больше"
                                      << "9";
    QTest::newRow("Amplitud2 меньше") << "Amplitud2"
                                      << "меньше"
                                      << "7";
    QTest::newRow("NumP2 меньше") << "NumP2"
                                  << "меньше"
                                  << "7";
    QTest::newRow("Detail1 больше") << "Detail1"
                                    << "больше"
                                    << "6";
    QTest::newRow("Amplitud1 больше at its maximum") << "Amplitud1"
                                                     << "больше"
                                                     << "30";
    // The step takes NumP1 from 4 to 5, and the fit-to-width rule sets it back to 4.
    QTest::newRow("NumP1 больше, set back by the rule") << "NumP1"
                                                        << "больше"
                                                        << "4";
    QTest::newRow("period1 меньше") << "period1"
                                    << "меньше"
                                    << "12";
}

void TstAccessibility::arrows()
{
    QFETCH(QString, box);
    QFETCH(QString, arrow);
    QFETCH(QString, text);

    auto* spin = control<ui::TSpinEdit>(m_form.get(), qPrintable(box));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(spin);
    QAccessibleInterface* button = childNamed(iface, arrow);
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QVERIFY(childNamed(iface, arrow == "больше" ? "меньше" : "больше"));
    QAccessibleActionInterface* actions = button->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The step comes through the event loop after doAction() has returned. In the rows where the
    // text ends as it began this passes at once, and the wait below is what gives a wrong step
    // time to appear.
    QTRY_COMPARE(spin->text(), text);
    QTest::qWait(50); // a second step would come now
    QCOMPARE(spin->text(), text);
}

void TstAccessibility::swatches_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");

    QTest::newRow("Color1") << "Color1"
                            << "Цвет фона"
                            << "Цвет фона: красный 0, зелёный 0, синий 0"
                            << "Цвет фона";
    QTest::newRow("Color2") << "Color2"
                            << "Цвет осей"
                            << "Цвет осевых линий: красный 128, зелёный 128, синий 128"
                            << "Цвет осей";
    // Color3 and Color4 share the label "Цвет", so their names carry the group; the descriptions
    // of three swatches begin alike and differ in the colour parts.
    QTest::newRow("Color3") << "Color3"
                            << "График1: Цвет"
                            << "Цвет графика: красный 0, зелёный 255, синий 0"
                            << "Цвет";
    QTest::newRow("Color4") << "Color4"
                            << "График2: Цвет"
                            << "Цвет графика: красный 0, зелёный 0, синий 255"
                            << "Цвет";
    QTest::newRow("Color5") << "Color5"
                            << "Цвет 3 графика"
                            << "Цвет графика: красный 255, зелёный 0, синий 0"
                            << "Цвет 3 графика";
}

void TstAccessibility::swatches()
{
    QFETCH(QString, swatch);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);

    QAccessibleInterface* iface = interfaceOf(m_form.get(), qPrintable(swatch));
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Qt counts the group box as a label of its controls too.
    QVERIFY2(labelsOf(iface).contains(label), qPrintable(labelsOf(iface).join(", ")));
    QVERIFY(!iface->state().invisible);
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void TstAccessibility::pressingASwatchOpensTheDialog_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("description"); // afterwards

    QTest::newRow("Color5, OK") << "Color5" << true
                                << "Цвет графика: красный 12, зелёный 34, синий 56";
    QTest::newRow("Color5, cancel")
        << "Color5" << false << "Цвет графика: красный 255, зелёный 0, синий 0";
    QTest::newRow("Color1, OK") << "Color1" << true
                                << "Цвет фона: красный 12, зелёный 34, синий 56";
}

// The press is queued, so the order is: doAction() returns, the event loop runs the press, the
// dialog blocks in a loop of its own, the timer acts inside that loop and closes it, and the
// picture is drawn.
void TstAccessibility::pressingASwatchOpensTheDialog()
{
    QFETCH(QString, swatch);
    QFETCH(bool, confirm);
    QFETCH(QString, description);

    auto* target = control<ui::TStaticText>(m_form.get(), qPrintable(swatch));
    auto* plot = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
    QSignalSpy drawn(plot, &ui::TPaintBox::presented);
    bool dialogRan = false;
    // The dialog runs its own loop; the test acts in it once it is there.
    QTimer inDialog;
    connect(&inDialog, &QTimer::timeout, this, [&] {
        // The timer can also fire before the dialog is up; then the cast gives null and the next
        // timeout, 20 ms later, tries again.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        inDialog.stop();
        dialogRan = true;
        // The colour is set in both cases: on reject() it shows that a colour merely tried out
        // does not reach the swatch.
        dialog->setCurrentColor(QColor(12, 34, 56));
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    inDialog.start(20);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press answers at once; the dialog comes after it, as a click's would.
    QVERIFY(!dialogRan);
    QTRY_VERIFY(dialogRan);
    // One drawing is expected after cancel as well, since the swatch's handler draws however the
    // dialog ends.
    QTRY_COMPARE(drawn.count(), 1);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // 12, 34 and 56 are 0c, 22 and 38 in hexadecimal, hence #0c2238. After cancel the list of
    // changes is empty and the start picture is expected.
    const QString chosen = confirm ? swatch + "=#0c2238" : QString();
    QCOMPARE(plot->picture(),
        windowtest::referencePicture(windowtest::paramsWith(chosen), plot->size()));
}

void TstAccessibility::plotAreaSaysWhatItShows_data()
{
    QTest::addColumn<windowtest::Actions>("actions");
    QTest::addColumn<QString>("values"); // the inputs the actions changed
    QTest::addColumn<QString>("description");

    using namespace windowtest;
    // The rows cover the three Russian plural forms: 4 периода, 8 периодов and, in the last row,
    // 21 период, where the last digit decides and not the size.
    QTest::newRow("at start") << Actions {} << ""
                              << "Верхний график: 4 периода, амплитуда 30. Средний график: 8 "
                                 "периодов, амплитуда 8, начальная фаза 90°. Нижний график: "
                                 "сумма верхнего и среднего.";
    QTest::newRow("typed amplitude, other phase")
        << Actions { type("Amplitud2", "21"), pressKey("Phase1", Qt::Key_Down) }
        << "Amplitud2=21 Phase1=2"
        << "Верхний график: 4 периода, амплитуда 30. Средний график: 8 периодов, амплитуда 21, "
           "начальная фаза 180°. Нижний график: сумма верхнего и среднего.";
    // 5 matches none of the phase entries, so the index is -1; at 90 degrees per step that gives
    // -90°.
    QTest::newRow("periods by the arrows, no phase entry")
        << Actions { clickArrow("NumP1", "down"), clickArrow("NumP2", "down"), type("Phase1", "5") }
        << "NumP1=3 NumP2=7 Phase1=-1"
        << "Верхний график: 3 периода, амплитуда 30. Средний график: 7 периодов, амплитуда 8, "
           "начальная фаза -90°. Нижний график: сумма верхнего и среднего.";
    // The maximum of NumP2 is 20, but the field still has the focus after typing, so 21 has not
    // been brought into range and is what gets drawn.
    QTest::newRow("a number typed past the range, drawn as typed")
        << Actions { type("NumP2", "21") } << "NumP2=21"
        << "Верхний график: 4 периода, амплитуда 30. Средний график: 21 период, амплитуда 8, "
           "начальная фаза 90°. Нижний график: сумма верхнего и среднего.";
}

void TstAccessibility::plotAreaSaysWhatItShows()
{
    QFETCH(windowtest::Actions, actions);
    QFETCH(QString, values);
    QFETCH(QString, description);

    // The interface is fetched before the actions, so it has to answer with the new text
    // afterwards rather than with one stored when it was made.
    QAccessibleInterface* iface = interfaceOf(m_form.get(), "Ekran");
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("График"));
    windowtest::perform(m_form.get(), actions);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The literal text is also compared with plot::describe(), so the table and the generator
    // cannot drift apart while the test passes.
    QCOMPARE(description, QString::fromStdString(plot::describe(windowtest::paramsWith(values))));
}

void TstAccessibility::namesAreUnique()
{
    // What a screen reader offers to act on in the plot view: the inputs and the swatches. The
    // arrows are told apart by the box they belong to.
    QStringList names;
    for (QAccessibleInterface* iface :
        descendants(QAccessible::queryAccessibleInterface(m_form.get()))) {
        const QAccessible::Role role = iface->role();
        // The invisible ones include the controls of the about view; anything whose parent is a
        // spin box is part of it, such as its arrows, whose names repeat from box to box.
        if (iface->state().invisible || iface->parent()->role() == QAccessible::SpinBox)
            continue;
        if (role == QAccessible::SpinBox || role == QAccessible::ComboBox
            || role == QAccessible::Button)
            names << iface->text(QAccessible::Name);
    }
    // 12 is six spin boxes, the phase box and five swatches. A fixed count keeps the uniqueness
    // check from passing on a tree that lost some of them.
    QCOMPARE(names.size(), 12);
    QStringList unique = names;
    unique.removeDuplicates();
    QCOMPARE(unique, names);
    // One unnamed control would be unique among the others, so the empty name is looked for
    // separately.
    QVERIFY(!names.contains(QString()));
}

void TstAccessibility::aboutView()
{
    m_form->N2Click();
    auto* memo = control<QPlainTextEdit>(m_form.get(), "Memo1");
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(memo);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("О программе"));
    QVERIFY(!text->state().invisible);
    QAccessibleTextInterface* reading = text->textInterface();
    QVERIFY(reading);
    // The whole text is read as a screen reader can read it, by offsets from 0 to the character
    // count, and has to equal the widget's own text.
    const QString whole = reading->text(0, reading->characterCount());
    QCOMPARE(whole, memo->toPlainText());
    QVERIFY(whole.startsWith("Программа позволяет узнать форму сигнала"));
    QVERIFY(whole.endsWith("Сайт автора:"));

    QAccessibleInterface* link = interfaceOf(m_form.get(), "Link_wuk");
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), QString::fromUtf8(ui::authorSite));
    QCOMPARE(link->text(QAccessible::Description), QStringLiteral("Сайт автора"));
    QVERIFY(!link->state().invisible);
    QCOMPARE(interfaceOf(m_form.get(), "Button1")->text(QAccessible::Name), QStringLiteral("OK"));
}

void TstAccessibility::linkPressOpensTheAddress()
{
    windowtest::UrlRecorder recorder({ "http", "https" });
    m_form->N2Click();
    QAccessibleInterface* link = interfaceOf(m_form.get(), "Link_wuk");
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is delivered through the event loop, so the request is awaited; the later wait and
    // second count would catch a press that was carried out twice.
    QTRY_COMPARE(recorder.requests.size(), 1);
    QCOMPARE(recorder.requests.first(), QUrl(QString::fromUtf8(ui::authorSite)));
    QTest::qWait(50);
    QCOMPARE(recorder.requests.size(), 1);
}

void TstAccessibility::hiddenOrBlockedTakesNothing_data()
{
    // What a screen reader could still reach of a control that takes no input: the view shown,
    // whether the colour dialog runs over the window meanwhile, a control and its action.
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");

    const QString press = QAccessibleActionInterface::pressAction();
    const QString showMenu = QAccessibleActionInterface::showMenuAction();
    // Every row in this loop is added twice, without and with the colour dialog, so 11 rows become
    // 22. The suffix in during keeps the row names apart.
    for (const bool dialog : { false, true }) {
        const QString during = dialog ? QStringLiteral(", colour dialog open") : QString();
        // The explicit return type is needed: the lambda would otherwise return QTestData by
        // value, which cannot be copied, and the values streamed in must land in the row that was
        // just added.
        const auto row = [&during](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromUtf8(name) + during));
        };
        row("hidden plot view: Amplitud2 set to 20") << true << dialog << "Amplitud2"
                                                     << "value";
        row("hidden plot view: NumP2 больше") << true << dialog << "NumP2"
                                              << "больше";
        row("hidden plot view: period1 меньше") << true << dialog << "period1"
                                                << "меньше";
        row("hidden plot view: phase entry 0") << true << dialog << "Phase1"
                                               << "0";
        row("hidden plot view: phase list opened") << true << dialog << "Phase1" << showMenu;
        row("hidden plot view: Color5 pressed") << true << dialog << "Color5" << press;
        row("hidden about view: OK pressed") << false << dialog << "Button1" << press;
        row("hidden about view: link pressed") << false << dialog << "Link_wuk" << press;
        // Выход is the visible text of a menu item, not an object name; the test falls back to
        // menuItem() for it.
        row("closed drop-down: Выход pressed") << false << dialog << "Выход" << press;
        row("hidden plot view: Amplitud2 given the focus")
            << true << dialog << "Amplitud2" << QAccessibleActionInterface::setFocusAction();
        row("hidden plot view: 2 written into Amplitud2's field") << true << dialog << "Amplitud2"
                                                                  << "text";
    }
    // The colour dialog blocks the view shown and the menu bar as well.
    const auto blocked = [](const char* name) -> QTestData& {
        return QTest::newRow(qPrintable(QStringLiteral("colour dialog open: ") + name));
    };
    blocked("Amplitud2 set to 20") << false << true << "Amplitud2"
                                   << "value";
    blocked("NumP2 больше") << false << true << "NumP2"
                            << "больше";
    blocked("phase entry 0") << false << true << "Phase1"
                             << "0";
    blocked("phase list opened") << false << true << "Phase1" << showMenu;
    blocked("Color5 pressed") << false << true << "Color5" << press;
    blocked("О программе pressed") << false << true << "О программе" << press;
    blocked("Файл opened") << false << true << "Файл" << showMenu;
    blocked("about view, OK pressed") << true << true << "Button1" << press;
    blocked("about view, link pressed") << true << true << "Link_wuk" << press;
    blocked("about view, О программе pressed") << true << true << "О программе" << press;
}

// The menu item of the window's menu bar or of its drop-down named name.
QAccessibleInterface* menuItem(const QObject* form, const QString& name)
{
    for (QAccessibleInterface* item : descendants(interfaceOf(form, "MainMenu1")))
        if (item->role() == QAccessible::MenuItem && item->text(QAccessible::Name) == name)
            return item;
    return nullptr;
}

// Each row performs one action and then expects no trace of it: no drawing, no request for the
// address, no popup or further dialog, the same view and the same inputs. The action is put in
// act() so that it can run either directly or inside the dialog's loop.
void TstAccessibility::hiddenOrBlockedTakesNothing()
{
    QFETCH(bool, about);
    QFETCH(bool, dialog);
    QFETCH(QString, control);
    QFETCH(QString, action);

    if (about)
        m_form->N2Click();
    // The local variable named control hides the function of that name here, hence the qualified
    // call.
    auto* plot = windowtest::control<ui::TPaintBox>(m_form.get(), "Ekran");
    windowtest::UrlRecorder recorder({ "http", "https" });
    QAccessibleInterface* iface = m_form->findChild<QObject*>(control)
        ? interfaceOf(m_form.get(), qPrintable(control))
        : menuItem(m_form.get(), control);
    QVERIFY(iface);
    QSignalSpy drawn(plot, &ui::TPaintBox::presented);
    int drawnBefore = 0;
    const auto act = [&] {
        drawnBefore = drawn.count();
        // The order of the cases matters: "value" and "text" are the table's own words, then the
        // action is tried as the name of an arrow, then of a phase entry, and what is left is the
        // name of an accessible action.
        if (action == "value") {
            iface->valueInterface()->setCurrentValue(20);
        } else if (action == "text") {
            QAccessibleInterface* field = iface->editableTextInterface() ? iface : nullptr;
            for (QAccessibleInterface* part : descendants(iface))
                if (!field && part->editableTextInterface())
                    field = part;
            QVERIFY(field);
            // The text is written in two ways, by insertion and by replacing the value, since a
            // reader can use either and both have to be refused.
            field->editableTextInterface()->insertText(0, QStringLiteral("2"));
            field->setText(QAccessible::Value, QStringLiteral("2"));
        } else if (QAccessibleInterface* arrow = childNamed(iface, action)) {
            arrow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else if (QAccessibleInterface* entry = iface->role() == QAccessible::ComboBox
                ? childNamed(iface->child(1), action)
                : nullptr) {
            entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        } else {
            iface->actionInterface()->doAction(action);
        }
        QTest::qWait(150); // a queued press or an arrow's click would have come by now
    };
    // Stays false if act() does not get to run, so a dialog that did not open fails the test
    // instead of passing it with nothing done.
    bool acted = false;
    int drawnMeanwhile = 0;
    if (dialog) {
        // Inside the dialog's own loop, while it blocks the window; then cancelled, which draws
        // as every click on a swatch does.
        QTimer::singleShot(0, this, [&] {
            auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!colours)
                return;
            act();
            // The same dialog has to be on top still: the action neither closed it nor opened
            // another over it.
            acted = QApplication::activeModalWidget() == colours;
            // Taken before reject(), because cancelling draws once.
            drawnMeanwhile = drawn.count() - drawnBefore;
            colours->reject();
        });
        // This call returns once the dialog is closed, which is why the timer had to be started
        // before it: the timer fires in the dialog's loop and its reject() ends the call.
        m_form->Color1Click(nullptr);
    } else {
        act();
        acted = !QApplication::activeModalWidget();
        drawnMeanwhile = drawn.count();
    }
    QVERIFY(acted);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(m_form->isVisible());
    QCOMPARE(plot->isHidden(), about);
    if (QWidget* focus = QApplication::focusWidget())
        QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
    QVERIFY(recorder.requests.isEmpty());
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
    QCOMPARE(drawnMeanwhile, 0);
}

void TstAccessibility::hiddenViewIsInvisible_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("plot view") << false;
    QTest::newRow("about view") << true;
}

void TstAccessibility::hiddenViewIsInvisible()
{
    QFETCH(bool, about);
    if (about)
        m_form->N2Click();
    const QStringList plotView = { "Ekran", "GrBox1", "GrBox2", "GrBox3" };
    const QStringList aboutView = { "Memo1", "Link_wuk", "Button1" };
    // The controls of the view shown are visible; every interface in the tree of a control of the
    // hidden view, the control included, is invisible.
    int walked = 0;
    for (const QStringList& view : { plotView, aboutView }) {
        // Both comparisons have to agree: for the plot view with about false, (false == false) is
        // true, so it is the one shown; with about true, (false == true) is false.
        const bool shown = (view == aboutView) == about;
        for (const QString& name : view) {
            QAccessibleInterface* top = interfaceOf(m_form.get(), qPrintable(name));
            QVERIFY2(top->state().invisible == !shown, qPrintable(name));
            if (shown)
                continue;
            for (QAccessibleInterface* iface : descendants(top)) {
                // The phase box's list is a window of its own, shown only while it is open.
                if (iface->role() == QAccessible::List || iface->role() == QAccessible::ListItem)
                    continue;
                // Counted so that an empty or shortened tree does not let the test pass without
                // having looked at the interfaces; the total is checked against a least number at
                // the end.
                ++walked;
                QVERIFY2(iface->state().invisible,
                    qPrintable(name + " / " + iface->text(QAccessible::Name)));
            }
        }
    }
    // The inputs with their fields and arrows, the swatches and the labels; or the text's parts.
    QVERIFY(walked >= (about ? 36 : 3));
}

ZELKS_WINDOW_TEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
