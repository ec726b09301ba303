// The PNG encoding of zelks-render on its own: every picture decodes back to exactly its pixels,
// as a palette image while it has at most 256 colours and as RGB beyond, whatever its row stride.
#include "plot/rastercanvas.h"
#include "plot/renderer.h"
#include "writers/pngfile.h"

#include <QImage>
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Pixels with rows of stride pixels, of which the first width are the picture.
struct Pixels {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint32_t> memory;

    // The view points into this object's own vector, so it holds only while the object lives and
    // memory is not resized. It is made anew on each call, because a copied Pixels, such as one
    // fetched from a data row, has its own memory.
    plot::PixelBuffer buffer() { return { memory.data(), width, height, stride }; }
};

using Fill = std::function<std::uint32_t(int x, int y)>;

// Needs stride to be at least width. With width 33 and stride 41, pixel (0, 1) lands at element 41
// and elements 33 to 40 keep the filler, so an encoder stepping by width would start the second
// row with filler.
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

// Renders the default parameters straight into the vector through the canvas, which is why p must
// keep its memory in place until the drawing is done.
Pixels startUpPicture()
{
    Pixels p = pixels(361, 361, 361, [](int, int) { return 0xffffffffu; });
    plot::RasterCanvas canvas(p.buffer());
    plot::render(plot::PlotParams {}, 361, 361, canvas);
    return p;
}

// Palette indices with rows of stride bytes, of which the first width are the picture.
struct Indices {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> memory;
    std::vector<plot::Rgb> palette;

    plot::IndexBuffer buffer() { return { memory.data(), width, height, stride }; }
};

// The palette must not be empty, since its size is the divisor below. The filler 0xfe is index
// 254, outside the palette only while that has at most 254 colours; the 256-colour picture has
// stride equal to width and so no filler.
Indices indices(int width, int height, int stride, std::vector<plot::Rgb> palette)
{
    // Past each row's end an index no palette here has.
    Indices p { width, height, stride,
        std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * height, 0xfe),
        std::move(palette) };
    // Taken from p.palette because the parameter has already been moved from.
    const int colours = static_cast<int>(p.palette.size());
    // Runs of three equal indices, shifted by 7 on each row: with five colours, row 0 starts 0 0 0
    // 1 1 1 and row 1 starts at 7 % 5 = 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.memory[static_cast<std::size_t>(y) * stride + x]
                = static_cast<std::uint8_t>((x / 3 + y * 7) % colours);
    return p;
}

// Here the palette comes out of the drawing instead of being given, so it is copied from the
// canvas after render and before the canvas goes away.
Indices startUpIndices()
{
    Indices p { 361, 361, 361, std::vector<std::uint8_t>(361 * 361, 0xfe), {} };
    plot::IndexedCanvas canvas(p.buffer());
    plot::render(plot::PlotParams {}, 361, 361, canvas);
    p.palette.assign(canvas.palette().begin(), canvas.palette().end());
    return p;
}

// Distinct for n up to 256. At i = 256 the narrowing gives 0 and 255 again, the same colour as i =
// 0, which does no harm to the 257-colour case because that one tests only the length.
std::vector<plot::Rgb> distinctColours(int n)
{
    std::vector<plot::Rgb> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back({ static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 9 });
    return colours;
}

// n colours, one after another along the rows.
Fill colours(int n)
{
    // Rows start 37 apart, so a picture at least 37 wide and high enough runs through all n values
    // without a gap; 64 by 64 reaches all 257.
    return [n](int x, int y) {
        const auto i = static_cast<std::uint32_t>((y * 37 + x) % n);
        // An odd multiplier maps different i below 2^24 to different low 24 bits, so n values give
        // exactly n colours. For i = 1 the result is 0xff3779b1; the unsigned product wraps by
        // definition.
        return 0xff000000u | (i * 2654435761u & 0xffffffu);
    };
}

// A PNG file the test expects to be encoded and what it decodes to, or why it was not encoded.
struct Encoded {
    // On refusal bytes stays empty and decoded stays a null image, so a test has to check refusal
    // before it looks at either.
    explicit Encoded(const writers::Result<std::string>& result)
    {
        if (const auto* failure = std::get_if<writers::Failure>(&result)) {
            refusal = QString::fromStdString(failure->message);
            return;
        }
        bytes = std::get<std::string>(result);
        // Bytes that are not a readable PNG leave a null image with refusal still empty; the size
        // comparison in the tests catches that.
        decoded = QImage::fromData(
            reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
    }
    QString refusal; // empty when encoded
    std::string bytes;
    QImage decoded;
};

} // namespace

// Lets QTest carry the type in a data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace and before the first addColumn or QFETCH.
Q_DECLARE_METATYPE(Pixels)
Q_DECLARE_METATYPE(Indices)

class TstPngFile : public QObject {
    Q_OBJECT

private slots:
    void decodesToThePixels_data();
    void decodesToThePixels();
    void emptyImageIsRefused();
    void indicesDecodeThroughTheirPalette_data();
    void indicesDecodeThroughTheirPalette();
    void indicesRefused_data();
    void indicesRefused();
};

// The palette column says whether the file must decode as an indexed image. The rows with 256 and
// 257 colours pin the switch to RGB from both sides.
void TstPngFile::decodesToThePixels_data()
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
    // Even and odd columns differ only in the alpha byte, and both must come back as opaque red.
    QTest::newRow("alpha byte is not written")
        << pixels(8, 8, 8, [](int x, int) { return x % 2 ? 0x00ff0000u : 0xffff0000u; }) << true;
}

void TstPngFile::decodesToThePixels()
{
    QFETCH(Pixels, picture);
    QFETCH(bool, palette);

    const Encoded png(writers::encodePng(picture.buffer()));
    QVERIFY2(png.refusal.isEmpty(), qPrintable(png.refusal));
    const std::string& bytes = png.bytes;
    const QImage& decoded = png.decoded;
    QCOMPARE(decoded.size(), QSize(picture.width, picture.height));
    QCOMPARE(decoded.format() == QImage::Format_Indexed8, palette);
    // Brings indexed and RGB files to one form with alpha 0xff, so a single comparison serves
    // both.
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t expected
                = 0xff000000u | picture.memory[static_cast<std::size_t>(y) * picture.stride + x];
            // QFAIL leaves the test at the first wrong pixel, and the message is built only then.
            if (rgb.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rgb.pixel(x, y), 8, 16)
                                     .arg(expected, 8, 16)));
        }
    // The same pixels give the same bytes.
    const writers::Result<std::string> again = writers::encodePng(picture.buffer());
    // Checked first because std::get throws when the result holds a Failure.
    QVERIFY(std::holds_alternative<std::string>(again));
    QCOMPARE(std::get<std::string>(again), bytes);
}

void TstPngFile::emptyImageIsRefused()
{
    // A real pixel behind the pointer, so that only the zero width or height can be the ground for
    // refusal.
    std::uint32_t pixel = 0;
    const writers::Failure refused { "в картинке нет ни одной точки" };
    QVERIFY(writers::encodePng({ &pixel, 0, 5, 1 }) == writers::Result<std::string>(refused));
    QVERIFY(writers::encodePng({ &pixel, 5, 0, 5 }) == writers::Result<std::string>(refused));
}

void TstPngFile::indicesDecodeThroughTheirPalette_data()
{
    QTest::addColumn<Indices>("picture");

    QTest::newRow("start-up picture") << startUpIndices();
    QTest::newRow("one pixel, one colour") << indices(1, 1, 1, distinctColours(1));
    QTest::newRow("five colours, rows longer than the picture") << indices(
        33, 20, 41, { plot::clBlack, plot::clGray, plot::clLime, plot::clBlue, plot::clRed });
    QTest::newRow("256 colours") << indices(64, 64, 64, distinctColours(256));
    // The third colour is added after the indices are laid out, so they use only 0 and 1 while
    // index 2 stays unused; the palette must still be written with all three entries.
    Indices unused = indices(10, 10, 10, distinctColours(2));
    unused.palette.push_back(plot::clRed);
    QTest::newRow("palette longer than the colours used") << unused;
}

void TstPngFile::indicesDecodeThroughTheirPalette()
{
    QFETCH(Indices, picture);

    const Encoded png(writers::encodePng(picture.buffer(), picture.palette));
    QVERIFY2(png.refusal.isEmpty(), qPrintable(png.refusal));
    const std::string& bytes = png.bytes;
    const QImage& decoded = png.decoded;
    QCOMPARE(decoded.size(), QSize(picture.width, picture.height));
    QCOMPARE(decoded.format(), QImage::Format_Indexed8);
    // The palette is written as given, in its order.
    QList<QRgb> table;
    // qRgb sets alpha to 0xff, as in the colour table of a decoded opaque image. Comparing whole
    // lists checks the count and the order as well as the colours.
    for (const plot::Rgb& colour : picture.palette)
        table.append(qRgb(colour.red, colour.green, colour.blue));
    QCOMPARE(decoded.colorTable(), table);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t index
                = picture.memory[static_cast<std::size_t>(y) * picture.stride + x];
            // Compares the indices themselves, not the colours they lead to, so a renumbered
            // palette would fail even if the picture looked the same.
            if (decoded.pixelIndex(x, y) != index)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is index %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(decoded.pixelIndex(x, y))
                                     .arg(index)));
        }
    const writers::Result<std::string> again
        = writers::encodePng(picture.buffer(), picture.palette);
    QVERIFY(std::holds_alternative<std::string>(again));
    QCOMPARE(std::get<std::string>(again), bytes);
}

// Each row breaks one condition only: the empty pictures come with a valid two-colour palette and
// the bad palettes with a 5 by 5 picture, so the expected reason does not depend on which check
// runs first.
void TstPngFile::indicesRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colours");
    QTest::addColumn<QString>("reason");

    const QString empty = QStringLiteral("в картинке нет ни одной точки");
    const QString palette = QStringLiteral("в палитре должно быть от 1 до 256 цветов");
    QTest::newRow("no column") << 0 << 5 << 2 << empty;
    QTest::newRow("no row") << 5 << 0 << 2 << empty;
    QTest::newRow("empty palette") << 5 << 5 << 0 << palette;
    QTest::newRow("257 colours") << 5 << 5 << 257 << palette;
}

void TstPngFile::indicesRefused()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colours);
    QFETCH(QString, reason);

    // Enough for the largest case, 5 by 5. The indices are not made with indices(), which would
    // divide by zero for the empty palette.
    std::vector<std::uint8_t> memory(25, 0);
    const writers::Result<std::string> encoded = writers::encodePng(
        { memory.data(), width, height, std::max(width, 1) }, distinctColours(colours));
    // Refused: no bytes at all, only why.
    const auto* failure = std::get_if<writers::Failure>(&encoded);
    // Ends the test on a null pointer, so the message below is read only from a real failure.
    QVERIFY(failure);
    QCOMPARE(QString::fromStdString(failure->message), reason);
}

// Runs the tests without an application object, which decoding a QImage does not need.
QTEST_APPLESS_MAIN(TstPngFile)
#include "tst_pngfile.moc"
