// ui::TPaintBox, the plot area: a picture drawn through draw() is on the screen when it returns
// and is the area's picture(), however the area is painted: by a change handler, by a paint of
// the platform's own, of the whole area or a part of it, into a pixmap or a recording, or not
// shown at all (a hidden area).
#include "support/offscreen.h"
#include "ui/tpaintbox.h"

#include <QPainter>
#include <QPicture>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Every pixel of a picture says where it is and which drawing made it.
QRgb patternPixel(int x, int y, int drawing)
{
    return 0xff000000u | static_cast<QRgb>((x * 7 + y * 1031 + drawing * 65599) & 0xffffff);
}

// The picture of a drawing on area at its device pixel ratio (a whole number here).
QImage pattern(const QWidget* area, int drawing)
{
    const qreal ratio = area->devicePixelRatioF();
    QImage image(area->size() * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, patternPixel(x, y, drawing));
    image.setDevicePixelRatio(ratio);
    return image;
}

// A window holding the area.
struct Window {
    QWidget window;
    ui::TPaintBox* box = new ui::TPaintBox(&window);
    int drawings = 0;

    Window()
    {
        window.resize(200, 120);
        box->setGeometry(10, 20, 150, 90);
        QObject::connect(box, &ui::TPaintBox::Paint, box, [this] { draw(); });
    }

    void draw()
    {
        box->draw([this](QImage& surface) {
            ++drawings;
            for (int y = 0; y < surface.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(surface.scanLine(y));
                for (int x = 0; x < surface.width(); ++x)
                    row[x] = patternPixel(x, y, drawings);
            }
        });
    }

    // What the screen shows of the area.
    QImage shown() const
    {
        const QPoint at = box->mapTo(&window, QPoint(0, 0));
        const qreal ratio = box->devicePixelRatioF();
        const QImage window = this->window.screen()->grabWindow(this->window.winId()).toImage();
        QImage image = window.copy(QRect(at * ratio, box->size() * ratio))
                           .convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        return image;
    }
};

using Step = std::function<QImage(Window&)>; // makes the area draw; what it painted, if anything

} // namespace

Q_DECLARE_METATYPE(Step)

class TstTPaintBox : public QObject {
    Q_OBJECT

private slots:
    void drawing_data();
    void drawing();
};

void TstTPaintBox::drawing_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("paints"); // Paint announced
    QTest::addColumn<bool>("onTheScreen");

    QTest::newRow("by a handler") << Step([](Window& w) {
        w.draw();
        return QImage();
    }) << 0 << true;
    QTest::newRow("by a paint of the platform's own") << Step([](Window& w) {
        w.box->repaint();
        return QImage();
    }) << 1 << true;
    QTest::newRow("its window resized") << Step([](Window& w) {
        w.window.resize(190, 115);
        w.window.repaint();
        return QImage();
    }) << 1 << true;
    // Only that part shows the new picture.
    QTest::newRow("a part of the area repainted") << Step([](Window& w) {
        w.box->repaint(QRect(5, 5, 40, 30));
        return QImage();
    }) << 1 << false;
    QTest::newRow("grabbed into a pixmap")
        << Step([](Window& w) { return w.box->grab().toImage(); }) << 1 << false;
    QTest::newRow("recorded as a QPicture") << Step([](Window& w) {
        QPicture recording;
        w.box->render(&recording);
        QImage replayed(w.box->size() * w.box->devicePixelRatioF(), QImage::Format_RGB32);
        replayed.setDevicePixelRatio(w.box->devicePixelRatioF());
        replayed.fill(Qt::black);
        QPainter painter(&replayed);
        recording.play(&painter);
        return replayed;
    }) << 1 << false;
    QTest::newRow("hidden") << Step([](Window& w) {
        w.box->hide();
        w.draw();
        return QImage();
    }) << 0 << false;
}

void TstTPaintBox::drawing()
{
    QFETCH(Step, step);
    QFETCH(int, paints);
    QFETCH(bool, onTheScreen);
    Window w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const int before = w.drawings;
    QVERIFY(before >= 1); // the first paint of the shown window
    QSignalSpy announced(w.box, &ui::TPaintBox::Paint);
    QSignalSpy presented(w.box, &ui::TPaintBox::presented);

    const QImage painted = step(w);

    QCOMPARE(w.drawings, before + 1);
    QCOMPARE(presented.size(), 1);
    QCOMPARE(announced.size(), paints);
    const QImage expected = pattern(w.box, w.drawings);
    QCOMPARE(w.box->picture(), expected);
    if (!painted.isNull())
        QCOMPARE(painted.convertToFormat(QImage::Format_RGB32), expected);
    if (onTheScreen)
        QCOMPARE(w.shown(), expected);
    // The area's image holds the same picture for the next drawing.
    QCOMPARE(w.box->surface(), expected);
}

int main(int argc, char** argv)
{
    testsupport::defaultToOffscreen();
    QApplication application(argc, argv);
    TstTPaintBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tpaintbox.moc"
