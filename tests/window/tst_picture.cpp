// The picture in the plot area follows the inputs: every change of a spin box or of the phase,
// made with the keys or the mouse, is drawn from the values the controls hold at that moment and
// is on the screen before the change's handler returns, drawn once.
#include "ui/tcombobox.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QSignalSpy>
#include <functional>

using windowtest::Action;
using windowtest::control;

Q_DECLARE_METATYPE(std::function<void(plot::PlotParams&)>)

class TstPicture : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void startUpPicture();
    void changeRedrawsAtOnce_data();
    void changeRedrawsAtOnce();
    void paintDrawsTheCurrentValues();
    void denseScreenShowsWholePixels();
};

void TstPicture::startUpPicture()
{
    const auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    const QImage expected = windowtest::referencePicture(plot::PlotParams {}, ekran->size());
    QCOMPARE(windowtest::onScreen(ekran), expected);
}

void TstPicture::changeRedrawsAtOnce_data()
{
    using windowtest::clickArrow;
    using windowtest::pressKey;
    using windowtest::type;
    QTest::addColumn<Action>("action");
    // At each change event the action fires, the inputs that differ from the start-up values.
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("Amplitud1 down arrow")
        << clickArrow("Amplitud1", "down") << QStringList { "Amplitud1=29" };
    QTest::newRow("Amplitud2 Up key")
        << pressKey("Amplitud2", Qt::Key_Up) << QStringList { "Amplitud2=9" };
    QTest::newRow("NumP1 down arrow") << clickArrow("NumP1", "down") << QStringList { "NumP1=3" };
    QTest::newRow("NumP2 typed 3") << type("NumP2", "3") << QStringList { "NumP2=3" };
    QTest::newRow("NumP2 typed 0, its minimum") << type("NumP2", "0") << QStringList { "NumP2=0" };
    QTest::newRow("period1 Down key")
        << pressKey("period1", Qt::Key_Down) << QStringList { "period1=12" };
    QTest::newRow("Detail1 up arrow") << clickArrow("Detail1", "up") << QStringList { "Detail1=6" };
    // Read as typed while the box has the focus, beyond its maximum; the unit stays 30.
    QTest::newRow("Amplitud1 typed 45")
        << type("Amplitud1", "45") << QStringList { "Amplitud1=4", "Amplitud1=45" };
    QTest::newRow("Phase1 Up key to entry 0")
        << pressKey("Phase1", Qt::Key_Up) << QStringList { "Phase1=0" };
    QTest::newRow("Phase1 Down key to entry 2")
        << pressKey("Phase1", Qt::Key_Down) << QStringList { "Phase1=2" };
}

void TstPicture::changeRedrawsAtOnce()
{
    QFETCH(Action, action);
    QFETCH(QStringList, shown);

    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QWidget* input = control(m_form.get(), qPrintable(action.control));
    QVERIFY(input);

    // Connected after the layout's binding, so this runs right after the handler, before the
    // event loop could paint: whatever the screen shows now the handler put there.
    QSignalSpy paintRequests(ekran, &ui::TPaintBox::Paint);
    qsizetype seen = 0;
    bool shownAtOnce = true;
    bool drawnOnce = true;
    const auto check = [&] {
        const QImage now = windowtest::referencePicture(
            windowtest::paramsWith(shown.value(seen++)), ekran->size());
        shownAtOnce = shownAtOnce && windowtest::onScreen(ekran) == now;
        // The handler drew the picture itself; showing it must not ask for another drawing.
        drawnOnce = drawnOnce && paintRequests.isEmpty();
    };
    if (auto* spin = qobject_cast<ui::TSpinEdit*>(input))
        connect(spin, &ui::TSpinEdit::Change, this, check);
    else
        connect(qobject_cast<ui::TComboBox*>(input), &ui::TComboBox::Change, this, check);

    windowtest::perform(m_form.get(), action);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(seen, shown.size());
    QVERIFY(shownAtOnce);
    QVERIFY(drawnOnce);
    const plot::PlotParams params = windowtest::paramsWith(shown.constLast());
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing(params));
    QCOMPARE(ekran->picture(), windowtest::referencePicture(params, ekran->size()));
}

void TstPicture::paintDrawsTheCurrentValues()
{
    // A paint of the platform's own (here: after the area was covered) draws afresh from the
    // controls, not from a picture kept from before.
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    auto* amplitude = control<ui::TSpinEdit>(m_form.get(), "Amplitud2");
    QObject::disconnect(amplitude, nullptr, m_form.get(), nullptr);
    amplitude->setValue(20); // no handler runs: the picture on the screen is now out of date
    QSignalSpy paintRequests(ekran, &ui::TPaintBox::Paint);
    ekran->update();
    QTRY_COMPARE(paintRequests.size(), 1);
    plot::PlotParams params;
    params.Amplitud2 = 20;
    const QImage expected = windowtest::referencePicture(params, ekran->size());
    QCOMPARE(ekran->picture(), expected);
    QCOMPARE(windowtest::onScreen(ekran), expected);
}

void TstPicture::denseScreenShowsWholePixels()
{
    // On a screen of two device pixels per logical pixel the picture is drawn at the area's
    // logical size and each of its pixels becomes a 2 x 2 block: lines stay sharp, without blur.
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    QImage dense(ekran->size() * 2, QImage::Format_RGB32);
    dense.setDevicePixelRatio(2);
    ekran->render(&dense);
    dense.setDevicePixelRatio(1);
    const QImage expected = windowtest::referencePicture(plot::PlotParams {}, ekran->size());
    QCOMPARE(
        dense, expected.scaled(expected.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

ZELKS_WINDOW_TEST_MAIN(TstPicture)
#include "tst_picture.moc"
