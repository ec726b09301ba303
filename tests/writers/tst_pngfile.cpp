// The PNG encoding of zelks-render on its own: every picture decodes back to exactly its pixels,
// as a palette image while it has at most 256 colours and as RGB beyond, whatever its row stride.
#include "plot/rastercanvas.h"
#include "plot/renderer.h"
#include "writers/pngfile.h"

#include <QImage>
#include <QtTest>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Pixels with rows of stride pixels, of which the first width are the picture.
struct Pixels {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint32_t> memory;

    plot::PixelBuffer buffer() { return { memory.data(), width, height, stride }; }
};

using Fill = std::function<std::uint32_t(int x, int y)>;

Pixels pixels(int width, int height, int stride, const Fill& fill)
{
    // What lies past each row's end must not reach the file.
    Pixels p { width, height, stride,
        std::vector<std::uint32_t>(static_cast<std::size_t>(stride) * height, 0xff123456u) };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.memory[static_cast<std::size_t>(y) * stride + x] = fill(x, y);
    return p;
}

Pixels startUpPicture()
{
    Pixels p = pixels(361, 361, 361, [](int, int) { return 0xffffffffu; });
    plot::RasterCanvas canvas(p.buffer());
    plot::render(plot::PlotParams {}, 361, 361, canvas);
    return p;
}

// n colours, one after another along the rows.
Fill colours(int n)
{
    return [n](int x, int y) {
        const auto i = static_cast<std::uint32_t>((y * 37 + x) % n);
        return 0xff000000u | (i * 2654435761u & 0xffffffu);
    };
}

} // namespace

Q_DECLARE_METATYPE(Pixels)

class tst_PngFile : public QObject {
    Q_OBJECT

private slots:
    void decodesToThePixels_data();
    void decodesToThePixels();
    void emptyImageIsRefused();
};

void tst_PngFile::decodesToThePixels_data()
{
    QTest::addColumn<Pixels>("picture");
    QTest::addColumn<bool>("palette");

    QTest::newRow("start-up picture") << startUpPicture() << true;
    QTest::newRow("one pixel") << pixels(1, 1, 1, colours(1)) << true;
    QTest::newRow("one colour") << pixels(40, 30, 40, colours(1)) << true;
    QTest::newRow("five colours, rows longer than the picture")
        << pixels(33, 20, 41, colours(5)) << true;
    QTest::newRow("256 colours") << pixels(64, 64, 64, colours(256)) << true;
    QTest::newRow("257 colours") << pixels(64, 64, 64, colours(257)) << false;
    QTest::newRow("257 colours, rows longer than the picture")
        << pixels(50, 60, 53, colours(257)) << false;
    QTest::newRow("alpha byte is not written")
        << pixels(8, 8, 8, [](int x, int) { return x % 2 ? 0x00ff0000u : 0xffff0000u; }) << true;
}

void tst_PngFile::decodesToThePixels()
{
    QFETCH(Pixels, picture);
    QFETCH(bool, palette);

    std::string bytes;
    const std::optional<std::string> error = render::encodePng(picture.buffer(), bytes);
    QVERIFY2(!error, error ? error->c_str() : "");
    const QImage decoded = QImage::fromData(
        reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
    QCOMPARE(decoded.size(), QSize(picture.width, picture.height));
    QCOMPARE(decoded.format() == QImage::Format_Indexed8, palette);
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t expected
                = 0xff000000u | picture.memory[static_cast<std::size_t>(y) * picture.stride + x];
            if (rgb.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rgb.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    // The same pixels give the same bytes.
    std::string again;
    QVERIFY(!render::encodePng(picture.buffer(), again));
    QCOMPARE(again, bytes);
}

void tst_PngFile::emptyImageIsRefused()
{
    std::uint32_t pixel = 0;
    std::string bytes;
    QVERIFY(render::encodePng({ &pixel, 0, 5, 1 }, bytes).has_value());
    QVERIFY(render::encodePng({ &pixel, 5, 0, 5 }, bytes).has_value());
}

QTEST_APPLESS_MAIN(tst_PngFile)
#include "tst_pngfile.moc"
