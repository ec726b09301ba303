// The about view: "О программе" and the OK button switch between the plot and the about text,
// set the window back to its width of 490 and move the focus out of hidden inputs; the text can be
// edited for the run; the web address is one request to the desktop per click, and its hint.
#include "ui/authorsite.h"
#include "ui/tmemo.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QUrl>
#include <QWheelEvent>

using windowtest::control;

namespace {

const QStringList plotView = { "Ekran", "GrBox1", "GrBox2", "GrBox3" };
const QStringList aboutView = { "Memo1", "Link_wuk", "Button1" };

} // namespace

// The tests work on m_form, the window held by the base class. Two of them release it, one to use
// a window that is not shown and one to start a second window. A slot ending in _data fills the
// table for the slot of the same name, which runs once per row.
class TstAbout : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void views_data();
    void views();
    void toggleDrawsNothingAndTheReturnRepaints();
    void toggleOfAWindowNotShownYet();
    void widthBackTo490_data();
    void widthBackTo490();
    void widenedAboutViewKeepsItsControls();
    void textEditsLastTheRun();
    void textStaysStillWhileItFits_data();
    void textStaysStillWhileItFits();
    void hidingAFocusedInputIsALossOfFocus_data();
    void hidingAFocusedInputIsALossOfFocus();
    void linkOpensTheAddressOncePerClick_data();
    void linkOpensTheAddressOncePerClick();
    void linkHint_data();
    void linkHint();
    void inputContextMenuInRussian();

private:
    // "О программе" clicked on the menu bar, or the OK button clicked.
    void clickAbout();
    void clickOk();
};

// A command on the menu bar has no widget of its own, so the click goes to the bar, at the centre
// of the rectangle it gives the action. The command is a toggle: called in the about view, this
// returns to the plot.
void TstAbout::clickAbout()
{
    auto* bar = control<QMenuBar>(m_form.get(), "MainMenu1");
    auto* about = control<QAction>(m_form.get(), "N2");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(about).center());
}

void TstAbout::clickOk()
{
    QTest::mouseClick(control<QPushButton>(m_form.get(), "Button1"), Qt::LeftButton);
}

void TstAbout::views_data()
{
    QTest::addColumn<QString>("clicks"); // 'a': "О программе", 'o': OK
    QTest::addColumn<bool>("aboutShown");
    QTest::newRow("at start: the plot") << "" << false;
    QTest::newRow("О программе: the about view") << "a" << true;
    QTest::newRow("О программе twice: the plot again") << "aa" << false;
    QTest::newRow("OK: the plot again") << "ao" << false;
    // Traced: the first a shows the about text, o returns to the plot, the second a shows the text
    // again, so true is expected. A toggle that kept a count of its own apart from OK would go
    // wrong here.
    QTest::newRow("OK, then О программе: the about view") << "aoa" << true;
    QTest::newRow("three times: the about view") << "aaa" << true;
}

void TstAbout::views()
{
    QFETCH(QString, clicks);
    QFETCH(bool, aboutShown);
    for (const QChar click : clicks) {
        if (click == u'a')
            clickAbout();
        else
            clickOk();
    }
    for (const QString& name : plotView)
        QVERIFY2(
            control(m_form.get(), qPrintable(name))->isVisible() == !aboutShown, qPrintable(name));
    for (const QString& name : aboutView)
        QVERIFY2(
            control(m_form.get(), qPrintable(name))->isVisible() == aboutShown, qPrintable(name));
    // Both views keep the menu, the status bar and the menu command as it is.
    QVERIFY(control(m_form.get(), "MainMenu1")->isVisible());
    QVERIFY(control(m_form.get(), "StatusBar1")->isVisible());
    auto* about = control<QAction>(m_form.get(), "N2");
    QCOMPARE(about->text(), QStringLiteral("О программе"));
    QVERIFY(!about->isCheckable());
    // An empty list of changes stands for the inputs as the window starts with them: switching
    // views must not alter one.
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
    // No input in a hidden group box keeps the focus.
    if (QWidget* focus = QApplication::focusWidget(); focus && aboutShown)
        for (const char* box : { "GrBox1", "GrBox2", "GrBox3" })
            QVERIFY2(
                !control(m_form.get(), box)->isAncestorOf(focus), qPrintable(focus->objectName()));
}

// Magenta serves as a marker: as long as picture() equals the scribbled image, no drawing has
// taken place. The first half checks that leaving the plot draws nothing, the second that
// returning to it brings a full new picture.
void TstAbout::toggleDrawsNothingAndTheReturnRepaints()
{
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QSignalSpy paints(ekran, &ui::TPaintBox::Paint);
    ekran->surface().fill(Qt::magenta); // whoever draws next draws over this
    // QImage shares its data until one copy is written to, so this copy stays magenta even after
    // the surface is drawn over.
    const QImage scribbled = ekran->surface();
    clickAbout();
    QCoreApplication::processEvents();
    QCOMPARE(ekran->picture(), scribbled);
    QCOMPARE(paints.size(), 0);

    clickOk();
    const QImage expected = windowtest::referencePicture(plot::PlotParams {}, ekran->size());
    // The paint arrives through the event loop after clickOk() has returned, so the comparison is
    // retried rather than made once.
    QTRY_COMPARE(ekran->picture(), expected);
    QVERIFY(paints.size() >= 1); // the platform's paint of the shown area, not the toggle
    QTRY_COMPARE(windowtest::onScreen(ekran), expected);
}

// isHidden() asks whether a control was itself hidden, where isVisible() would be false for each
// control here because the window is not shown. N2Click() is called directly since there is no
// shown menu bar to click.
void TstAbout::toggleOfAWindowNotShownYet()
{
    // Before the window is shown no control of it is visible; the view is still told by Ekran.
    m_form.reset();
    TForm1 fresh;
    fresh.N2Click();
    for (const QString& name : plotView)
        QVERIFY2(control(&fresh, qPrintable(name))->isHidden(), qPrintable(name));
    for (const QString& name : aboutView)
        QVERIFY2(!control(&fresh, qPrintable(name))->isHidden(), qPrintable(name));
    fresh.N2Click();
    for (const QString& name : plotView)
        QVERIFY2(!control(&fresh, qPrintable(name))->isHidden(), qPrintable(name));
    for (const QString& name : aboutView)
        QVERIFY2(control(&fresh, qPrintable(name))->isHidden(), qPrintable(name));
}

void TstAbout::widthBackTo490_data()
{
    QTest::addColumn<int>("width"); // outer width before the toggle
    QTest::addColumn<int>("toggles");
    QTest::newRow("490, into the about view") << 490 << 1;
    QTest::newRow("490, there and back") << 490 << 2;
    QTest::newRow("600, into the about view") << 600 << 1;
    QTest::newRow("1200, into the about view") << 1200 << 1;
    QTest::newRow("491, there and back") << 491 << 2;
}

void TstAbout::widthBackTo490()
{
    QFETCH(int, width);
    QFETCH(int, toggles);
    m_form->setOuterWidth(width);
    // The widening has to take effect, otherwise the check for 490 after the toggle would pass on
    // a window that had that width all along.
    QCOMPARE(m_form->outerWidth(), width);
    const QPoint place = m_form->pos();
    const int height = m_form->height();
    for (int i = 0; i < toggles; ++i) {
        // For 491 and two toggles the widths run 491, 490, 491, 490: the second toggle too starts
        // from a wide window, so each direction is shown to narrow it.
        if (i > 0)
            m_form->setOuterWidth(width); // widened again in between
        clickAbout();
        QCOMPARE(m_form->outerWidth(), 490);
    }
    QCOMPARE(m_form->pos(), place);
    QCOMPARE(m_form->height(), height);
    // The resize rule ran, hidden controls included: the stored layout again.
    QCOMPARE(control(m_form.get(), "Ekran")->geometry(), QRect(0, 0, 361, 361));
    // 361 above and 365 here follow from the width: 490 - 129 and 490 - 125, the same margins as
    // the next test uses for 700.
    for (const char* box : { "GrBox1", "GrBox2", "GrBox3" })
        QCOMPARE(control(m_form.get(), box)->x(), 365);
}

// The about controls have fixed places, while the plot controls follow the width even when hidden:
// at 700 Ekran is 571 wide and GrBox2 stands at 575.
void TstAbout::widenedAboutViewKeepsItsControls()
{
    clickAbout();
    QList<QRect> places;
    for (const QString& name : aboutView)
        places << control(m_form.get(), qPrintable(name))->geometry();
    m_form->setOuterWidth(700);
    QCoreApplication::processEvents();
    for (qsizetype i = 0; i < aboutView.size(); ++i)
        QCOMPARE(control(m_form.get(), qPrintable(aboutView[i]))->geometry(), places[i]);
    // The hidden plot view follows the width and comes back laid out for 490.
    QCOMPARE(control(m_form.get(), "Ekran")->width(), 700 - 129);
    QCOMPARE(control(m_form.get(), "GrBox2")->x(), 700 - 125);
    clickOk();
    QCOMPARE(m_form->outerWidth(), 490);
    QCOMPARE(control(m_form.get(), "Ekran")->width(), 361);
    QCOMPARE(control(m_form.get(), "GrBox2")->x(), 365);
}

void TstAbout::textEditsLastTheRun()
{
    auto* memo = control<ui::TMemo>(m_form.get(), "Memo1");
    const QString stored = memo->toPlainText();
    clickAbout();
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, { 5, 5 });
    QVERIFY(memo->hasFocus());
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, " edited");
    QCOMPARE(memo->toPlainText(), stored + " edited");
    clickAbout();
    clickAbout();
    QCOMPARE(memo->toPlainText(), stored + " edited");
    clickOk();
    clickAbout();
    QCOMPARE(memo->toPlainText(), stored + " edited");
    // A new window, as after a restart, shows the stored text.
    m_form.reset();
    // The old window is released before this call; by assignment alone the new one would be
    // created while the old still existed.
    m_form = windowtest::startWindow();
    QCOMPARE(control<ui::TMemo>(m_form.get(), "Memo1")->toPlainText(), stored);
}

void TstAbout::textStaysStillWhileItFits_data()
{
    QTest::addColumn<int>("addedLines"); // empty lines typed at the end of the text first
    QTest::addColumn<QString>("way"); // how the user tries to move the text
    QTest::addColumn<bool>("scrolls");
    const QStringList ways { "click on the last line", "Ctrl+End", "Down 20 times", "Page Down",
        "wheel" };
    for (const QString& way : ways)
        QTest::addRow("stored text, %s", qPrintable(way)) << 0 << way << false;
    // Grown past the box, the text scrolls so that the caret stays in sight.
    QTest::newRow("five lines more, Ctrl+End") << 5 << "Ctrl+End" << true;
    QTest::newRow("five lines more, wheel") << 5 << "wheel" << true;
}

void TstAbout::textStaysStillWhileItFits()
{
    QFETCH(int, addedLines);
    QFETCH(QString, way);
    QFETCH(bool, scrolls);
    clickAbout();
    auto* memo = control<ui::TMemo>(m_form.get(), "Memo1");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, { 5, 5 });
    QVERIFY(memo->hasFocus());
    if (addedLines > 0) {
        memo->moveCursor(QTextCursor::End);
        for (int i = 0; i < addedLines; ++i)
            QTest::keyClick(memo, Qt::Key_Return);
        // Back to the start, because typing at the end has scrolled the text; the checks that
        // follow need it at the top.
        memo->moveCursor(QTextCursor::Start);
    }
    QCOMPARE(memo->textFits(), addedLines == 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    // Where the first line stands (the caret's own moves aside, the picture is the same).
    const auto firstLineTop
        = [memo] { return memo->cursorRect(QTextCursor(memo->document())).top(); };
    // cursorRect() is in viewport coordinates, so the top of the document's first position moves
    // up when the text scrolls and stays the same when just the caret moves.
    const int before = firstLineTop();

    if (way == u"click on the last line") {
        QTextCursor end(memo->document()->lastBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->cursorRect(end).center());
    } else if (way == u"Ctrl+End") {
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    } else if (way == u"Down 20 times") {
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(memo, Qt::Key_Down);
    } else if (way == u"Page Down") {
        QTest::keyClick(memo, Qt::Key_PageDown);
    } else {
        const QPointF centre = QRectF(memo->viewport()->rect()).center();
        // Three notches of 120 each, negative for a turn towards the user, which moves the text
        // on. The event is sent straight to the viewport, which takes the wheel for the text.
        QWheelEvent turn(centre, memo->viewport()->mapToGlobal(centre), QPoint(),
            QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &turn);
    }
    QCoreApplication::processEvents();
    QCOMPARE(memo->verticalScrollBar()->value() > 0, scrolls);
    QCOMPARE(firstLineTop() != before, scrolls);
}

void TstAbout::hidingAFocusedInputIsALossOfFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<int>("changes"); // change events fired by the toggle
    // Detail1 goes up to 100, so 150 is cut to 100 when the focus leaves, and that is one change.
    // For 7 there is nothing to cut and so no event.
    QTest::newRow("Detail1 above its maximum") << "Detail1"
                                               << "150"
                                               << "100" << 1;
    QTest::newRow("Amplitud2 above its maximum") << "Amplitud2"
                                                 << "45"
                                                 << "30" << 1;
    QTest::newRow("Detail1 within its range") << "Detail1"
                                              << "7"
                                              << "7" << 0;
}

// The toggle hides the group box of the focused input, and that must act like leaving the input by
// hand: an out-of-range number is brought into range and the change is announced once.
void TstAbout::hidingAFocusedInputIsALossOfFocus()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, afterwards);
    QFETCH(int, changes);
    auto* spin = control<ui::TSpinEdit>(m_form.get(), qPrintable(name));
    auto* edit = spin->findChild<QLineEdit*>(QStringLiteral("edit"));
    QVERIFY(edit);
    windowtest::perform(m_form.get(), windowtest::type(qPrintable(name), typed));
    // While the focus stays, the box holds the number as typed, 150 included; without this check
    // the correction could have happened before the toggle.
    QCOMPARE(spin->text(), typed);
    QVERIFY(edit->hasFocus());

    // The spy starts after the typing, whose own change events would otherwise be counted.
    QSignalSpy changed(spin, &ui::TSpinEdit::Change);
    clickAbout();
    QCOMPARE(spin->text(), afterwards);
    QCOMPARE(changed.size(), changes);
    QVERIFY(!edit->hasFocus());
    clickOk();
    QCOMPARE(spin->text(), afterwards);
}

void TstAbout::linkOpensTheAddressOncePerClick_data()
{
    QTest::addColumn<int>("clicks");
    QTest::newRow("one click") << 1;
    QTest::newRow("three clicks") << 3;
}

void TstAbout::linkOpensTheAddressOncePerClick()
{
    QFETCH(int, clicks);
    // The recorder is in place before the first click and covers further schemes besides http, so
    // a request in a wrong form would be recorded and fail the comparison.
    windowtest::UrlRecorder recorder({ "http", "https", "file", "mailto" });
    clickAbout();
    auto* link = control(m_form.get(), "Link_wuk");
    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // A press that ends outside the label is no click.
    QTest::mousePress(link, Qt::LeftButton, {}, link->rect().center());
    QTest::mouseRelease(link, Qt::LeftButton, {}, link->rect().bottomRight() + QPoint(5, 5));

    // The list holds the address clicks times, so both a missing and a repeated request fail, as
    // does one from the press dragged off the label.
    const QList<QUrl> expected(clicks, QUrl(QString::fromUtf8(ui::authorSite)));
    QCOMPARE(recorder.requests, expected);
    // Nothing else changes: still the about view, no window of the program's own.
    QVERIFY(control(m_form.get(), "Memo1")->isVisible());
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }),
        1);
}

void TstAbout::linkHint_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the web address") << "Link_wuk" << QString::fromUtf8(ui::authorSite);
    QTest::newRow("the about text") << "Memo1" << QString();
    QTest::newRow("the OK button") << "Button1" << QString();
}

void TstAbout::linkHint()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    clickAbout();
    auto* status = control<QStatusBar>(m_form.get(), "StatusBar1");
    // From the address first, so that an empty status bar below is a change.
    auto* link = control(m_form.get(), "Link_wuk");
    windowtest::pointAt(link, link->rect().center());
    QCOMPARE(status->currentMessage(), QString::fromUtf8(ui::authorSite));
    QWidget* target = control(m_form.get(), qPrintable(name));
    windowtest::pointAt(target, { 3, 3 });
    QCOMPARE(status->currentMessage(), expected);
}

void TstAbout::inputContextMenuInRussian()
{
    auto* edit = control(m_form.get(), "NumP1")->findChild<QLineEdit*>(QStringLiteral("edit"));
    QVERIFY(edit);
    // The event goes straight to the line edit, whose menu opens as a popup without a loop of its
    // own, so the test goes on and finds it with activePopupWidget().
    QContextMenuEvent event(QContextMenuEvent::Mouse, { 5, 5 }, edit->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList items;
    // Qt puts the shortcut after a tab in an action's text; the part before it is kept, so
    // "&Копировать\tCtrl+C" gives "&Копировать".
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(u'\t', 0, 0);
    // Closed before the comparison, because a failing QCOMPARE returns at once and would leave the
    // menu open.
    menu->close();
    QCOMPARE(items,
        (QStringList { "&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать",
            "В&ставить", "Удалить", "Выделить всё" }));
}

ZELKS_WINDOW_TEST_MAIN(TstAbout)
#include "tst_about.moc"
