// The resize rule: widening the window widens the plot area and moves the three group boxes,
// leaving every other control and every input alone; the window never gets narrower than its
// stored width and never changes its height. A plot area squeezed to any size, none at all
// included, draws or draws nothing.
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "windowtest.h"

#include <QStatusBar>
#include <QWindow>

using windowtest::control;

class TstResize : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    void widening_data();
    void widening();
    void limits_data();
    void limits();
    void ruleTwiceIsRuleOnce();
    void plotAreaOfAnySize_data();
    void plotAreaOfAnySize();
};

void TstResize::widening_data()
{
    // The outer width W counts the 8-pixel frame the layout assumes: client width W - 8.
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("plotWidth");
    QTest::addColumn<int>("groupBoxLeft");
    QTest::newRow("490, the stored width") << 490 << 361 << 365;
    QTest::newRow("491") << 491 << 362 << 366;
    QTest::newRow("600") << 600 << 471 << 475;
    QTest::newRow("1000") << 1000 << 871 << 875;
}

void TstResize::widening()
{
    QFETCH(int, outerWidth);
    QFETCH(int, plotWidth);
    QFETCH(int, groupBoxLeft);
    TForm1& form = *m_form;
    const QStringList aboutView = { "Memo1", "Link_wuk", "Button1" };
    QList<QRect> aboutPlaces;
    for (const QString& name : aboutView)
        aboutPlaces << control(&form, qPrintable(name))->geometry();

    form.resize(outerWidth - 8, form.height());
    QTRY_COMPARE(form.outerWidth(), outerWidth);
    auto* ekran = control<ui::TPaintBox>(&form, "Ekran");
    QCOMPARE(ekran->geometry(), QRect(0, 0, plotWidth, 361));
    QCOMPARE(control(&form, "GrBox1")->geometry(), QRect(groupBoxLeft, 0, 116, 89));
    QCOMPARE(control(&form, "GrBox2")->geometry(), QRect(groupBoxLeft, 93, 116, 116));
    QCOMPARE(control(&form, "GrBox3")->geometry(), QRect(groupBoxLeft, 214, 116, 132));
    // The plot area ends 4 pixels left of the group boxes, which end one pixel inside the client.
    QCOMPARE(ekran->geometry().right() + 5, groupBoxLeft);
    QCOMPARE(control(&form, "GrBox1")->geometry().right(), outerWidth - 8 - 2);
    QCOMPARE(
        control<QStatusBar>(&form, "StatusBar1")->geometry(), QRect(0, 380, outerWidth - 8, 20));
    QCOMPARE(form.height(), 400);
    for (qsizetype i = 0; i < aboutView.size(); ++i)
        QCOMPARE(control(&form, qPrintable(aboutView[i]))->geometry(), aboutPlaces[i]);
    QCOMPARE(windowtest::inputsShown(&form), windowtest::inputsShowing({}));

    // The platform repaints the plot area, which draws the picture across its new width.
    const QImage expected = windowtest::referencePicture({}, ekran->size());
    QTRY_COMPARE(ekran->picture().size(), ekran->size());
    QCOMPARE(ekran->picture(), expected);
    QCOMPARE(windowtest::onScreen(ekran), expected);
}

void TstResize::limits_data()
{
    QTest::addColumn<QSize>("asked"); // client size asked for
    QTest::addColumn<QSize>("taken");
    QTest::newRow("narrower than 490") << QSize(300, 400) << QSize(482, 400);
    QTest::newRow("one pixel narrower") << QSize(481, 400) << QSize(482, 400);
    QTest::newRow("taller") << QSize(482, 600) << QSize(482, 400);
    QTest::newRow("lower") << QSize(482, 200) << QSize(482, 400);
    QTest::newRow("wider and taller") << QSize(700, 500) << QSize(700, 400);
}

void TstResize::limits()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, taken);
    // The same limits go to the window system, which holds a drag of the frame to them.
    const QWindow* window = m_form->windowHandle();
    QCOMPARE(window->minimumSize(), QSize(482, 400));
    QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, 400));
    QVERIFY(!(window->flags() & Qt::WindowMaximizeButtonHint));

    m_form->resize(asked);
    QTRY_COMPARE(m_form->size(), taken);
    QCOMPARE(control(m_form.get(), "Ekran")->width(), taken.width() + 8 - 129);
    QCOMPARE(control(m_form.get(), "GrBox2")->x(), taken.width() + 8 - 125);
}

void TstResize::ruleTwiceIsRuleOnce()
{
    m_form->resize(592, 400);
    QTRY_COMPARE(m_form->width(), 592);
    QList<QRect> once;
    for (const char* name : { "Ekran", "GrBox1", "GrBox2", "GrBox3" })
        once << control(m_form.get(), name)->geometry();
    QVERIFY(QMetaObject::invokeMethod(m_form.get(), "FormResize", Q_ARG(QObject*, m_form.get())));
    QList<QRect> twice;
    for (const char* name : { "Ekran", "GrBox1", "GrBox2", "GrBox3" })
        twice << control(m_form.get(), name)->geometry();
    QCOMPARE(twice, once);
}

void TstResize::plotAreaOfAnySize_data()
{
    // Without a window manager a window can be made narrower than its minimum, and the plot area
    // then as narrow as nothing.
    QTest::addColumn<QSize>("size");
    QTest::newRow("no width") << QSize(0, 361);
    QTest::newRow("no height") << QSize(361, 0);
    QTest::newRow("neither") << QSize(0, 0);
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("one column") << QSize(1, 361);
    QTest::newRow("one row") << QSize(361, 1);
}

void TstResize::plotAreaOfAnySize()
{
    QFETCH(QSize, size);
    auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    ekran->resize(size);
    // Drawn by a handler, then by a paint of the platform's own.
    QVERIFY(QMetaObject::invokeMethod(m_form.get(), "EkranPaint", Q_ARG(QObject*, ekran)));
    ekran->repaint();
    if (size.isEmpty()) {
        QVERIFY(ekran->picture().isNull());
        return;
    }
    const QImage expected = windowtest::referencePicture({}, size);
    QCOMPARE(ekran->picture(), expected);
    QCOMPARE(windowtest::onScreen(ekran), expected);
}

ZELKS_WINDOW_TEST_MAIN(TstResize)
#include "tst_resize.moc"
