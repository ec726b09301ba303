// The phase box as a user types into it and turns the wheel over it: which keys select which
// entry, complete the text or leave no entry selected, and how many change events, and so
// pictures, each sequence gives; the wheel changes the entry only while the box has the focus and
// leaves every other control alone.
#include "ui/tcombobox.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>

using namespace windowtest;

// Replays keyboard and wheel input on the real form and compares the state of Phase1, the focus
// and the number of redraws with a table of expected results. The two data functions describe
// input as Actions values, which the test functions hand to perform() on m_form. Signal spies are
// attached just before the input under test, so events from focusing or from setup are not
// counted. The rows rely on the form starting with entry 1, "90", of the four entries 0, 90, 180
// and 270.
class TstPhase : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: typing_data() fills the table, then typing() runs once for
    // each row. Renaming one without the other breaks the pair.
    void typing_data();
    void typing();
    void wheel_data();
    void wheel();
};

void TstPhase::typing_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<Actions>("keys"); // sent to the box itself
    QTest::addColumn<QString>("text");
    // -1 means that no entry is selected, which can be so even while the text equals an entry's
    // text.
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("selected"); // the selected part of the text
    // Compared with both the Change count and the presented count, so a change without a picture
    // fails the row, and so does a picture without a change.
    QTest::addColumn<int>("changes");

    // Each row starts with the box entered by Tab: "90" selected, all of its text selected.
    const QString none;
    const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) {
        return sendKey("Phase1", pressed, modifiers);
    };
    const auto ctrl
        = [](Qt::Key pressed) { return sendKey("Phase1", pressed, Qt::ControlModifier); };
    const auto typed = [](const char* text) { return sendText("Phase1", QLatin1String(text)); };
    QTest::newRow("Down key chooses the next entry")
        << none << Actions { key(Qt::Key_Down) } << "180" << 2 << "180" << 1;
    QTest::newRow("Up key chooses the previous entry")
        << none << Actions { key(Qt::Key_Up) } << "0" << 0 << "0" << 1;
    QTest::newRow("Up key at the first entry changes nothing")
        << none << Actions { key(Qt::Key_Up), key(Qt::Key_Up) } << "0" << 0 << "0" << 1;
    // From 90 the first two presses reach 180 and 270 and fire; the third has nowhere to go, hence
    // 2 changes and not 3.
    QTest::newRow("Down key past the last entry changes nothing")
        << none << Actions { key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Down) } << "270" << 3
        << "270" << 2;
    QTest::newRow("PageDown chooses the last entry")
        << none << Actions { key(Qt::Key_PageDown) } << "270" << 3 << "270" << 1;
    QTest::newRow("PageUp chooses the first entry")
        << none << Actions { key(Qt::Key_PageUp) } << "0" << 0 << "0" << 1;
    // The 9 replaces the selected text and is completed with a selected "0". The index was 1 and
    // stays 1, so there is nothing to fire.
    QTest::newRow("9 over the selected 90 completes to 90 again and fires nothing")
        << none << Actions { typed("9") } << "90" << 1 << "0" << 0;
    QTest::newRow("1 over the selected text selects 180")
        << none << Actions { typed("1") } << "180" << 2 << "80" << 1;
    // The 1 already completes to 180 and fires. The 8 and the 0 then replace the selected rest and
    // reach the same entry, so the index stays 2 and no further event comes.
    QTest::newRow("1, 8, 0 typed: one change")
        << none << Actions { typed("180") } << "180" << 2 << "" << 1;
    QTest::newRow("2 over the selected text selects 270")
        << none << Actions { typed("2") } << "270" << 3 << "70" << 1;
    // The typed character is the whole entry, so no completed rest is left to select.
    QTest::newRow("0 over the selected text selects 0")
        << none << Actions { typed("0") } << "0" << 0 << "" << 1;
    QTest::newRow("5 over the selected text completes nothing")
        << none << Actions { typed("5") } << "5" << -1 << "" << 1;
    // The index is -1 after both characters, yet both fire: while no entry matches, an edit counts
    // as a change even if the index stays the same.
    QTest::newRow("5 then 0: each goes in and fires")
        << none << Actions { typed("50") } << "50" << -1 << "" << 2;
    QTest::newRow("a letter goes in") << none << Actions { typed("x") } << "x" << -1 << "" << 1;
    // End drops the selection first, so the 0 is appended instead of replacing the text.
    QTest::newRow("0 after the unselected 90 completes nothing")
        << none << Actions { key(Qt::Key_End), typed("0") } << "900" << -1 << "" << 1;
    QTest::newRow("Backspace after 90")
        << none << Actions { key(Qt::Key_End), key(Qt::Key_Backspace) } << "9" << -1 << "" << 1;
    // Backspace leaves "9" without completing it, at index -1; the typed 0 then makes "90" and
    // selects entry 1. Each step changes the index, so both fire.
    QTest::newRow("Backspace after 90, then 0 completes to 90 and fires")
        << none << Actions { key(Qt::Key_End), key(Qt::Key_Backspace), typed("0") } << "90" << 1
        << "" << 2;
    QTest::newRow("Backspace over the selected text")
        << none << Actions { key(Qt::Key_Backspace) } << "" << -1 << "" << 1;
    QTest::newRow("Backspace on the empty text fires again")
        << none << Actions { key(Qt::Key_Backspace), key(Qt::Key_Backspace) } << "" << -1 << ""
        << 2;
    // Backspace fires even when it has nothing to delete, unlike Delete at the end of the text
    // below.
    QTest::newRow("Backspace at the start deletes nothing, selects no entry, fires")
        << none << Actions { key(Qt::Key_Home), key(Qt::Key_Backspace) } << "90" << -1 << "" << 1;
    // The first change selects 180 with "80" selected; Backspace removes that part, and the
    // remaining "1" is not completed again.
    QTest::newRow("1, then Backspace deletes the completed rest")
        << none << Actions { typed("1"), key(Qt::Key_Backspace) } << "1" << -1 << "" << 2;
    // "0" is the text of entry 0, but deleting does not look up an entry; in these rows only typed
    // characters do.
    QTest::newRow("Delete at the start leaves 0 but selects no entry")
        << none << Actions { key(Qt::Key_Home), key(Qt::Key_Delete) } << "0" << -1 << "" << 1;
    QTest::newRow("Delete at the end deletes nothing and fires nothing")
        << none << Actions { key(Qt::Key_End), key(Qt::Key_Delete) } << "90" << 1 << "" << 0;
    QTest::newRow("Ctrl+X cuts") << none << Actions { ctrl(Qt::Key_X) } << "" << -1 << "" << 1;
    QTest::newRow("Ctrl+V pastes an entry's text, which selects no entry")
        << "180" << Actions { ctrl(Qt::Key_V) } << "180" << -1 << "" << 1;
    // Return must not look up the pasted text either: one change from the paste, none from the
    // key.
    QTest::newRow("Ctrl+V, then Return selects nothing")
        << "180" << Actions { ctrl(Qt::Key_V), key(Qt::Key_Return) } << "180" << -1 << "" << 1;
    QTest::newRow("Ctrl+V, then Tab away selects nothing")
        << "180" << Actions { ctrl(Qt::Key_V), key(Qt::Key_Tab) } << "180" << -1 << "" << 1;
    // The 5 gives "905" and the undo gives "90" back, one change each. The text is restored but
    // the index is not.
    QTest::newRow("Ctrl+Z undoes a typed digit, and no entry is selected")
        << none << Actions { key(Qt::Key_End), typed("5"), ctrl(Qt::Key_Z) } << "90" << -1 << ""
        << 2;
    QTest::newRow("Ctrl+C copies and changes nothing")
        << none << Actions { ctrl(Qt::Key_C) } << "90" << 1 << "90" << 0;
    QTest::newRow("Alt+letter types nothing")
        << none << Actions { key(Qt::Key_X, Qt::AltModifier) } << "90" << 1 << "90" << 0;
    QTest::newRow("Alt+digit types nothing")
        << none << Actions { key(Qt::Key_1, Qt::AltModifier) } << "90" << 1 << "90" << 0;
    QTest::newRow("Escape changes nothing")
        << none << Actions { key(Qt::Key_Escape) } << "90" << 1 << "90" << 0;
    // Typing 5 sets the index to -1, and one step down from there is entry 0.
    QTest::newRow("Down after an edit that matches no entry chooses the first entry")
        << none << Actions { typed("5"), key(Qt::Key_Down) } << "0" << 0 << "0" << 2;
    // Up has no entry before -1, so it also lands on entry 0 instead of leaving the box without
    // one.
    QTest::newRow("Up after an edit that matches no entry chooses the first entry")
        << none << Actions { typed("5"), key(Qt::Key_Up) } << "0" << 0 << "0" << 2;
}

void TstPhase::typing()
{
    QFETCH(QString, clipboard);
    QFETCH(Actions, keys);
    QFETCH(QString, text);
    QFETCH(int, itemIndex);
    QFETCH(QString, selected);
    QFETCH(int, changes);

    TForm1* form = m_form.get();
    auto* phase = control<ui::TComboBox>(form, "Phase1");
    auto* ekran = control<ui::TPaintBox>(form, "Ekran");
    // Qt gives an editable combo box a completer by default, which would complete text on its own
    // alongside the behaviour tested here.
    QVERIFY(!phase->completer());
    // With another insert policy, Return could add the typed text as a new entry.
    QCOMPARE(phase->insertPolicy(), QComboBox::NoInsert);
    // Set for every row, so that no row pastes what an earlier one left behind.
    QGuiApplication::clipboard()->setText(clipboard);
    // The Tab reason makes the line edit select all its text, which the rows count on: the first
    // typed character replaces "90".
    phase->setFocus(Qt::TabFocusReason);
    QVERIFY(phase->hasFocus());
    QCOMPARE(phase->lineEdit()->selectedText(), QStringLiteral("90"));

    QSignalSpy fired(phase, &ui::TComboBox::Change);
    QSignalSpy drawn(ekran, &ui::TPaintBox::presented);
    perform(form, keys);

    QCOMPARE(phase->currentText(), text);
    QCOMPARE(phase->ItemIndex(), itemIndex);
    QCOMPARE(phase->lineEdit()->selectedText(), selected);
    QCOMPARE(fired.count(), changes);
    QCOMPARE(drawn.count(), changes);
    // No entry is ever added, and the picture is drawn with the phase read now.
    QCOMPARE(phase->count(), 4);
    // With no entry selected the reference is drawn from "Phase1=-1", so those rows check the
    // picture too.
    QCOMPARE(ekran->picture(),
        referencePicture(paramsWith("Phase1=" + QString::number(itemIndex)), ekran->size()));
}

void TstPhase::wheel_data()
{
    QTest::addColumn<Actions>("setup");
    QTest::addColumn<QString>("over");
    QTest::addColumn<int>("angle"); // one notch: 120, away from the user
    QTest::addColumn<QString>("focus"); // the control with the focus afterwards
    // Always the index of Phase1, even in rows where the wheel turns over another control.
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("paints");

    // End only moves the cursor, so these two setups give a box the focus without changing its
    // value.
    const Actions inNumP1 { pressKey("NumP1", Qt::Key_End) };
    const Actions inPhase1 { pressKey("Phase1", Qt::Key_End) };
    QTest::newRow("over Phase1 without the focus: nothing")
        << inNumP1 << "Phase1" << -120 << "NumP1" << 1 << 0;
    // 45 lies beyond the box's maximum and stays only while the box keeps the focus. If the wheel
    // took the focus away, the text comparison would show it.
    QTest::newRow("over Phase1 while 45 is typed in Amplitud1: no clamp")
        << Actions { type("Amplitud1", "45") } << "Phase1" << -120 << "Amplitud1" << 1 << 0;
    QTest::newRow("towards the user over Phase1 with the focus: the next entry")
        << inPhase1 << "Phase1" << -120 << "Phase1" << 2 << 1;
    QTest::newRow("away from the user over Phase1 with the focus: the previous entry")
        << inPhase1 << "Phase1" << 120 << "Phase1" << 0 << 1;
    // Up moves from 90 to 0 during setup, before the spy exists, so the expected 0 paints concern
    // the wheel alone.
    QTest::newRow("away from the user at the first entry: nothing")
        << Actions { pressKey("Phase1", Qt::Key_Up) } << "Phase1" << 120 << "Phase1" << 0 << 0;
    QTest::newRow("over Phase1 with no entry selected: the first entry")
        << Actions { type("Phase1", "5") } << "Phase1" << -120 << "Phase1" << 0 << 1;
    QTest::newRow("over the spin box with the focus: nothing")
        << inNumP1 << "NumP1" << 120 << "NumP1" << 1 << 0;
    QTest::newRow("over another spin box: nothing")
        << Actions { type("Amplitud1", "45") } << "NumP2" << 120 << "Amplitud1" << 1 << 0;
    QTest::newRow("over the plot area: nothing")
        << inPhase1 << "Ekran" << -120 << "Phase1" << 1 << 0;
    QTest::newRow("over a colour swatch: nothing")
        << inNumP1 << "Color4" << -120 << "NumP1" << 1 << 0;
}

void TstPhase::wheel()
{
    QFETCH(Actions, setup);
    QFETCH(QString, over);
    QFETCH(int, angle);
    QFETCH(QString, focus);
    QFETCH(int, itemIndex);
    QFETCH(int, paints);

    TForm1* form = m_form.get();
    perform(form, setup);
    // A failed check inside perform() returns only from that helper, so the test has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    // Texts are kept rather than values, and taken after the setup, so a typed "45" is itself part
    // of what must survive the wheel.
    QMap<QString, QString> texts;
    for (const char* name : { "NumP1", "Amplitud1", "NumP2", "Amplitud2", "period1", "Detail1" })
        texts.insert(QLatin1String(name), control<ui::TSpinEdit>(form, name)->text());
    const int indexBefore = control<ui::TComboBox>(form, "Phase1")->ItemIndex();
    QSignalSpy drawn(control<ui::TPaintBox>(form, "Ekran"), &ui::TPaintBox::presented);

    // The namespace is spelled out because the member wheel() hides the helper of the same name in
    // this class.
    perform(form, windowtest::wheel(qPrintable(over), angle));

    QWidget* focused = control(form, qPrintable(focus));
    // A control whose focus is held by its focus proxy counts as focused.
    QVERIFY(focused->hasFocus() || (focused->focusProxy() && focused->focusProxy()->hasFocus()));
    QCOMPARE(control<ui::TComboBox>(form, "Phase1")->ItemIndex(), itemIndex);
    QCOMPARE(drawn.count(), paints);
    // The index now equals itemIndex, so this shows that a turn without a picture left the index
    // as it was before the wheel.
    if (paints == 0)
        QCOMPARE(itemIndex, indexBefore);
    // No box was clamped or stepped.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        QCOMPARE(control<ui::TSpinEdit>(form, qPrintable(it.key()))->text(), it.value());
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the definition.
ZELKS_WINDOW_TEST_MAIN(TstPhase)
#include "tst_phase.moc"
