// ui::TSpinEdit, the spin box: its reading and setting rules, typing, its arrows pressed and held,
// the focus moved away.
#include "support/keys.h"
#include "support/offscreen.h"
#include "ui/tspinedit.h"
#include "widgetwindows.h"

#include <QtTest>

using namespace widgettest;

// Drives a spin box through simulated keys, mouse clicks and direct settings, and checks the text
// it shows, the number it reads from that text and how often it announces Change. Qt Test runs a
// test once for each row its _data function adds. A test with a window builds a fresh SpinWindow
// and calls ready(), which waits for activation and gives the box the focus, before it sends
// input. Spies and handlers are attached once the starting text is in place, so that only the step
// under test is counted. The default locale, which reading() and typing() change, is put back
// after each run.
class TstTSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_locale = QLocale(); }
    // Qt Test calls this after each row, also when a failed check has made the test function
    // return early, so a row's locale cannot leak into the next one.
    void cleanup() { QLocale::setDefault(m_locale); }

    void spinChildren();
    void spinProperties();
    void reading_data();
    void reading();
    void typing_data();
    void typing();
    void setting_data();
    void setting();
    void nestedSetting_data();
    void nestedSetting();
    void stepping_data();
    void stepping();
    void autoRepeat_data();
    void autoRepeat();
    void arrowPressFocusesBox();
    void focusLoss_data();
    void focusLoss();

private:
    QLocale m_locale;
};

void TstTSpinEdit::spinChildren()
{
    SpinWindow w(1, 30, 5);
    QVERIFY(w.ready());
    // SpinWindow gives its boxes this same size, 41 by 22.
    QCOMPARE(w.box->sizeHint(), QSize(41, 22));
    QLineEdit* edit = w.edit();
    QAbstractButton* up = w.arrow("up");
    QAbstractButton* down = w.arrow("down");
    QVERIFY(edit && up && down);
    // With the field as focus proxy, setFocus() and hasFocus() on the box act on the field;
    // ready() and focusLoss() rely on this.
    QCOMPARE(w.box->focusProxy(), edit);
    for (QAbstractButton* arrow : { up, down }) {
        // The arrows take no focus by themselves; arrowPressFocusesBox() checks that a press on
        // one still brings it to the field.
        QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.box->rect().contains(arrow->geometry()));
    }
    // Two arrows stacked at the right end, the field's text to their left.
    QCOMPARE(up->geometry().left(), down->geometry().left());
    QVERIFY(up->geometry().bottom() < down->geometry().top());
    QVERIFY(up->geometry().left() > w.box->width() / 2);
    const QImage image = w.box->grab().toImage();
    // The point lies near the left end and half-way down the 22 pixels, so it samples the field's
    // background.
    QCOMPARE(image.pixelColor(5, 11), QColor(Qt::white));
}

void TstTSpinEdit::spinProperties()
{
    // The stored window layout sets the values through their properties, range first.
    ui::TSpinEdit box;
    QSignalSpy changes(&box, &ui::TSpinEdit::Change);
    // setProperty() returns true only for a property declared with Q_PROPERTY. An undeclared name
    // would become a dynamic property and return false, so these checks also guard the exact
    // spelling of the names.
    QVERIFY(box.setProperty("MinValue", 1));
    QVERIFY(box.setProperty("MaxValue", 20));
    QVERIFY(box.setProperty("Increment", 1));
    QVERIFY(box.setProperty("Value", 4));
    QCOMPARE(box.property("MinValue").toInt(), 1);
    QCOMPARE(box.property("MaxValue").toInt(), 20);
    QCOMPARE(box.property("Increment").toInt(), 1);
    QCOMPARE(box.property("Value").toInt(), 4);
    QCOMPARE(box.text(), QStringLiteral("4"));
    // The four settings together may announce just one Change, the one for the text becoming 4.
    QCOMPARE(changes.count(), 1);
}

void TstTSpinEdit::reading_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changes");

    // A paste over the selected text is a single edit, so the pasted rows expect one Change
    // whatever the length of the text.
    const QTestEventList paste = Keys().selectAll().paste();
    // Typed rows expect one Change per character: the first key replaces the selected 5, and each
    // later one extends the text.
    const auto typed = [](const char* text) {
        return QTestEventList(Keys().selectAll().type(QLatin1String(text)));
    };
    const QTestEventList emptied = Keys().selectAll().press(Qt::Key_Backspace);
    QTest::newRow("plus sign then 7 pasted") << 1 << "+7" << paste << "+7" << 7 << 1;
    QTest::newRow("one leading blank then 7 pasted") << 1 << " 7" << paste << " 7" << 7 << 1;
    // A blank is tolerated in front of the number but not behind it: " 7" reads as 7, while "7 "
    // is no number and reads as the minimum, 1.
    QTest::newRow("7 then one trailing blank pasted") << 1 << "7 " << paste << "7 " << 1 << 1;
    QTest::newRow("letters and a blank pasted") << 1 << "ab c" << paste << "ab c" << 1 << 1;
    QTest::newRow("hexadecimal $1F pasted") << 1 << "$1F" << paste << "$1F" << 31 << 1;
    QTest::newRow("hexadecimal 0x1f pasted") << 1 << "0x1f" << paste << "0x1f" << 31 << 1;
    // 12345678901 does not fit in 32 bits, so it counts as unreadable and gives the minimum. The
    // next row repeats it with a minimum of 0 to show that the fallback follows MinValue and is
    // not a fixed 1.
    QTest::newRow("eleven digits pasted") << 1 << "12345678901" << paste << "12345678901" << 1 << 1;
    QTest::newRow("eleven digits pasted, box starting at 0")
        << 0 << "12345678901" << paste << "12345678901" << 0 << 1;
    QTest::newRow("largest 32-bit number pasted")
        << 1 << "2147483647" << paste << "2147483647" << INT_MAX << 1;
    QTest::newRow("emptied") << 1 << "" << emptied << "" << 1 << 1;
    QTest::newRow("emptied, box starting at 0") << 0 << "" << emptied << "" << 0 << 1;
    QTest::newRow("minus sign alone typed") << 1 << "" << typed("-") << "-" << 1 << 1;
    QTest::newRow("minus sign alone typed, box starting at 0")
        << 0 << "" << typed("-") << "-" << 0 << 1;
    // Reading reports what is typed even outside the range 1 to 30; the limits are applied by
    // setValue(), by a step and when the focus moves to another control. The two changes are "4"
    // and "45".
    QTest::newRow("45 typed above the maximum is not clamped")
        << 1 << "" << typed("45") << "45" << 45 << 2;
    // The texts on the way are "-", "-1" and "-12", which makes three changes; the result stays
    // below the minimum of 1.
    QTest::newRow("negative number typed") << 1 << "" << typed("-12") << "-12" << -12 << 3;
    // The separator passes the key filter, but the number read is a whole one, so "7.5" falls back
    // to the minimum.
    QTest::newRow("number with a decimal separator typed")
        << 1 << "" << typed("7.5") << "7.5" << 1 << 3;
}

void TstTSpinEdit::reading()
{
    QFETCH(int, minValue);
    QFETCH(QString, clipboard);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, changes);

    // The key filter follows the default locale, and the "7.5" row needs the point to be the
    // decimal separator on every machine. It is set before the box is built.
    QLocale::setDefault(QLocale::c());
    SpinWindow w(minValue, 30, 5);
    QVERIFY(w.ready());
    QSignalSpy changeSpy(w.box, &ui::TSpinEdit::Change);
    QSignalSpy refusals(w.box, &ui::TSpinEdit::inputRejected);
    // The clipboard must be filled before the keys are played, because the paste row's key event
    // reads it at that moment.
    QGuiApplication::clipboard()->setText(clipboard);
    keys.simulate(w.edit());
    QCOMPARE(w.box->text(), text);
    QCOMPARE(w.box->Value(), value);
    // Pasted text is not filtered, and every change of the text is announced once.
    QCOMPARE(refusals.count(), 0);
    QCOMPARE(changeSpy.count(), changes);
    QVERIFY(allFrom(changeSpy, w.box));
}

void TstTSpinEdit::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    const QString c = QStringLiteral("C");
    const QString german = QStringLiteral("de_DE");
    // Each row starts from the text 5 with the cursor behind it, so an accepted 7 gives "57". A
    // refused key leaves the text alone, emits inputRejected once and announces no Change.
    QTest::newRow("letter refused") << c << QTestEventList(Keys().type("a")) << "5" << 1 << 0;
    QTest::newRow("capital letter with Shift refused")
        << c << QTestEventList(Keys().press(Qt::Key_A, Qt::ShiftModifier)) << "5" << 1 << 0;
    QTest::newRow("blank refused") << c << QTestEventList(Keys().type(" ")) << "5" << 1 << 0;
    QTest::newRow("Return refused")
        << c << QTestEventList(Keys().press(Qt::Key_Return)) << "5" << 1 << 0;
    QTest::newRow("keypad Enter refused")
        << c << QTestEventList(Keys().press(Qt::Key_Enter)) << "5" << 1 << 0;
    QTest::newRow("digit accepted") << c << QTestEventList(Keys().type("7")) << "57" << 0 << 1;
    // The filter looks at the character and not at its place, so a sign is accepted behind a digit
    // although "5+" is no number.
    QTest::newRow("plus accepted") << c << QTestEventList(Keys().type("+")) << "5+" << 0 << 1;
    QTest::newRow("minus accepted") << c << QTestEventList(Keys().type("-")) << "5-" << 0 << 1;
    QTest::newRow("point accepted where it is the decimal separator")
        << c << QTestEventList(Keys().type(".")) << "5." << 0 << 1;
    QTest::newRow("comma refused where the point is the decimal separator")
        << c << QTestEventList(Keys().type(",")) << "5" << 1 << 0;
    QTest::newRow("comma accepted where it is the decimal separator")
        << german << QTestEventList(Keys().type(",")) << "5," << 0 << 1;
    QTest::newRow("point refused where the comma is the decimal separator")
        << german << QTestEventList(Keys().type(".")) << "5" << 1 << 0;
    QTest::newRow("Backspace accepted")
        << c << QTestEventList(Keys().press(Qt::Key_Backspace)) << "" << 0 << 1;
    // Escape is neither refused nor does it edit the text, so both counts stay at 0.
    QTest::newRow("Escape let through as a control character")
        << c << QTestEventList(Keys().press(Qt::Key_Escape)) << "5" << 0 << 0;
    QTest::newRow("Delete after Home")
        << c << QTestEventList(Keys().press(Qt::Key_Home).press(Qt::Key_Delete)) << "" << 0 << 1;
    QTest::newRow("Ctrl+X cuts the selected text")
        << c << QTestEventList(Keys().selectAll().press(Qt::Key_X, Qt::ControlModifier)) << "" << 0
        << 1;
    // Two changes: the typed digit makes "57", and the undo brings back "5".
    QTest::newRow("Ctrl+Z undoes a typed digit")
        << c << QTestEventList(Keys().type("7").press(Qt::Key_Z, Qt::ControlModifier)) << "5" << 0
        << 2;
    // The refused x must not disturb the typing around it: "51", one refusal, then "512".
    QTest::newRow("a refused letter between two digits")
        << c << QTestEventList(Keys().type("1x2")) << "512" << 1 << 2;
}

void TstTSpinEdit::typing()
{
    QFETCH(QString, locale);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(int, changes);

    QLocale::setDefault(QLocale(locale));
    SpinWindow w(1, 30, 5);
    QVERIFY(w.ready());
    QSignalSpy changeSpy(w.box, &ui::TSpinEdit::Change);
    QSignalSpy refusals(w.box, &ui::TSpinEdit::inputRejected);
    keys.simulate(w.edit());
    QCOMPARE(w.box->text(), text);
    QCOMPARE(refusals.count(), beeps);
    QCOMPARE(changeSpy.count(), changes);
    QVERIFY(allFrom(changeSpy, w.box));
}

void TstTSpinEdit::setting_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    QTest::newRow("inside the range") << 1 << "5" << 7 << "7" << 1;
    // Change follows the text and not the call: setting what is already shown announces nothing.
    QTest::newRow("the number already shown") << 1 << "5" << 5 << "5" << 0;
    QTest::newRow("below the minimum") << 1 << "5" << -3 << "1" << 1;
    QTest::newRow("below the minimum of a box starting at 0") << 0 << "5" << -3 << "0" << 1;
    QTest::newRow("above the maximum") << 1 << "5" << 99 << "30" << 1;
    // 31 is clamped to 30 first and compared afterwards, so nothing changes and nothing is
    // announced.
    QTest::newRow("above the maximum while the maximum is shown") << 1 << "30" << 31 << "30" << 0;
    QTest::newRow("smallest 32-bit number") << 1 << "5" << INT_MIN << "1" << 1;
    // The comparison is between texts. "+5" already reads as 5, yet setting 5 rewrites it as "5"
    // and announces that.
    QTest::newRow("the number shown written differently") << 1 << "+5" << 5 << "5" << 1;
    // "-" reads as the minimum, 1, so a comparison of numbers would wrongly leave the sign
    // standing; the text must become "1".
    QTest::newRow("the minimum over a text that is not a number") << 1 << "-" << 1 << "1" << 1;
}

void TstTSpinEdit::setting()
{
    QFETCH(int, minValue);
    QFETCH(QString, before);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(int, changes);

    SpinWindow w(minValue, 30, 5);
    QVERIFY(w.ready());
    w.replaceText(before);
    QCOMPARE(w.box->text(), before);
    QStringList seen;
    // The handler notes the text at the moment of the signal, which shows whether the new text was
    // in place before Change was emitted. It is connected after replaceText() so that the paste is
    // not recorded.
    connect(w.box, &ui::TSpinEdit::Change, w.box, [&] { seen << w.box->text(); });
    w.box->setValue(value);
    QCOMPARE(w.box->text(), text);
    // Change comes from inside the setting, with the new text already in place.
    QCOMPARE(seen, QStringList(changes, text));
}

void TstTSpinEdit::nestedSetting_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("seen");

    // A handler that corrects any value above 4 back to 4, as the window's fit rule does.
    QTest::newRow("setting 5") << "set" << QStringList { "5", "4" };
    // The list holds the text seen by each run of the handler in order: typing makes "49", and the
    // correction from inside that run makes "4".
    QTest::newRow("typing 9 after the 4") << "type" << QStringList { "49", "4" };
    QTest::newRow("pasting 12 over the text") << "paste" << QStringList { "12", "4" };
    QTest::newRow("up arrow") << "arrow" << QStringList { "5", "4" };
    QTest::newRow("Up key") << "key" << QStringList { "5", "4" };
    QTest::newRow("down arrow, nothing to correct") << "down" << QStringList { "3" };
}

void TstTSpinEdit::nestedSetting()
{
    QFETCH(QString, action);
    QFETCH(QStringList, seen);

    SpinWindow w(1, 20, 4);
    QVERIFY(w.ready());
    QStringList calls;
    int depth = 0;
    int deepest = 0;
    // Setting 5 runs this at depth 1 with the text "5". Its setValue(4) emits Change again before
    // returning, so a second run at depth 2 sees "4", finds nothing to correct and returns to the
    // first.
    connect(w.box, &ui::TSpinEdit::Change, w.box, [&](QObject* sender) {
        ++depth;
        deepest = std::max(deepest, depth);
        calls << w.box->text();
        auto* box = qobject_cast<ui::TSpinEdit*>(sender);
        if (box->Value() > 4)
            box->setValue(4);
        // The correction is in place when the nested run has returned.
        QVERIFY(box->Value() <= 4);
        --depth;
    });

    if (action == QLatin1String("set"))
        w.box->setValue(5);
    else if (action == QLatin1String("type"))
        QTest::keyClicks(w.edit(), QStringLiteral("9"));
    else if (action == QLatin1String("paste"))
        w.replaceText(QStringLiteral("12"));
    else if (action == QLatin1String("arrow"))
        QTest::mouseClick(w.arrow("up"), Qt::LeftButton);
    else if (action == QLatin1String("key"))
        QTest::keyClick(w.edit(), Qt::Key_Up);
    else if (action == QLatin1String("down"))
        QTest::mouseClick(w.arrow("down"), Qt::LeftButton);

    QCOMPARE(calls, seen);
    QCOMPARE(w.box->text(), seen.last());
    // Equal numbers mean that the runs were nested. Had the correction been announced only after
    // the first run returned, the list would still hold two texts but the depth would be 1.
    QCOMPARE(deepest, seen.size());
    // The field goes on working after a correction from inside its own change.
    calls.clear();
    // From "4" the typed 1 makes "41", and from the "3" of the down row it makes "31". Both are
    // above 4, so in each row the handler corrects the text to "4" again.
    QTest::keyClicks(w.edit(), QStringLiteral("1"));
    QCOMPARE(calls, QStringList({ seen.last() + QLatin1Char('1'), QStringLiteral("4") }));
    QCOMPARE(w.box->text(), QStringLiteral("4"));
}

void TstTSpinEdit::stepping_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    QTest::newRow("up arrow") << 1 << 30 << "5"
                              << "up"
                              << "6" << 1;
    QTest::newRow("down arrow") << 1 << 30 << "5"
                                << "down"
                                << "4" << 1;
    QTest::newRow("Up key") << 1 << 30 << "5"
                            << "Up"
                            << "6" << 1;
    QTest::newRow("Down key") << 1 << 30 << "5"
                              << "Down"
                              << "4" << 1;
    // 100 + 1 is clamped back to 100; the text stays the same, so there is no Change.
    QTest::newRow("up arrow at the maximum") << 1 << 100 << "100"
                                             << "up"
                                             << "100" << 0;
    QTest::newRow("Up key at the maximum") << 1 << 100 << "100"
                                           << "Up"
                                           << "100" << 0;
    QTest::newRow("down arrow at the minimum 0") << 0 << 20 << "0"
                                                 << "down"
                                                 << "0" << 0;
    QTest::newRow("Down key at the minimum") << 1 << 30 << "1"
                                             << "Down"
                                             << "1" << 0;
    // A text that is no number counts as the minimum, and the step is added to that: 1 + 1 = 2.
    QTest::newRow("up arrow from a sign alone") << 1 << 30 << "-"
                                                << "up"
                                                << "2" << 1;
    // 1 - 1 = 0 is clamped to 1. The number read is the same as before, but the text goes from "-"
    // to "1", which is one change.
    QTest::newRow("down arrow from a sign alone") << 1 << 30 << "-"
                                                  << "down"
                                                  << "1" << 1;
    QTest::newRow("Up key from an empty box starting at 0") << 0 << 20 << ""
                                                            << "Up"
                                                            << "1" << 1;
    QTest::newRow("up arrow from a typed number above the maximum") << 1 << 30 << "45"
                                                                    << "up"
                                                                    << "30" << 1;
    // The step is taken from the typed number and clamped afterwards: 45 - 1 = 44 gives 30.
    // Clamping first would give 29.
    QTest::newRow("down arrow from a typed number above the maximum") << 1 << 30 << "45"
                                                                      << "down"
                                                                      << "30" << 1;
    // The sum must not wrap round in 32 bits: a wrapped 2147483647 + 1 would be the smallest
    // number and end at the minimum, 1, instead of 30.
    QTest::newRow("up arrow from the largest 32-bit number") << 1 << 30 << "2147483647"
                                                             << "up"
                                                             << "30" << 1;
    // The mirror case: a wrapped subtraction would give the largest number and end at 30 instead
    // of 1.
    QTest::newRow("down arrow from the smallest 32-bit number") << 1 << 30 << "-2147483648"
                                                                << "down"
                                                                << "1" << 1;
}

void TstTSpinEdit::stepping()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, changes);

    SpinWindow w(minValue, maxValue, 5);
    QVERIFY(w.ready());
    w.replaceText(before);
    QSignalSpy changeSpy(w.box, &ui::TSpinEdit::Change);
    // The lower-case names are the object names of the arrow buttons; the capitalised ones stand
    // for the keyboard keys, which go to the field.
    if (action == QLatin1String("up") || action == QLatin1String("down"))
        QTest::mouseClick(w.arrow(action.toLatin1().constData()), Qt::LeftButton);
    else
        QTest::keyClick(w.edit(), action == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(w.box->text(), text);
    QCOMPARE(changeSpy.count(), changes);
    QVERIFY(allFrom(changeSpy, w.box));
}

void TstTSpinEdit::autoRepeat_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<bool>("releasedOver");
    QTest::addColumn<int>("steps");

    // The repeats are due 400, 500, 600... ms after the press; the hold times lie half-way.
    QTest::newRow("up held 200 ms steps once, at the release") << "up" << 200 << true << 1;
    // One repeat at 400 ms plus the step of the release itself.
    QTest::newRow("up held 450 ms steps twice") << "up" << 450 << true << 2;
    // Repeats at 400, 500 and 600 ms, plus the release: 3 + 1 = 4.
    QTest::newRow("up held 650 ms steps four times") << "up" << 650 << true << 4;
    QTest::newRow("down held 650 ms steps four times") << "down" << 650 << true << 4;
    QTest::newRow("up held 950 ms steps seven times") << "up" << 950 << true << 7;
    QTest::newRow("up held 200 ms, released off it") << "up" << 200 << false << 0;
    // Released away from the button, the release adds no step, and the three repeats already made
    // stay.
    QTest::newRow("up held 650 ms, released off it") << "up" << 650 << false << 3;
}

void TstTSpinEdit::autoRepeat()
{
    QFETCH(QString, arrow);
    QFETCH(int, holdMs);
    QFETCH(bool, releasedOver);
    QFETCH(int, steps);

    // From 50 the longest row makes seven steps, far from either limit, so clamping cannot hide a
    // step.
    SpinWindow w(1, 100, 50);
    QVERIFY(w.ready());
    QSignalSpy changes(w.box, &ui::TSpinEdit::Change);
    QAbstractButton* button = w.arrow(arrow.toLatin1().constData());
    QTest::mousePress(button, Qt::LeftButton);
    // qWait() keeps the event loop running, which the repeat timer needs in order to fire.
    QTest::qWait(holdMs);
    QTest::mouseRelease(button, Qt::LeftButton, {},
        releasedOver ? button->rect().center() : QPoint(button->width() + 60, -20));
    QCOMPARE(changes.count(), steps);
    const int direction = arrow == QLatin1String("up") ? 1 : -1;
    // Four steps down give 50 - 4 = 46.
    QCOMPARE(w.box->Value(), 50 + direction * steps);
}

void TstTSpinEdit::arrowPressFocusesBox()
{
    SpinWindow w(1, 30, 5);
    QVERIFY(w.ready());
    w.other->setFocus();
    QVERIFY(w.other->hasFocus());
    QSignalSpy changes(w.box, &ui::TSpinEdit::Change);
    QTest::mousePress(w.arrow("down"), Qt::LeftButton);
    QVERIFY(w.edit()->hasFocus());
    // The press moves the focus but does not step yet; the step from 5 to 4 comes with the
    // release.
    QCOMPARE(changes.count(), 0);
    QTest::mouseRelease(w.arrow("down"), Qt::LeftButton);
    QCOMPARE(w.box->text(), QStringLiteral("4"));
    QCOMPARE(changes.count(), 1);
}

void TstTSpinEdit::focusLoss_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    const auto typed = [](const char* text) {
        return QTestEventList(Keys().selectAll().type(QLatin1String(text)));
    };
    QTest::newRow("45 above the maximum, Tab") << typed("45") << "tab"
                                               << "30" << 1;
    QTest::newRow("45 above the maximum, click on another field") << typed("45") << "click"
                                                                  << "30" << 1;
    QTest::newRow("45 above the maximum, press on another box's arrow") << typed("45") << "arrow"
                                                                        << "30" << 1;
    QTest::newRow("0 below the minimum") << typed("0") << "tab"
                                         << "1" << 1;
    QTest::newRow("-5 below the minimum") << typed("-5") << "tab"
                                          << "1" << 1;
    QTest::newRow("15 inside the range stays") << typed("15") << "tab"
                                               << "15" << 0;
    // A number inside the range keeps its spelling, so leaving the box does not turn "+7" into
    // "7".
    QTest::newRow("+7 inside the range stays as typed") << typed("+7") << "tab"
                                                        << "+7" << 0;
    // A text that is no number is left as it is, although Value() reads it as the minimum.
    QTest::newRow("sign alone stays") << typed("-") << "tab"
                                      << "-" << 0;
    QTest::newRow("empty text stays")
        << QTestEventList(Keys().selectAll().press(Qt::Key_Backspace)) << "tab"
        << "" << 0;
    // Only a move of the focus to another control of the window corrects the text. Activating
    // another window, opening a menu or hiding the window leaves "45" in place.
    QTest::newRow("45, another window activated") << typed("45") << "window"
                                                  << "45" << 0;
    QTest::newRow("45, a popup menu opened") << typed("45") << "popup"
                                             << "45" << 0;
    QTest::newRow("45, the window hidden") << typed("45") << "hide window"
                                           << "45" << 0;
}

void TstTSpinEdit::focusLoss()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, leave);
    QFETCH(QString, text);
    QFETCH(int, changes);

    SpinWindow w(1, 30, 5);
    QVERIFY(w.ready());
    keys.simulate(w.edit());
    // Made after the typing, so that only a correction made on leaving is counted.
    QSignalSpy changeSpy(w.box, &ui::TSpinEdit::Change);
    EventCounter focusOuts(w.edit(), QEvent::FocusOut);

    // Declared outside the branches so that the second window stays open until the final checks
    // have run.
    std::unique_ptr<QWidget> elsewhere;
    if (leave == QLatin1String("tab")) {
        QTest::keyClick(w.edit(), Qt::Key_Tab);
        QVERIFY(w.other->hasFocus());
    } else if (leave == QLatin1String("click")) {
        QTest::mouseClick(w.other, Qt::LeftButton);
        QVERIFY(w.other->hasFocus());
    } else if (leave == QLatin1String("arrow")) {
        QTest::mouseClick(
            w.second->findChild<QAbstractButton*>(QStringLiteral("up")), Qt::LeftButton);
        // The box answers for its field through the focus proxy.
        QVERIFY(w.second->hasFocus());
    } else if (leave == QLatin1String("window")) {
        elsewhere = std::make_unique<QWidget>();
        elsewhere->setGeometry(300, 300, 100, 100);
        elsewhere->show();
        elsewhere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(elsewhere.get()));
        QVERIFY(!w.edit()->hasFocus());
    } else if (leave == QLatin1String("hide window")) {
        w.window.hide();
        QVERIFY(!w.edit()->hasFocus());
    } else if (leave == QLatin1String("popup")) {
        auto* menu = new QMenu(&w.window);
        menu->addAction(QStringLiteral("entry"));
        // The box is 22 pixels high, so the menu opens just below its lower left corner.
        menu->popup(w.box->mapToGlobal(QPoint(0, 22)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Checked while the menu is open; the check at the end repeats it after the menu has
        // closed.
        QCOMPARE(w.box->text(), text);
        menu->close();
    }
    // Shows that the field really lost the focus once in every row; without it the rows that
    // expect no change could pass with nothing having happened.
    QCOMPARE(focusOuts.count, 1);
    QCOMPARE(w.box->text(), text);
    QCOMPARE(changeSpy.count(), changes);
    QVERIFY(allFrom(changeSpy, w.box));
}

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    testsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    TstTSpinEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tspinedit.moc"
