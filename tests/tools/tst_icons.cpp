// The program's icon at every size the build draws: the picture of the three curves with both
// axes on its edges, the large sizes drawn from the 64-pixel picture at their own resolution (not
// enlarged from it), and the SVG the same picture as lines.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <climits>

namespace {

const QRgb background = qRgb(0, 0, 0);
const QRgb axes = qRgb(128, 128, 128);
const QRgb upper = qRgb(0, 255, 0);
const QRgb middle = qRgb(0, 0, 255);
const QRgb lower = qRgb(255, 0, 0);

QImage icon(int size)
{
    return QImage(QStringLiteral(ZELKS_ICON_DIR "/zelks-%1.png").arg(size))
        .convertToFormat(QImage::Format_RGB32);
}

int count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class TstIcons : public QObject {
    Q_OBJECT

private slots:
    void drawnSizes_data();
    void drawnSizes();
    void largeSizesAreDrawnAtTheirSize_data();
    void largeSizesAreDrawnAtTheirSize();
    void svgIsThe64PixelPicture();
};

void TstIcons::drawnSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ratio"); // device pixels per pixel of the picture drawn
    for (int size : { 16, 32, 48, 64, 128 })
        QTest::addRow("%dx%d", size, size) << size << 1;
    QTest::newRow("256x256, the 128-pixel picture at ratio 2") << 256 << 2;
}

void TstIcons::drawnSizes()
{
    QFETCH(int, size);
    QFETCH(int, ratio);
    const QImage image = icon(size);
    QCOMPARE(image.size(), QSize(size, size));
    // The horizontal axis is the last row; the vertical one the first column, up to the top
    // of the axis (row 6); at a ratio, as many device rows and columns.
    for (int y = size - ratio; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QCOMPARE(image.pixel(x, y), axes);
    for (int y = 6 * ratio; y < size; ++y)
        for (int x = 0; x < ratio; ++x)
            QCOMPARE(image.pixel(x, y), axes);
    // Only the picture's colours, and each curve shows.
    const int curves = count(image, upper) + count(image, middle) + count(image, lower);
    QCOMPARE(count(image, background) + count(image, axes) + curves, size * size);
    for (QRgb colour : { upper, middle, lower })
        QVERIFY2(count(image, colour) >= size / 2, qPrintable(QString::number(colour, 16)));
}

void TstIcons::largeSizesAreDrawnAtTheirSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("smaller"); // the size it is twice as large as
    // Whether it is the smaller picture at ratio 2, so that its fills and straight lines are the
    // smaller one's blocks
    QTest::addColumn<bool>("atRatio2");
    QTest::newRow("128x128, a picture of its own") << 128 << 64 << false;
    QTest::newRow("256x256, the 128-pixel picture at ratio 2") << 256 << 128 << true;
}

void TstIcons::largeSizesAreDrawnAtTheirSize()
{
    QFETCH(int, size);
    QFETCH(int, smaller);
    QFETCH(bool, atRatio2);
    const QImage image = icon(size);
    const QImage source = icon(smaller);
    QCOMPARE(image.size(), QSize(size, size));
    // The smaller picture enlarged would be made of 2 x 2 blocks of one colour each; curves
    // drawn at the icon's own resolution cross blocks in many places.
    int mixedBlocks = 0;
    for (int by = 0; by < size; by += 2)
        for (int bx = 0; bx < size; bx += 2) {
            const QRgb first = image.pixel(bx, by);
            mixedBlocks += image.pixel(bx + 1, by) != first || image.pixel(bx, by + 1) != first
                || image.pixel(bx + 1, by + 1) != first;
        }
    QVERIFY2(mixedBlocks >= size / 2, qPrintable(QString::number(mixedBlocks)));
    if (!atRatio2)
        return;
    // Where the smaller picture shows the background or the axes, the larger one shows the same
    // or a curve drawn over it.
    for (int y = 0; y < smaller; ++y)
        for (int x = 0; x < smaller; ++x)
            if (source.pixel(x, y) == background || source.pixel(x, y) == axes) {
                const QRgb inLarge = image.pixel(2 * x, 2 * y);
                QVERIFY2(
                    inLarge == source.pixel(x, y) || (inLarge != background && inLarge != axes),
                    qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
}

void TstIcons::svgIsThe64PixelPicture()
{
    QSvgRenderer renderer(QStringLiteral(ZELKS_ICON_DIR "/zelks.svg"));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 64, 64));
    const QImage png = icon(64);
    QImage drawn(64, 64, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    // The SVG is drawn with antialiasing, which blends a slanted line into its neighbours; so
    // each drawn pixel is taken as the picture's colour nearest to it.
    const auto nearest = [](QRgb c) {
        QRgb best = background;
        int bestDistance = INT_MAX;
        for (QRgb p : { background, axes, upper, middle, lower }) {
            const int d = (qRed(c) - qRed(p)) * (qRed(c) - qRed(p))
                + (qGreen(c) - qGreen(p)) * (qGreen(c) - qGreen(p))
                + (qBlue(c) - qBlue(p)) * (qBlue(c) - qBlue(p));
            if (d < bestDistance) {
                best = p;
                bestDistance = d;
            }
        }
        return best;
    };
    for (QRgb colour : { axes, upper, middle, lower }) {
        int inPng = 0;
        int alsoInSvg = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (png.pixel(x, y) == colour) {
                    ++inPng;
                    alsoInSvg += nearest(drawn.pixel(x, y)) == colour;
                }
        // Where a slanted run of the curve meets the next one, the blend can tip a pixel over.
        QVERIFY(inPng > 0);
        QVERIFY2(alsoInSvg >= inPng - inPng / 20,
            qPrintable(QStringLiteral("colour %1: %2 of %3 pixels")
                           .arg(colour, 0, 16)
                           .arg(alsoInSvg)
                           .arg(inPng)));
    }
}

QTEST_GUILESS_MAIN(TstIcons)
#include "tst_icons.moc"
