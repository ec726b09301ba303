// Editing the numbers as a user does: arrows, keys, typing, pasting, leaving a box, hiding its
// group box, resizing the window. Every picture the plot area is handed is recorded, and the table
// says how often a change was drawn and the values each picture is of; the fit-to-width rule
// corrects period1 or NumP1 at once, and a corrected change is drawn twice.
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QMap>

using namespace windowtest;

namespace {

// The boxes whose Change events are counted and whose texts are compared. Phase1 is not among
// them, so a row that works it can only tell by its paints and leaves the changes and texts
// columns empty.
const QStringList spinBoxes { "NumP1", "Amplitud1", "NumP2", "Amplitud2", "period1", "Detail1" };

// "period1=13 NumP1=4": values by control name.
QMap<QString, QString> valuesIn(const QString& pairs)
{
    // An empty string gives an empty map, and a name given twice keeps its last value. Every pair
    // needs its equals sign: without one the whole text would become both name and value.
    QMap<QString, QString> values;
    for (const QString& pair : pairs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        values.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return values;
}

// Every picture handed to the plot area, and whether each was on the screen at once.
class PaintLog : public QObject {
public:
    // Records from construction on, so it has to be built after the row's setup, or the setup's
    // own paints would be counted. Being a QObject and the context of the connection, it stops
    // recording when it is destroyed.
    explicit PaintLog(TForm1* form)
    {
        auto* ekran = control<ui::TPaintBox>(form, "Ekran");
        connect(ekran, &ui::TPaintBox::presented, this, [this, ekran] {
            pictures << ekran->picture();
            // Kept beside each picture because the reference picture has to be made for the size
            // the area had at that paint, not for its size at the end.
            sizes << ekran->size();
            // Checked inside the signal, before control returns to the test; a later repaint could
            // hide that the picture came late. One mismatch leaves the flag false for the rest of
            // the row.
            shownAtOnce = shownAtOnce && onScreen(ekran) == ekran->picture();
        });
    }

    QList<QImage> pictures;
    QList<QSize> sizes; // of the plot area at each
    bool shownAtOnce = true;
};

} // namespace

// One test body run over a table. The rows state their results relative to the start-up values,
// such as period1 13 and NumP1 4, so each needs a form that no earlier row has edited.
class TstEditing : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void editing_data();
    void editing();
};

// The expected corrections agree with period1 * NumP1 * 6 staying within the limit of 325. At the
// start 13 * 4 * 6 = 312 fits, while period1 14 gives 336 and NumP1 5 gives 390. The corrected box
// gets the largest whole number that fits: with period1 1 that is 54 for NumP1 (324), with NumP1
// 20 it is 2 for period1 (240).
void TstEditing::editing_data()
{
    QTest::addColumn<Actions>("setup"); // done before the recording starts
    // Has to repeat by hand what the setup leaves behind, since the expected pictures are built
    // from this text and not from the boxes.
    QTest::addColumn<QString>("start"); // the inputs the setup changed, as the paints write them
    QTest::addColumn<Actions>("actions");
    // An empty string in the list is a paint with the start values; an empty list means that
    // nothing was painted.
    QTest::addColumn<QStringList>("paints"); // each: the inputs that differ from the start
    // A box that is not named must fire nothing. A correction counts as an event of the box it
    // changes, so one arrow click can give period1=2.
    QTest::addColumn<QString>("changes"); // change events fired, by box
    QTest::addColumn<QString>("texts"); // the boxes' texts at the end that differ from the start

    const QString largest = QStringLiteral("2147483647");
    const Actions period1At1 { type("period1", "1") };
    // The order matters: at 490 a typed NumP1 of 10 would be corrected at once. Typed in the wide
    // window it stays, and narrowing leaves period1 13 with NumP1 10, which is 780 against the
    // limit of 325.
    const Actions widenedThenNarrowed { resizeTo(1000), type("NumP1", "10"), resizeTo(490) };

    // The smallest window: the plot area 361 wide, the limit 325.
    QTest::newRow("period1 up arrow at 13: 14 is corrected to 13, drawn twice")
        << Actions {} << "" << Actions { clickArrow("period1", "up") } << QStringList { "", "" }
        << "period1=2"
        << "";
    QTest::newRow("period1 Up key at 13")
        << Actions {} << "" << Actions { pressKey("period1", Qt::Key_Up) } << QStringList { "", "" }
        << "period1=2"
        << "";
    QTest::newRow("period1 down arrow at 13 needs no correction")
        << Actions {} << "" << Actions { clickArrow("period1", "down") }
        << QStringList { "period1=12" } << "period1=1"
        << "period1=12";
    QTest::newRow("NumP1 up arrow at 4: 5 is corrected to 4, drawn twice")
        << Actions {} << "" << Actions { clickArrow("NumP1", "up") } << QStringList { "", "" }
        << "NumP1=2"
        << "";
    // Typing replaces the old number, so the first key alone makes 2 and is drawn. The second
    // makes 20, which is corrected to 13 and drawn twice. The three events are for 2, 20 and 13.
    QTest::newRow("20 typed into period1: 2 drawn, then 13")
        << Actions {} << "" << Actions { type("period1", "20") }
        << QStringList { "period1=2", "period1=13", "period1=13" } << "period1=3"
        << "";
    // 54 passes the width rule, so it is drawn as typed; the box's own maximum of 20 is applied
    // only when the box is left.
    QTest::newRow("period1 1, 54 typed into NumP1 fits, 20 after leaving")
        << period1At1 << "period1=1" << Actions { type("NumP1", "54"), leave() }
        << QStringList { "NumP1=5", "NumP1=54", "NumP1=20" } << "NumP1=3"
        << "NumP1=20";
    // Here the maximum applies without leaving the box: a number set by the correction is clamped
    // at once, while a typed one waits.
    QTest::newRow("period1 1, 60 typed into NumP1: corrected to 54, clamped to 20")
        << period1At1 << "period1=1" << Actions { type("NumP1", "60") }
        << QStringList { "NumP1=6", "NumP1=20", "NumP1=20" } << "NumP1=3"
        << "NumP1=20";
    QTest::newRow("NumP1 20 limits period1 to 2: 3 typed")
        << Actions { type("period1", "2"), type("NumP1", "20") } << "period1=2 NumP1=20"
        << Actions { type("period1", "3") } << QStringList { "", "" } << "period1=2"
        << "";
    QTest::newRow("NumP1 20 limits period1 to 2: up arrow")
        << Actions { type("period1", "2"), type("NumP1", "20") } << "period1=2 NumP1=20"
        << Actions { clickArrow("period1", "up") } << QStringList { "", "" } << "period1=2"
        << "";
    // The 5 is already back at 2 when the 0 arrives, and that key again makes a number over the
    // limit. Each key therefore gives two events and two paints, all four with the start values.
    QTest::newRow("NumP1 20 limits period1 to 2: 50 typed")
        << Actions { type("period1", "2"), type("NumP1", "20") } << "period1=2 NumP1=20"
        << Actions { type("period1", "50") } << QStringList { "", "", "", "" } << "period1=4"
        << "";
    QTest::newRow("0 in period1: drawn with 0, 1 after leaving")
        << Actions {} << "" << Actions { type("period1", "0"), leave() }
        << QStringList { "period1=0", "period1=1" } << "period1=2"
        << "period1=1";
    QTest::newRow("0 in NumP1: drawn with 0, 1 after leaving")
        << Actions {} << "" << Actions { type("NumP1", "0"), leave() }
        << QStringList { "NumP1=0", "NumP1=1" } << "NumP1=2"
        << "NumP1=1";
    QTest::newRow("negative period1: the sign alone reads 1, then -5")
        << Actions {} << "" << Actions { type("period1", "-5"), leave() }
        << QStringList { "period1=1", "period1=-5", "period1=1" } << "period1=3"
        << "period1=1";
    QTest::newRow("negative NumP1") << Actions {} << "" << Actions { type("NumP1", "-3"), leave() }
                                    << QStringList { "NumP1=1", "NumP1=-3", "NumP1=1" } << "NumP1=3"
                                    << "NumP1=1";
    // Multiplied by NumP1 4 this number no longer fits in 32 bits and would wrap to -4, which
    // looks narrow enough. The row holds the rule to 13 all the same.
    QTest::newRow("largest 32-bit number pasted into period1 is corrected at once")
        << Actions {} << "" << Actions { paste("period1", largest) } << QStringList { "", "" }
        << "period1=2"
        << "";
    QTest::newRow("largest 32-bit number pasted into NumP1 is corrected at once")
        << Actions {} << "" << Actions { paste("NumP1", largest) } << QStringList { "", "" }
        << "NumP1=2"
        << "";
    // The same number as in the rows above, 2147483647, written in hexadecimal: the box has to
    // read it as a number and correct it in the same way.
    QTest::newRow("ten-character hexadecimal pattern pasted into period1")
        << Actions {} << "" << Actions { paste("period1", "0x7FFFFFFF") } << QStringList { "", "" }
        << "period1=2"
        << "";
    // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits. It counts as 1 instead,
    // which is in range, so leaving the box neither rewrites the text nor fires a second event.
    QTest::newRow("ten digits beyond 32 bits pasted into period1 read as 1 and stay")
        << Actions {} << "" << Actions { paste("period1", "4294967296"), leave() }
        << QStringList { "period1=1" } << "period1=1"
        << "period1=4294967296";
    QTest::newRow("ten digits beyond 32 bits pasted into NumP1 read as 1 and stay")
        << Actions {} << "" << Actions { paste("NumP1", "9999999999"), leave() }
        << QStringList { "NumP1=1" } << "NumP1=1"
        << "NumP1=9999999999";
    // A negative number never exceeds the limit, so it is drawn as it is, and the minimum of 1
    // comes only with leaving.
    QTest::newRow("smallest 32-bit number pasted into period1 is not corrected")
        << Actions {} << "" << Actions { paste("period1", "-2147483648"), leave() }
        << QStringList { "period1=-2147483648", "period1=1" } << "period1=2"
        << "period1=1";
    // The resize alone corrects nothing; the next change that applies the rule does. A change of
    // NumP2 adjusts NumP1 and keeps period1: 325 / (13 * 6) is a little over 4.
    QTest::newRow("widened to 1000, NumP1 10 fits; narrowed, NumP2 up arrow sets NumP1 to 4")
        << widenedThenNarrowed << "NumP1=10" << Actions { clickArrow("NumP2", "up") }
        << QStringList { "NumP2=9 NumP1=4", "NumP2=9 NumP1=4" } << "NumP2=1 NumP1=1"
        << "NumP2=9 NumP1=4";
    // A change of Amplitud2 adjusts the other factor, period1, and keeps NumP1: 325 / (10 * 6) is
    // a little over 5.
    QTest::newRow("widened, narrowed: Amplitud2 up arrow sets period1 to 5")
        << widenedThenNarrowed << "NumP1=10" << Actions { clickArrow("Amplitud2", "up") }
        << QStringList { "Amplitud2=9 period1=5", "Amplitud2=9 period1=5" }
        << "Amplitud2=1 period1=1"
        << "Amplitud2=9 period1=5";
    // Detail1 and Phase1 are drawn once with the plot still too wide, so NumP1 stays at 10 in the
    // picture and in the box.
    QTest::newRow("widened, narrowed: Detail1 applies no rule")
        << widenedThenNarrowed << "NumP1=10" << Actions { clickArrow("Detail1", "up") }
        << QStringList { "Detail1=6" } << "Detail1=1"
        << "Detail1=6";
    QTest::newRow("widened, narrowed: Phase1 applies no rule")
        << widenedThenNarrowed << "NumP1=10" << Actions { pressKey("Phase1", Qt::Key_Down) }
        << QStringList { "Phase1=2" } << ""
        << "";
    QTest::newRow("0 typed into Amplitud2 is not corrected")
        << Actions {} << "" << Actions { type("Amplitud2", "0"), leave() }
        << QStringList { "Amplitud2=0", "Amplitud2=1" } << "Amplitud2=2"
        << "Amplitud2=1";
    // The box is not left here, so the text keeps its negative number, and the minimum is not
    // applied.
    QTest::newRow("negative Amplitud1 is not corrected")
        << Actions {} << "" << Actions { type("Amplitud1", "-7") }
        << QStringList { "Amplitud1=1", "Amplitud1=-7" } << "Amplitud1=2"
        << "Amplitud1=-7";
    QTest::newRow("largest 32-bit number pasted into Amplitud1, 30 after leaving")
        << Actions {} << "" << Actions { paste("Amplitud1", largest), leave() }
        << QStringList { "Amplitud1=2147483647", "Amplitud1=30" } << "Amplitud1=2"
        << "Amplitud1=30";
    // The sign alone reads as 0 here but as 1 in period1, NumP1 and Amplitud1: text that is not
    // yet a number counts as the lowest value of its box.
    QTest::newRow("negative NumP2 is not corrected")
        << Actions {} << "" << Actions { type("NumP2", "-5") }
        << QStringList { "NumP2=0", "NumP2=-5" } << "NumP2=2"
        << "NumP2=-5";
    QTest::newRow("0 typed into Detail1, 1 after leaving")
        << Actions {} << "" << Actions { type("Detail1", "0"), leave() }
        << QStringList { "Detail1=0", "Detail1=1" } << "Detail1=2"
        << "Detail1=1";
    QTest::newRow("NumP2 25 typed, 20 after leaving")
        << Actions {} << "" << Actions { type("NumP2", "25"), leave() }
        << QStringList { "NumP2=2", "NumP2=25", "NumP2=20" } << "NumP2=3"
        << "NumP2=20";
    // Hiding the group box has to end the editing as leaving the box does, or the picture would
    // keep a number out of range that the user can no longer see.
    QTest::newRow("Amplitud1 45 typed, 30 when its group box is hidden")
        << Actions {} << "" << Actions { type("Amplitud1", "45"), hide("GrBox1") }
        << QStringList { "Amplitud1=4", "Amplitud1=45", "Amplitud1=30" } << "Amplitud1=3"
        << "Amplitud1=30";
    // However many group boxes are hidden, the number is clamped and drawn once.
    QTest::newRow("NumP2 25 typed, 20 when the three group boxes are hidden")
        << Actions {} << ""
        << Actions { type("NumP2", "25"), hide("GrBox1"), hide("GrBox2"), hide("GrBox3") }
        << QStringList { "NumP2=2", "NumP2=25", "NumP2=20" } << "NumP2=3"
        << "NumP2=20";
    QTest::newRow("Detail1 0 typed, 1 when its group box is hidden")
        << Actions {} << "" << Actions { type("Detail1", "0"), hide("GrBox3") }
        << QStringList { "Detail1=0", "Detail1=1" } << "Detail1=2"
        << "Detail1=1";
    QTest::newRow("Detail1 0 typed, 1 when its group box is hidden last of the three")
        << Actions {} << ""
        << Actions { type("Detail1", "0"), hide("GrBox1"), hide("GrBox2"), hide("GrBox3") }
        << QStringList { "Detail1=0", "Detail1=1" } << "Detail1=2"
        << "Detail1=1";
    // At the end of its range an arrow leaves the number as it is, and with no change there is
    // neither an event nor a paint. The next three rows hold the same for other ends.
    QTest::newRow("Detail1 up arrow at 100 fires nothing, draws nothing")
        << Actions { type("Detail1", "100") } << "Detail1=100"
        << Actions { clickArrow("Detail1", "up") } << QStringList {} << ""
        << "";
    QTest::newRow("NumP2 down arrow at 0")
        << Actions { type("NumP2", "0") } << "NumP2=0" << Actions { clickArrow("NumP2", "down") }
        << QStringList {} << ""
        << "";
    QTest::newRow("period1 down arrow at 1")
        << period1At1 << "period1=1" << Actions { clickArrow("period1", "down") } << QStringList {}
        << ""
        << "";
    QTest::newRow("NumP1 up arrow at 20")
        << Actions { type("period1", "2"), type("NumP1", "20") } << "period1=2 NumP1=20"
        << Actions { clickArrow("NumP1", "up") } << QStringList {} << ""
        << "";
    QTest::newRow("Alt+letter types nothing in a spin box")
        << Actions {} << "" << Actions { pressKey("period1", Qt::Key_X, Qt::AltModifier) }
        << QStringList {} << ""
        << "";
    QTest::newRow("Alt+digit types nothing in a spin box")
        << Actions {} << "" << Actions { pressKey("Amplitud2", Qt::Key_5, Qt::AltModifier) }
        << QStringList {} << ""
        << "";
    QTest::newRow("Meta+digit types nothing in a spin box")
        << Actions {} << "" << Actions { pressKey("Amplitud2", Qt::Key_5, Qt::MetaModifier) }
        << QStringList {} << ""
        << "";
    // Amplitud2 starts at 8. One undo step takes back the 9 and brings back the replaced 8, which
    // is a change of its own: a second event and a paint with the start values.
    QTest::newRow("Ctrl+Z undoes a typed digit")
        << Actions {} << ""
        << Actions { type("Amplitud2", "9"), pressKey("Amplitud2", Qt::Key_Z, Qt::ControlModifier) }
        << QStringList { "Amplitud2=9", "" } << "Amplitud2=2"
        << "";
}

void TstEditing::editing()
{
    QFETCH(Actions, setup);
    QFETCH(QString, start);
    QFETCH(Actions, actions);
    QFETCH(QStringList, paints);
    QFETCH(QString, changes);
    QFETCH(QString, texts);

    TForm1* form = m_form.get();
    perform(form, setup);
    // A check that fails inside perform returns only from perform, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    // Lets repaints still pending from the setup happen now, before anything is recorded;
    // otherwise they would appear as extra paints of the row.
    QCoreApplication::processEvents();
    QMap<QString, QString> startTexts;
    QMap<QString, int> fired;
    for (const QString& name : spinBoxes) {
        auto* box = control<ui::TSpinEdit>(form, qPrintable(name));
        startTexts.insert(name, box->text());
        // Connected after the setup, so only the row's own actions count. A box enters the map
        // with its first event, which is why silent boxes are missing from the expected map too.
        connect(box, &ui::TSpinEdit::Change, this, [&fired, name] { ++fired[name]; });
    }
    PaintLog log(form);

    perform(form, actions);
    if (QTest::currentTestFailed())
        return;

    // Each picture is the plot library's of the values the row expects, in their order.
    QCOMPARE(log.pictures.size(), paints.size());
    // The comparison of the counts above has already ended the test if they differ, so the index
    // is valid in all three lists.
    for (qsizetype i = 0; i < paints.size(); ++i) {
        // The paint's values come after the start's because they have to win: in the narrowed rows
        // NumP1=10 from the start is followed by NumP1=4.
        const plot::PlotParams expected = paramsWith(start + ' ' + paints[i]);
        QVERIFY2(log.pictures[i] == referencePicture(expected, log.sizes[i]),
            qPrintable(
                QStringLiteral("paint %1 is not the picture of ").arg(i) + describe(expected)));
    }
    QVERIFY(log.shownAtOnce);
    QMap<QString, int> expectedFired;
    const QMap<QString, QString> changeCounts = valuesIn(changes);
    for (auto it = changeCounts.begin(); it != changeCounts.end(); ++it)
        expectedFired.insert(it.key(), it.value().toInt());
    QCOMPARE(fired, expectedFired);
    QMap<QString, QString> expectedTexts = startTexts;
    // Replaces only the boxes the row names; the others must still show the text they had after
    // the setup.
    expectedTexts.insert(valuesIn(texts));
    QMap<QString, QString> shown;
    for (const QString& name : spinBoxes)
        shown.insert(name, control<ui::TSpinEdit>(form, qPrintable(name))->text());
    QCOMPARE(shown, expectedTexts);
}

ZELKS_WINDOW_TEST_MAIN(TstEditing)
#include "tst_editing.moc"
