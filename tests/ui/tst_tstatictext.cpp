// ui::TStaticText, the colour swatch: the colour it shows and when it repaints.
#include "support/keys.h"
#include "support/offscreen.h"
#include "ui/tstatictext.h"
#include "widgetwindows.h"

#include <QtTest>

using namespace widgettest;

// Checks that a colour given to the swatch is stored opaque, comes back the same through the
// getter, the property and rgb(), and fills the widget to its corners. A second test counts paint
// events to show that setting the same colour again causes no repaint while a new colour does.
class TstTStaticText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_locale = QLocale(); }
    void cleanup() { QLocale::setDefault(m_locale); }

    void swatchColor_data();
    void swatchColor();
    void swatchRepaintsOnlyOnNewColour();

private:
    QLocale m_locale;
};

void TstTStaticText::swatchColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("stored");

    QTest::newRow("lime") << QColor(0, 255, 0) << QColor(0, 255, 0);
    QTest::newRow("gray") << QColor(128, 128, 128) << QColor(128, 128, 128);
    // The alpha of 40 is dropped and the three channels are kept unchanged, not blended.
    QTest::newRow("translucent colour kept opaque") << QColor(10, 20, 30, 40) << QColor(10, 20, 30);
}

void TstTStaticText::swatchColor()
{
    QFETCH(QColor, color);
    QFETCH(QColor, stored);

    ui::TStaticText swatch;
    QCOMPARE(swatch.focusPolicy(), Qt::NoFocus);
    QVERIFY(swatch.setProperty("Color", color));
    QCOMPARE(swatch.Color(), stored);
    QCOMPARE(swatch.property("Color").value<QColor>(), stored);
    const plot::Rgb rgb { static_cast<std::uint8_t>(stored.red()),
        static_cast<std::uint8_t>(stored.green()), static_cast<std::uint8_t>(stored.blue()) };
    QCOMPARE(swatch.rgb(), rgb);
    swatch.resize(17, 17);
    // The whole rectangle, corners included: no border, no caption.
    const QImage image = swatch.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), stored);
}

void TstTStaticText::swatchRepaintsOnlyOnNewColour()
{
    QWidget window;
    auto* swatch = new ui::TStaticText(&window);
    swatch->setGeometry(10, 10, 17, 17);
    swatch->setColor(Qt::red);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Delivers the paints still pending from showing the window, so that the counter installed
    // below starts from a quiet widget.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EventCounter paints(swatch, QEvent::Paint);

    // The same colour as Qt::red, only written differently.
    swatch->setColor(QColor(255, 0, 0));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 0);

    swatch->setColor(Qt::blue);
    // The repaint arrives through the event loop, so the check waits for it. It must precede the
    // grab below, which paints the swatch itself.
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(swatch->grab().toImage().pixelColor(8, 8), QColor(Qt::blue));
}

int main(int argc, char** argv)
{
    testsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    TstTStaticText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tstatictext.moc"
