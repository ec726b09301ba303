// ui::TComboBox, the phase box: its keys and the entries of its list chosen.
#include "support/keys.h"
#include "support/offscreen.h"
#include "ui/tcombobox.h"
#include "widgetwindows.h"

#include <QtTest>

using namespace widgettest;

// Each test function runs once per data row on a fresh PhaseWindow whose box starts at entry 1,
// "90". A row replays its key events, then the index, text and number of Change signals are
// compared with what it expects. One test drives the box by keys alone, the other opens the list
// and clicks an entry. The default locale noted at the start is put back after every row.
class TstTComboBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_locale = QLocale(); }
    void cleanup() { QLocale::setDefault(m_locale); }

    void phaseKeys_data();
    void phaseKeys();
    void phaseFromList_data();
    void phaseFromList();

private:
    QLocale m_locale;
};

void TstTComboBox::phaseKeys_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("changes");

    QTest::newRow("Down key chooses the next entry")
        << QTestEventList(Keys().press(Qt::Key_Down)) << 2 << "180" << 1;
    QTest::newRow("Up key chooses the previous entry")
        << QTestEventList(Keys().press(Qt::Key_Up)) << 0 << "0" << 1;
    QTest::newRow("Up key twice stops at the first entry")
        << QTestEventList(Keys().press(Qt::Key_Up).press(Qt::Key_Up)) << 0 << "0" << 1;
    // From entry 1 the presses go to 2, then 3, and the third has nowhere to go, so three keys
    // give two changes.
    QTest::newRow("Down key three times")
        << QTestEventList(Keys().press(Qt::Key_Down).press(Qt::Key_Down).press(Qt::Key_Down)) << 3
        << "270" << 2;
    // Selecting all first makes "5" replace "90"; matching no entry, it drops the index to -1 and
    // counts as one change.
    QTest::newRow("a digit typed over the text that matches no entry")
        << QTestEventList(Keys().selectAll().type("5")) << -1 << "5" << 1;
}

void TstTComboBox::phaseKeys()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, itemIndex);
    QFETCH(QString, text);
    QFETCH(int, changes);

    PhaseWindow w;
    QVERIFY(w.ready());
    ui::TComboBox* phase = w.phase;
    QVERIFY(phase->isEditable());
    QCOMPARE(phase->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(phase->ItemIndex(), 1);
    QCOMPARE(phase->currentText(), QStringLiteral("90"));

    QSignalSpy changeSpy(phase, &ui::TComboBox::Change);
    keys.simulate(phase);
    QCOMPARE(phase->ItemIndex(), itemIndex);
    QCOMPARE(phase->currentText(), text);
    QCOMPARE(changeSpy.count(), changes);
    QVERIFY(allFrom(changeSpy, phase));
}

void TstTComboBox::phaseFromList_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("changes");

    QTest::newRow("another entry") << QTestEventList() << 3 << 1;
    QTest::newRow("the selected entry") << QTestEventList() << 1 << 0;
    // Typing "5" moves the index from 1 to -1, and clicking entry 1 moves it back: two changes,
    // though the entry is the starting one.
    QTest::newRow("the entry selected before an edit that matches none")
        << QTestEventList(Keys().selectAll().type("5")) << 1 << 2;
}

void TstTComboBox::phaseFromList()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, entry);
    QFETCH(int, changes);

    PhaseWindow w;
    QVERIFY(w.ready());
    ui::TComboBox* phase = w.phase;
    // Set up before the keys are replayed, so changes made by typing count as well as the click.
    QSignalSpy changeSpy(phase, &ui::TComboBox::Change);
    keys.simulate(phase);

    phase->showPopup();
    QAbstractItemView* list = phase->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QRect item = list->visualRect(list->model()->index(entry, 0));
    // visualRect() gives viewport coordinates, so the click goes to the viewport, not the view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(phase->ItemIndex(), entry);
    QCOMPARE(phase->currentText(), phase->itemText(entry));
    QCOMPARE(changeSpy.count(), changes);
}

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed.
    testsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    TstTComboBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tcombobox.moc"
