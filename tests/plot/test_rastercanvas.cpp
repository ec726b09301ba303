// Pixel tests of the raster canvas: fills, which pixels a line owns in every direction, pen
// widths, clipping of far-away segments against a reference drawn straight from the line rule,
// colours, the current position, the start-up picture, and whole pictures at device pixel ratios
// against a reading of the device rule of its own.
#include "plot/pixelratio.h"
#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "support/devicerule.h"
#include "support/linerule.h"
#include "support/point.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using std::int32_t;
using std::int64_t;

// The two ends of the coordinate range serve as test inputs throughout. Their difference, 2^32 -
// 1, fits no int32_t, so code that subtracts such coordinates needs 64-bit arithmetic.
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

using Pixel = std::uint32_t;

// What the image holds before a test draws; no colour a test draws with.
constexpr Pixel untouched = 0xff203040;

using testsupport::Point;

// Pixels in memory of their own, or in a buffer given to it; the canvas draws on buffer().
class Image {
public:
    // Owns its pixels, packed with stride equal to width and zero until filled. m_pixels can take
    // m_own.data() here because m_own is declared, and so initialised, before it.
    Image(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_stride(width)
        , m_own(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        , m_pixels(m_own.data())
    {
    }
    // Borrows the caller's pixels: m_own stays empty, and the caller's buffer must outlive this
    // object. The stride counts pixels, not bytes, and may exceed the width, which leaves padding
    // at the end of each row.
    Image(Pixel* pixels, int width, int height, int stride)
        : m_width(width)
        , m_height(height)
        , m_stride(stride)
        , m_pixels(pixels)
    {
    }
    // A memberwise copy would leave m_pixels pointing into the source's memory, so this allocates
    // afresh and copies pixel by pixel. The copy is packed even if the source has padded rows.
    // Declaring it also suppresses the implicit move constructor, so returning an Image by value
    // either elides the copy or comes through here.
    Image(const Image& other)
        : Image(other.m_width, other.m_height)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                setPixel(x, y, other.pixel(x, y));
    }
    // The implicit assignment would copy the m_pixels pointer and tie two images to one block of
    // memory.
    Image& operator=(const Image&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Pixel pixel(int x, int y) const { return m_pixels[index(x, y)]; }
    void setPixel(int x, int y, Pixel value) { m_pixels[index(x, y)] = value; }
    // Goes through setPixel for x below the width, so padding after a row keeps its contents. The
    // padded-row test depends on that.
    void fill(Pixel value)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                setPixel(x, y, value);
    }
    // Hands out a writable view, not a copy. This image must stay alive and in place for as long
    // as a canvas draws on the view.
    plot::PixelBuffer buffer() { return { m_pixels, m_width, m_height, m_stride }; }

private:
    // Turns a coordinate pair into an offset for both reading and writing. The range test is
    // against the width and not the stride, so padding can't be reached through an Image at all:
    // on a 9-wide image with stride 13, x = 9 throws though memory exists there.
    std::size_t index(int x, int y) const
    {
        if (x < 0 || x >= m_width || y < 0 || y >= m_height)
            throw std::out_of_range("pixel outside the image");
        // Both factors are widened before multiplying; the check above has already ruled out
        // negative values, which would turn into huge offsets.
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_stride)
            + static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    int m_stride;
    // Must stay declared before m_pixels, whose initialiser reads its data pointer. It stays empty
    // when the pixels are borrowed.
    std::vector<Pixel> m_own;
    Pixel* m_pixels;
};

// Starting from the untouched colour lets a comparison catch a pixel painted by mistake as well as
// one that was missed.
Image blankImage(int width, int height)
{
    Image image(width, height);
    image.fill(untouched);
    return image;
}

// Builds an expected picture from a list of pixels. Repeated points do no harm, while a point
// outside the image throws from setPixel, so a wrong expectation can't be clipped away unnoticed.
Image imageWith(int width, int height, const std::vector<Point>& pixels, Pixel color)
{
    Image image = blankImage(width, height);
    for (const Point& p : pixels)
        image.setPixel(p.x, p.y, color);
    return image;
}

// Every pixel with x0 <= x < x1 and y0 <= y < y1.
std::vector<Point> block(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // Gives row by row order, and an empty list when x1 <= x0 or y1 <= y0. For example block(2, 2,
    // 4, 4) gives (2, 2), (3, 2), (2, 3), (3, 3).
    std::vector<Point> pixels;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
            pixels.push_back({ x, y });
    return pixels;
}

// Takes the list by value, so the caller's stays whole and can be reused with the other end left
// out. A point that isn't in the list leaves it unchanged.
std::vector<Point> without(std::vector<Point> pixels, Point left_out)
{
    std::erase(pixels, left_out);
    return pixels;
}

::testing::AssertionResult sameImage(const Image& actual, const Image& expected)
{
    // Sizes have to be settled first, because the loop below reads both images at the same
    // coordinates and would throw on the smaller one.
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure() << "image sizes differ";
    std::ostringstream differences;
    int count = 0;
    // The order inside the condition matters: count goes up for each differing pixel, but only the
    // first 12 are written out, so the total in the message is exact while the list stays short.
    // Hex is switched back to decimal after each entry because the next coordinates go into the
    // same stream.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && ++count <= 12)
                differences << "\n  (" << x << ", " << y << ") is #" << std::hex
                            << (actual.pixel(x, y) & 0xffffff) << ", expected #"
                            << (expected.pixel(x, y) & 0xffffff) << std::dec;
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

// The line rule drawn straight from its definition into image.
void referenceLine(Image& image, Point from, Point to, int32_t penWidth, Pixel color)
{
    // The image size goes to paintLine so that it reports only pixels inside; setPixel would throw
    // on any other. That also makes the narrowing from int64_t to int lossless.
    linerule::paintLine(from.x, from.y, to.x, to.y, penWidth, image.width(), image.height(),
        [&](int64_t x, int64_t y) {
            image.setPixel(static_cast<int>(x), static_cast<int>(y), color);
        });
}

// The reference rule behind the six operations, to replay a whole recorded picture.
class ReferenceCanvas final : public plot::Canvas {
public:
    // Keeps a reference, so the image must outlive this canvas. State builds up through the
    // setters and moveTo, and each fillRect or lineTo uses what is set at that moment.
    explicit ReferenceCanvas(Image& image)
        : m_image(image)
    {
    }
    void setBrushColor(plot::Rgb color) override { m_brush = plot::RasterCanvas::pixelOf(color); }
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        // Tests each image pixel against the rectangle instead of clipping the rectangle. Only
        // comparisons are involved, so limits such as int32Min and int32Max can't overflow, and an
        // inverted rectangle matches no pixel.
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (left <= x && x < right && top <= y && y < bottom)
                    m_image.setPixel(x, y, m_brush);
    }
    void setPenColor(plot::Rgb color) override { m_pen = plot::RasterCanvas::pixelOf(color); }
    void setPenWidth(int32_t width) override { m_width = width; }
    void moveTo(int32_t x, int32_t y) override { m_at = { x, y }; }
    void lineTo(int32_t x, int32_t y) override
    {
        // The line has to be drawn before m_at moves on, since m_at is its start. The destination
        // pixel is left to the next line, which begins there.
        referenceLine(m_image, m_at, { x, y }, m_width, m_pen);
        m_at = { x, y };
    }

private:
    Image& m_image;
    // The starting state counts as well: a replay may draw before it sets anything, and
    // startsAtTheOrigin expects a RasterCanvas to begin at (0, 0).
    Pixel m_brush = 0xff000000;
    Pixel m_pen = 0xff000000;
    int32_t m_width = 1;
    Point m_at { 0, 0 };
};

// The opaque pixel value that plot::clLime is expected to produce. Tests draw with the one and
// compare with the other, so the two must be changed together.
constexpr Pixel penPixel = 0xff00ff00;

// Draws one line with the canvas under test on an untouched background. It is the counterpart of
// referenceLine: the same ends, width and colour given to both must yield equal images.
Image drawnLine(int width, int height, Point from, Point to, int32_t penWidth = 1)
{
    Image image = blankImage(width, height);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setPenColor(plot::clLime);
    canvas.setPenWidth(penWidth);
    canvas.moveTo(from.x, from.y);
    canvas.lineTo(to.x, to.y);
    return image;
}

// ---- fillRect ----

struct FillCase {
    // Becomes the last part of the test's name, so it must be unique within its list and hold only
    // letters, digits and underscores. The same goes for the name in the other case structs.
    const char* name;
    int32_t left, top, right, bottom;
    std::vector<Point> expected; // on an 8 x 6 image
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages in
// place of a dump of the struct's bytes.
void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class Fill : public ::testing::TestWithParam<FillCase> { };

TEST_P(Fill, paintsTheHalfOpenRectangleClippedToTheImage)
{
    // Red 250, green 128 and blue 7 are fa, 80 and 07 in hex, hence 0xfffa8007. Three different
    // channel values would expose channels stored in the wrong order.
    const FillCase& c = GetParam();
    Image image = blankImage(8, 6);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setBrushColor(plot::Rgb { 250, 128, 7 });
    canvas.fillRect(c.left, c.top, c.right, c.bottom);
    EXPECT_TRUE(sameImage(image, imageWith(8, 6, c.expected, 0xfffa8007)));
}

// Clipped cases keep just the part on the 8 x 6 image: columns -3 .. 1 and rows -2 .. 0 leave (0,
// 0) and (1, 0). The right and bottom limits are exclusive, so a rectangle starting at x = 8 or y
// = 6 paints nothing. Inverted rectangles are expected to be empty, not swapped round.
INSTANTIATE_TEST_SUITE_P(Rectangles, Fill,
    ::testing::Values(FillCase { "inside", 1, 2, 4, 5, block(1, 2, 4, 5) },
        FillCase { "onePixel", 3, 3, 4, 4, { { 3, 3 } } }, FillCase { "noWidth", 2, 1, 2, 5, {} },
        FillCase { "noHeight", 1, 4, 7, 4, {} }, FillCase { "rightBeforeLeft", 5, 1, 2, 4, {} },
        FillCase { "bottomAboveTop", 1, 5, 4, 2, {} },
        FillCase { "overTheTopLeftCorner", -3, -2, 2, 1, block(0, 0, 2, 1) },
        FillCase { "overTheBottomRightCorner", 6, 4, 20, 20, block(6, 4, 8, 6) },
        FillCase { "startingAtTheRightEdge", 8, 0, 12, 6, {} },
        FillCase { "startingAtTheBottomEdge", 0, 6, 8, 9, {} },
        FillCase { "whole32BitRange", int32Min, int32Min, int32Max, int32Max, block(0, 0, 8, 6) },
        FillCase { "farLeftOfTheImage", int32Min, 0, -1, 6, {} },
        FillCase { "toTheLargestCoordinate", 5, 3, int32Max, int32Max, block(5, 3, 8, 6) }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the pixels a line owns ----

struct OwnedCase {
    const char* name;
    // The two ends, used in both orders. Both must also appear in owned, since each direction's
    // test takes one of them out.
    Point a, b;
    std::vector<Point> owned; // from a to b, both ends included
};

void PrintTo(const OwnedCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnedPixels : public ::testing::TestWithParam<OwnedCase> { };

// For xMajorDown the six owned pixels lose (6, 3), which leaves (1, 1) to (5, 3). Leaving out the
// destination is what lets joined lines meet without painting the joint twice.
TEST_P(OwnedPixels, forwardLeavesOutTheDestination)
{
    const OwnedCase& c = GetParam();
    EXPECT_TRUE(
        sameImage(drawnLine(9, 8, c.a, c.b), imageWith(9, 8, without(c.owned, c.b), penPixel)));
}

// Reversing a line may change only which end is missing. A half-way tie must therefore be settled
// by coordinate and not by direction of travel: in xMajorDownHalfway, (1, 0) is owned both ways,
// though stepping back from (4, 2) reaches the same tie from the other side.
TEST_P(OwnedPixels, backwardPaintsTheSamePixelsButTheOtherEnd)
{
    const OwnedCase& c = GetParam();
    EXPECT_TRUE(
        sameImage(drawnLine(9, 8, c.b, c.a), imageWith(9, 8, without(c.owned, c.a), penPixel)));
}

// Ties the hand-worked pixels to the reference: once the canvas has matched both on these short
// segments, the reference can stand in for long segments that nobody could list by hand.
TEST_P(OwnedPixels, matchesTheReference)
{
    const OwnedCase& c = GetParam();
    Image expected = blankImage(9, 8);
    referenceLine(expected, c.a, c.b, 1, penPixel);
    EXPECT_TRUE(sameImage(drawnLine(9, 8, c.a, c.b), expected));
}

// The segments below, taken in both directions, run into all eight octants. Owned pixels worked
// out by hand: minor = nearest(rise * t / run), half-way to the smaller coordinate.
INSTANTIATE_TEST_SUITE_P(Segments, OwnedPixels,
    ::testing::Values(
        // rise 2 over run 5: 0, .4, .8, 1.2, 1.6, 2 round to 0 0 1 1 2 2
        OwnedCase { "xMajorDown", { 1, 1 }, { 6, 3 },
            { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 3 }, { 6, 3 } } },
        OwnedCase { "xMajorUp", { 1, 4 }, { 6, 2 },
            { { 1, 4 }, { 2, 4 }, { 3, 3 }, { 4, 3 }, { 5, 2 }, { 6, 2 } } },
        OwnedCase { "yMajorRight", { 2, 1 }, { 4, 6 },
            { { 2, 1 }, { 2, 2 }, { 3, 3 }, { 3, 4 }, { 4, 5 }, { 4, 6 } } },
        OwnedCase { "yMajorLeft", { 4, 1 }, { 2, 6 },
            { { 4, 1 }, { 4, 2 }, { 3, 3 }, { 3, 4 }, { 2, 5 }, { 2, 6 } } },
        // rise 2 over run 4: .5 and 1.5 are half-way and go to the smaller coordinate
        OwnedCase { "xMajorDownHalfway", { 0, 0 }, { 4, 2 },
            { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 } } },
        OwnedCase { "xMajorUpHalfway", { 0, 2 }, { 4, 0 },
            { { 0, 2 }, { 1, 1 }, { 2, 1 }, { 3, 0 }, { 4, 0 } } },
        OwnedCase { "yMajorRightHalfway", { 0, 0 }, { 2, 4 },
            { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 1, 3 }, { 2, 4 } } },
        OwnedCase { "yMajorLeftHalfway", { 2, 0 }, { 0, 4 },
            { { 2, 0 }, { 1, 1 }, { 1, 2 }, { 0, 3 }, { 0, 4 } } },
        OwnedCase { "horizontal", { 1, 3 }, { 5, 3 },
            { { 1, 3 }, { 2, 3 }, { 3, 3 }, { 4, 3 }, { 5, 3 } } },
        OwnedCase {
            "vertical", { 3, 1 }, { 3, 5 }, { { 3, 1 }, { 3, 2 }, { 3, 3 }, { 3, 4 }, { 3, 5 } } },
        OwnedCase { "diagonal", { 1, 1 }, { 4, 4 }, { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 } } },
        OwnedCase {
            "antiDiagonal", { 1, 4 }, { 4, 1 }, { { 1, 4 }, { 2, 3 }, { 3, 2 }, { 4, 1 } } },
        OwnedCase { "oneStep", { 2, 2 }, { 3, 2 }, { { 2, 2 }, { 3, 2 } } },
        OwnedCase { "oneDiagonalStep", { 2, 2 }, { 3, 1 }, { { 2, 2 }, { 3, 1 } } },
        // rise 1 over run 7: 1/7 .. 6/7, the switch after 3.5
        OwnedCase { "shallow", { 0, 5 }, { 7, 6 },
            { { 0, 5 }, { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 6 }, { 5, 6 }, { 6, 6 }, { 7, 6 } } },
        // the ends on the image's edges
        OwnedCase { "alongTheTopEdge", { 0, 0 }, { 8, 0 }, block(0, 0, 9, 1) },
        OwnedCase { "alongTheRightEdge", { 8, 0 }, { 8, 7 }, block(8, 0, 9, 8) }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pen widths ----

struct WidthCase {
    const char* name;
    // Passed to the canvas as it stands, zero and negative values included, which are expected to
    // paint like width 1.
    int32_t width;
    Point from, to;
    // Already without the destination's cross-section, unlike the owned lists above, so it is
    // compared as it is.
    std::vector<Point> expected; // on a 9 x 8 image
};

void PrintTo(const WidthCase& c, std::ostream* out)
{
    *out << c.name;
}

class PenWidth : public ::testing::TestWithParam<WidthCase> { };

// Width spreads along the minor axis only, and the ends aren't lengthened. Around an owned row y,
// width w covers y - floor(w / 2) up to w rows in all: width 2 at y = 3 gives rows 2 and 3, width
// 4 gives rows 1 to 4.
TEST_P(PenWidth, coversTheCrossSectionOfItsWidth)
{
    const WidthCase& c = GetParam();
    EXPECT_TRUE(
        sameImage(drawnLine(9, 8, c.from, c.to, c.width), imageWith(9, 8, c.expected, penPixel)));
}

// Runs the same cases against the reference, so its rule for pen widths is checked against the
// hand-written pixels too.
TEST_P(PenWidth, matchesTheReference)
{
    const WidthCase& c = GetParam();
    Image expected = blankImage(9, 8);
    referenceLine(expected, c.from, c.to, c.width, penPixel);
    EXPECT_TRUE(sameImage(drawnLine(9, 8, c.from, c.to, c.width), expected));
}

// Clipping has to work on the widened line: at y = 8 the owned row is below the 9 x 8 image, yet a
// pen of 2 still reaches row 7. The int32Max cases put the cross-section's edges about 2^30 away
// from the line, and one of them also starts at int32Min.
INSTANTIATE_TEST_SUITE_P(Widths, PenWidth,
    ::testing::Values(WidthCase { "axisRightward", 2, { 2, 3 }, { 6, 3 }, block(2, 2, 6, 4) },
        WidthCase { "axisLeftward", 2, { 6, 3 }, { 2, 3 }, block(3, 2, 7, 4) },
        WidthCase { "axisUpward", 2, { 3, 6 }, { 3, 1 }, block(2, 2, 4, 7) },
        WidthCase { "axisDownward", 2, { 3, 1 }, { 3, 6 }, block(2, 1, 4, 6) },
        // the owned pixels of xMajorDown and each one's neighbour above
        WidthCase { "slantedXMajor", 2, { 1, 1 }, { 6, 3 },
            { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 5, 3 }, { 1, 0 }, { 2, 0 }, { 3, 1 },
                { 4, 1 }, { 5, 2 } } },
        // the owned pixels of yMajorRight and each one's neighbour to the left
        WidthCase { "slantedYMajor", 2, { 2, 1 }, { 4, 6 },
            { { 2, 1 }, { 2, 2 }, { 3, 3 }, { 3, 4 }, { 4, 5 }, { 1, 1 }, { 1, 2 }, { 2, 3 },
                { 2, 4 }, { 3, 5 } } },
        WidthCase { "axisOnTheTopRow", 2, { 1, 0 }, { 4, 0 }, block(1, 0, 4, 1) },
        WidthCase { "axisOnTheLeftColumn", 2, { 0, 5 }, { 0, 1 }, block(0, 2, 1, 6) },
        WidthCase { "axisJustBelowTheImage", 2, { 1, 8 }, { 4, 8 }, block(1, 7, 4, 8) },
        WidthCase { "three", 3, { 1, 3 }, { 4, 3 }, block(1, 2, 4, 5) },
        WidthCase { "four", 4, { 1, 3 }, { 4, 3 }, block(1, 1, 4, 5) },
        WidthCase { "fiveVertical", 5, { 4, 1 }, { 4, 3 }, block(2, 1, 7, 3) },
        WidthCase { "zeroPaintsLikeOne", 0, { 1, 3 }, { 4, 3 }, block(1, 3, 4, 4) },
        WidthCase { "negativePaintsLikeOne", -7, { 1, 3 }, { 4, 3 }, block(1, 3, 4, 4) },
        WidthCase { "largestCoversAllRows", int32Max, { 1, 3 }, { 4, 3 }, block(1, 0, 4, 8) },
        WidthCase { "largestFromFarAway", int32Max, { int32Min, 5 }, { 2, 5 }, block(0, 0, 2, 8) }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a line from a point to itself ----

class ZeroLength : public ::testing::TestWithParam<int32_t> { };

// The destination is left out, so a line whose start is its destination has no pixels left at any
// width. A wide pen must not leave a dot. The three places are the middle, a corner of the image
// and a point at the limits of the range.
TEST_P(ZeroLength, paintsNothing)
{
    Image image = blankImage(9, 8);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setPenWidth(GetParam());
    canvas.moveTo(4, 4);
    canvas.lineTo(4, 4);
    canvas.moveTo(0, 0);
    canvas.lineTo(0, 0);
    canvas.moveTo(int32Min, int32Max);
    canvas.lineTo(int32Min, int32Max);
    EXPECT_TRUE(sameImage(image, blankImage(9, 8)));
}

// The number goes straight into the test name, where a minus sign isn't allowed, so a negative
// width would need a different naming function.
INSTANTIATE_TEST_SUITE_P(Widths, ZeroLength, ::testing::Values(1, 2, 5, int32Max),
    [](const auto& info) { return "width" + std::to_string(info.param); });

// ---- clipping: far-away ends paint exactly what the unclipped line paints ----

struct Segment {
    Point from, to;
    // Pen width in pixels. The random makers draw it from 1 to 3, while the fixed far cases give
    // it explicitly.
    int32_t width;
};

// PrintToString uses this operator, so a failing random segment is reported with its ends and
// width and can be copied into a fixed case.
std::ostream& operator<<(std::ostream& out, const Segment& s)
{
    return out << s.from << " -> " << s.to << " width " << s.width;
}

// The image for the clipping tests. It is small enough to be redrawn thousands of times, and its
// unequal sides make a mix-up of width and height show.
constexpr int clipWidth = 40;
constexpr int clipHeight = 30;

// Draws the segment once by the reference and once by the canvas. A failed ASSERT_TRUE returns
// from this function only, not from the test that called it, so a caller that loops has to ask
// HasFatalFailure().
void expectSameAsReference(const Segment& s)
{
    // Adds the segment to any failure reported while this scope lasts; the pixel differences alone
    // wouldn't say which line was drawn.
    SCOPED_TRACE(::testing::PrintToString(s));
    Image expected = blankImage(clipWidth, clipHeight);
    referenceLine(expected, s.from, s.to, s.width, penPixel);
    ASSERT_TRUE(sameImage(drawnLine(clipWidth, clipHeight, s.from, s.to, s.width), expected));
}

struct FarCase {
    const char* name;
    Segment segment;
};

void PrintTo(const FarCase& c, std::ostream* out)
{
    *out << c.name;
}

class FarSegment : public ::testing::TestWithParam<FarCase> { };

TEST_P(FarSegment, matchesTheReference)
{
    expectSameAsReference(GetParam().segment);
}

// Ends at the limits of the 32-bit range. The near-horizontal one crosses the image at exactly
// 2^31 / (2^32 - 1) of a pixel past half-way, so row 11 and not 10 is owned there.
INSTANTIATE_TEST_SUITE_P(Limits, FarSegment,
    ::testing::Values(
        FarCase { "diagonalDown", { { int32Min, int32Min }, { int32Max, int32Max }, 1 } },
        FarCase { "diagonalUpBackward", { { int32Max, int32Max }, { int32Min, int32Min }, 1 } },
        FarCase { "antiDiagonal", { { int32Min, int32Max }, { int32Max, int32Min }, 1 } },
        FarCase { "horizontal", { { int32Min, 5 }, { int32Max, 5 }, 1 } },
        FarCase { "horizontalBackwardWidth2", { { int32Max, 5 }, { int32Min, 5 }, 2 } },
        FarCase { "verticalWidth2", { { 7, int32Min }, { 7, int32Max }, 2 } },
        FarCase { "justPastHalfway", { { int32Min, 10 }, { int32Max, 11 }, 1 } },
        FarCase { "justPastHalfwayBackward", { { int32Max, 11 }, { int32Min, 10 }, 1 } },
        FarCase { "steepAcrossTheRange", { { 20, int32Min }, { 21, int32Max }, 1 } },
        FarCase { "fromTheFarCornerToInside", { { int32Min, int32Min }, { 10, 10 }, 1 } },
        FarCase { "fromInsideToTheFarCornerWidth3", { { 10, 10 }, { int32Min, int32Min }, 3 } },
        FarCase { "acrossEveryRow", { { int32Min, 0 }, { int32Max, 29 }, 1 } },
        FarCase { "acrossEveryRowAndBeyondWidth2", { { int32Min, -1 }, { int32Max, 30 }, 2 } },
        FarCase { "millionsAway", { { -1000000, 15 }, { 1000000, -3 }, 1 } },
        FarCase {
            "steepAtTheRightLimit", { { int32Max, int32Max }, { int32Max - 1, int32Min }, 1 } },
        FarCase {
            "steepAtTheLeftLimit", { { int32Min, int32Min }, { int32Min + 1, int32Max }, 1 } }),
    [](const auto& info) { return std::string(info.param.name); });

// Shares its suite name with the parameterised tests but takes no parameter: those are registered
// as Limits/FarSegment, so the two groups stay apart. The expected pixels are listed here without
// the reference, which keeps this check independent of it.
TEST(FarSegment, diagonalAcrossTheWholeRange)
{
    std::vector<Point> owned;
    // The diagonal passes through (0, 0) and has x = y everywhere. It leaves the 40 x 30 image at
    // the bottom, after (29, 29), so the height sets the count.
    for (int32_t k = 0; k < clipHeight; ++k)
        owned.push_back({ k, k });
    EXPECT_TRUE(
        sameImage(drawnLine(clipWidth, clipHeight, { int32Min, int32Min }, { int32Max, int32Max }),
            imageWith(clipWidth, clipHeight, owned, penPixel)));
}

// The row changes from 10 to 11 exactly at the image's left edge. At x = -1 the line has gone 2^31
// - 1 of its 2^32 - 1 steps, just under half; at x = 0 it has gone 2^31, just over half. An error
// of one step in clipping would put row 10 into the picture.
TEST(FarSegment, nearlyHorizontalAcrossTheWholeRange)
{
    EXPECT_TRUE(sameImage(drawnLine(clipWidth, clipHeight, { int32Min, 10 }, { int32Max, 11 }),
        imageWith(clipWidth, clipHeight, block(0, 11, clipWidth, 12), penPixel)));
}

struct RandomCase {
    const char* name;
    // A plain function pointer, so the lambdas in the list below can't capture anything. All their
    // randomness comes from the generator passed in, which keeps a run repeatable.
    Segment (*make)(std::mt19937_64& random);
};

void PrintTo(const RandomCase& c, std::ostream* out)
{
    *out << c.name;
}

// Both limits are included, and both must fit int32_t with lo <= hi. Drawing in int64_t keeps the
// two limits in the type of the distribution whatever they are, and the result then narrows
// without loss.
int32_t anyIn(std::mt19937_64& random, int64_t lo, int64_t hi)
{
    return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(lo, hi)(random));
}

int32_t anyInt32(std::mt19937_64& random)
{
    return anyIn(random, int32Min, int32Max);
}

// Covers a width of one, an even width, which reaches further to the smaller side, and an odd one,
// which is symmetric.
int32_t anyWidth(std::mt19937_64& random)
{
    return anyIn(random, 1, 3);
}

// Braces fix the order of the two draws, x before y. Function arguments in parentheses could be
// evaluated in either order, and the same seed would then give other points.
Point inside(std::mt19937_64& random)
{
    return { anyIn(random, 0, clipWidth - 1), anyIn(random, 0, clipHeight - 1) };
}

// Picks a coordinate where clipping is most likely to go wrong: the limits of the range, their
// neighbours, values just around zero, and the last pixel and the first one beyond it. The size is
// that of the axis in question, so x and y take different edge values.
int32_t special(std::mt19937_64& random, int32_t size)
{
    const int32_t values[] = { int32Min, int32Min + 1, -1000000007, -65536, -1, 0, 1, size - 1,
        size, 65536, 999999937, int32Max - 1, int32Max };
    return values[anyIn(random, 0, std::size(values) - 1)];
}

// The other end reflected through a point inside, so that the line passes through that point.
Segment throughTheImage(std::mt19937_64& random)
{
    // Two far-away random ends would often miss the small image, so the second end is computed as
    // 2 * middle - from. With middle.x = 10 and from.x = -100 that is 120, and the midpoint is 10
    // again.
    for (;;) {
        const Point middle = inside(random);
        const Point from { anyInt32(random), anyInt32(random) };
        const int64_t x = 2 * int64_t { middle.x } - from.x;
        const int64_t y = 2 * int64_t { middle.y } - from.y;
        // The reflected end may not fit int32_t: from.x = int32Min and middle.x = 10 give
        // 2147483668. Such draws are thrown away and repeated. That happens only when a start
        // coordinate lies within twice the middle of int32Min, at most 79 values per axis, so the
        // loop nearly always ends on its first pass.
        if (x >= int32Min && x <= int32Max && y >= int32Min && y <= int32Max)
            return { from, { static_cast<int32_t>(x), static_cast<int32_t>(y) }, anyWidth(random) };
    }
}

class RandomSegments : public ::testing::TestWithParam<RandomCase> { };

TEST_P(RandomSegments, matchTheReference)
{
    // A fixed seed makes the generator's sequence the same on each run, so a failure can be
    // reproduced. The mapping done by uniform_int_distribution is up to the standard library, so
    // another library may draw other segments from it.
    std::mt19937_64 random(20240601);
    // Stops at the first segment that differs, because a wrong rule would otherwise produce up to
    // 1500 long reports.
    for (int n = 0; n < 1500 && !HasFatalFailure(); ++n)
        expectSameAsReference(GetParam().make(random));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandomSegments,
    ::testing::Values(
        RandomCase { "nearTheImage",
            [](std::mt19937_64& r) {
                // Ends reach 30 pixels beyond each side, so many lines cross a border at a modest
                // distance, some lie wholly inside and some miss the image.
                return Segment { { anyIn(r, -30, clipWidth + 30), anyIn(r, -30, clipHeight + 30) },
                    { anyIn(r, -30, clipWidth + 30), anyIn(r, -30, clipHeight + 30) },
                    anyWidth(r) };
            } },
        RandomCase { "oneEndInsideOneFar",
            [](std::mt19937_64& r) {
                return Segment { inside(r), { anyInt32(r), anyInt32(r) }, anyWidth(r) };
            } },
        RandomCase { "oneEndFarOneInside",
            [](std::mt19937_64& r) {
                return Segment { { anyInt32(r), anyInt32(r) }, inside(r), anyWidth(r) };
            } },
        RandomCase { "bothFarThroughTheImage", throughTheImage },
        RandomCase { "limitsAndEdges",
            [](std::mt19937_64& r) {
                // Both ends may come out the same, in which case nothing is to be painted; lines
                // along an edge or just outside it also turn up.
                return Segment { { special(r, clipWidth), special(r, clipHeight) },
                    { special(r, clipWidth), special(r, clipHeight) }, anyWidth(r) };
            } },
        RandomCase { "anywhere",
            [](std::mt19937_64& r) {
                // A line that misses the image is a useful case too: both pictures must then stay
                // blank.
                return Segment { { anyInt32(r), anyInt32(r) }, { anyInt32(r), anyInt32(r) },
                    anyWidth(r) };
            } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- colours ----

class Colours : public ::testing::TestWithParam<plot::Rgb> { };

// Brush and pen are set before anything is drawn, and a line is painted between two fills, so a
// setter that changed the other tool's colour would show up in one of the three.
TEST_P(Colours, arePaintedExactly)
{
    const plot::Rgb brush = GetParam();
    // Derived so that it can't equal the brush: flipping bits with 0x5a changes green for any
    // value. A black brush, for example, gets the pen (255, 90, 0).
    const plot::Rgb pen { static_cast<std::uint8_t>(255 - brush.red),
        static_cast<std::uint8_t>(brush.green ^ 0x5a), brush.blue };
    // Builds the expected value without pixelOf, so that pixelOf itself is tested: opaque alpha on
    // top, then red, green and blue. For 0x12, 0x34, 0x56 this is 0xff123456.
    const Pixel brushPixel = 0xff000000u | brush.red << 16 | brush.green << 8 | brush.blue;
    const Pixel penPixelOf = 0xff000000u | pen.red << 16 | pen.green << 8 | pen.blue;
    EXPECT_EQ(plot::RasterCanvas::pixelOf(brush), brushPixel);

    Image image = blankImage(9, 8);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setBrushColor(brush);
    canvas.setPenColor(pen);
    // Covers the whole image, so no untouched pixel remains and each pixel must be exactly one of
    // the two colours.
    canvas.fillRect(0, 0, 9, 8);
    canvas.moveTo(1, 4);
    canvas.lineTo(7, 4);
    // The brush is kept apart from the pen: a second fill uses the brush colour.
    canvas.fillRect(0, 0, 9, 2);
    // Row 4 from x = 1 to 6; the destination x = 7 keeps the brush colour.
    std::vector<Point> line = block(1, 4, 7, 5);
    Image expected = imageWith(9, 8, block(0, 0, 9, 8), brushPixel);
    for (const Point& p : line)
        expected.setPixel(p.x, p.y, penPixelOf);
    EXPECT_TRUE(sameImage(image, expected));
}

// The first character of toHex is dropped because test names admit only letters, digits and
// underscores. The colours must differ from each other, or two tests would get the same name.
INSTANTIATE_TEST_SUITE_P(Values, Colours,
    ::testing::Values(plot::clBlack, plot::clGray, plot::clLime, plot::clBlue, plot::clRed,
        plot::Rgb { 1, 2, 3 }, plot::Rgb { 255, 255, 255 }, plot::Rgb { 0x12, 0x34, 0x56 }),
    [](const auto& info) { return plot::toHex(info.param).substr(1); });

// ---- the current position ----

TEST(CurrentPosition, startsAtTheOrigin)
{
    // There is deliberately no moveTo here: the line must begin at (0, 0) and own x = 0, 1 and 2.
    Image image = blankImage(9, 8);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setPenColor(plot::clLime);
    canvas.lineTo(3, 0);
    EXPECT_TRUE(sameImage(image, imageWith(9, 8, block(0, 0, 3, 1), penPixel)));
}

TEST(CurrentPosition, moveToPaintsNothing)
{
    Image image = blankImage(9, 8);
    plot::RasterCanvas canvas(image.buffer());
    // Moves to each pixel of the image in turn, so a canvas that marked its position would leave a
    // trace somewhere.
    for (const Point& p : block(0, 0, 9, 8))
        canvas.moveTo(p.x, p.y);
    EXPECT_TRUE(sameImage(image, blankImage(9, 8)));
}

// Three chained lines close a triangle, then moveTo starts a separate line. The last side arrives
// at (1, 1) without painting it, and that pixel is there because the first line started on it.
// Nothing may join (1, 1) to (8, 7).
TEST(CurrentPosition, eachLineStartsWhereTheLastEnded)
{
    Image image = blankImage(9, 8);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setPenColor(plot::clLime);
    canvas.moveTo(1, 1);
    canvas.lineTo(6, 1);
    canvas.lineTo(6, 5);
    canvas.lineTo(1, 1);
    canvas.moveTo(8, 7);
    canvas.lineTo(8, 5);
    // A closed path leaves no gap: each corner is the start of the next line. The last line
    // runs (6, 5) -> (1, 1): rise 4 over run 5, from (1, 1) at 0, .8, 1.6, 2.4, 3.2, 4.
    const std::vector<Point> expected { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 },
        { 6, 2 }, { 6, 3 }, { 6, 4 }, { 6, 5 }, { 5, 4 }, { 4, 3 }, { 3, 3 }, { 2, 2 }, { 8, 7 },
        { 8, 6 } };
    EXPECT_TRUE(sameImage(image, imageWith(9, 8, expected, penPixel)));
}

// ---- images whose rows are longer than their width ----

TEST(PaddedRows, leavePaddingAlone)
{
    constexpr int width = 9;
    constexpr int height = 8;
    constexpr int rowPixels = 13;
    // Four extra pixels per row hold a colour that is neither the background nor the pen, so a
    // stray write into the padding can be told from both.
    std::vector<Pixel> buffer(rowPixels * height, 0xff777777);
    Image image(buffer.data(), width, height, rowPixels);
    image.fill(untouched);
    plot::RasterCanvas canvas(image.buffer());
    canvas.setPenColor(plot::clLime);
    canvas.setPenWidth(3);
    // Enters and leaves through the left and right sides with a pen of 3. A run that went one
    // pixel too far to the right would land in the padding, not in the next row, where a packed
    // image would have shown it.
    canvas.moveTo(int32Min, -5);
    canvas.lineTo(int32Max, 12);
    // A steep line through all rows checks that stepping from row to row uses the stride of 13 and
    // not the width of 9.
    canvas.moveTo(4, int32Min);
    canvas.lineTo(6, int32Max);

    Image expected = blankImage(width, height);
    referenceLine(expected, { int32Min, -5 }, { int32Max, 12 }, 3, penPixel);
    referenceLine(expected, { 4, int32Min }, { 6, int32Max }, 3, penPixel);
    EXPECT_TRUE(sameImage(image, expected));
    // Reads the raw buffer because sameImage stops at the width and Image refuses coordinates
    // beyond it. Columns 9 to 12 of each row must still hold the first fill.
    for (int y = 0; y < height; ++y)
        for (int x = width; x < rowPixels; ++x)
            EXPECT_EQ(buffer[y * rowPixels + x], 0xff777777u) << x << ", " << y;
}

// ---- the start-up picture ----

Image startUpPicture()
{
    // Renders the default parameters straight to a canvas, without a recording in between. The
    // size is fixed at 361 x 361 because the expected pixel positions below were worked out for
    // it.
    Image image = blankImage(361, 361);
    plot::RasterCanvas canvas(image.buffer());
    plot::render(plot::PlotParams {}, 361, 361, canvas);
    return image;
}

struct PixelCase {
    const char* name;
    Point at;
    // The logical colour on top at that point after the whole sequence, so where a curve crosses
    // an axis it names whichever was drawn later.
    plot::Rgb colour;
};

void PrintTo(const PixelCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartUpPicture : public ::testing::TestWithParam<PixelCase> { };

TEST_P(StartUpPicture, hasThePixel)
{
    // Drawn on first use and shared by all pixel tests in the process, so the picture isn't
    // rendered again for each point. It is const so that no test can alter what another one sees.
    static const Image picture = startUpPicture();
    const PixelCase& c = GetParam();
    EXPECT_EQ(picture.pixel(c.at.x, c.at.y), plot::RasterCanvas::pixelOf(c.colour))
        << "at " << c.at;
}

// Worked out from the drawing sequence and the line rule. The horizontal axis runs
// (15, 341) -> (356, 341) at width 2, the vertical one (20, 346) -> (20, 5); markers at
// x = 20, 101, 183, 264, 346 from y = 346 up to 5; baselines at 60, 150, 270 from 15 to 356.
INSTANTIATE_TEST_SUITE_P(Pixels, StartUpPicture,
    ::testing::Values(PixelCase { "backgroundTopLeft", { 0, 0 }, plot::clBlack },
        PixelCase { "backgroundBottomRight", { 360, 360 }, plot::clBlack },
        PixelCase { "backgroundBetweenBands", { 200, 110 }, plot::clBlack },
        PixelCase { "horizontalAxisRow340", { 100, 340 }, plot::clGray },
        PixelCase { "horizontalAxisRow341", { 100, 341 }, plot::clGray },
        PixelCase { "aboveTheHorizontalAxis", { 100, 339 }, plot::clBlack },
        PixelCase { "belowTheHorizontalAxis", { 100, 342 }, plot::clBlack },
        PixelCase { "horizontalAxisFirst", { 15, 341 }, plot::clGray },
        PixelCase { "horizontalAxisLast", { 355, 340 }, plot::clGray },
        PixelCase { "horizontalAxisEndLeftOut", { 356, 341 }, plot::clBlack },
        PixelCase { "leftOfTheHorizontalAxis", { 14, 340 }, plot::clBlack },
        PixelCase { "verticalAxisColumn19", { 19, 200 }, plot::clGray },
        PixelCase { "verticalAxisColumn20", { 20, 200 }, plot::clGray },
        PixelCase { "leftOfTheVerticalAxis", { 18, 200 }, plot::clBlack },
        PixelCase { "verticalAxisBottom", { 19, 346 }, plot::clGray },
        PixelCase { "belowTheVerticalAxis", { 19, 347 }, plot::clBlack },
        PixelCase { "verticalAxisTop", { 19, 6 }, plot::clGray },
        PixelCase { "verticalAxisEndLeftOut", { 19, 5 }, plot::clBlack },
        PixelCase { "firstMarkerEndLeftOut", { 20, 5 }, plot::clBlack },
        PixelCase { "fourthMarker", { 264, 300 }, plot::clGray },
        PixelCase { "fourthMarkerBottom", { 264, 346 }, plot::clGray },
        PixelCase { "fourthMarkerTop", { 264, 6 }, plot::clGray },
        PixelCase { "fourthMarkerEndLeftOut", { 264, 5 }, plot::clBlack },
        PixelCase { "leftOfTheFourthMarker", { 263, 300 }, plot::clBlack },
        PixelCase { "rightOfTheFourthMarker", { 265, 300 }, plot::clBlack },
        PixelCase { "lastMarker", { 346, 200 }, plot::clGray },
        PixelCase { "upperBaselineFirst", { 15, 60 }, plot::clGray },
        PixelCase { "upperBaselineLast", { 355, 60 }, plot::clGray },
        PixelCase { "upperBaselineEndLeftOut", { 356, 60 }, plot::clBlack },
        PixelCase { "middleBaselineFirst", { 15, 150 }, plot::clGray },
        PixelCase { "lowerBaselineFirst", { 15, 270 }, plot::clGray },
        PixelCase { "leftOfTheLowerBaseline", { 14, 270 }, plot::clBlack },
        // upper (20, 60) -> (22, 65): x = 20 + nearest(2t / 5) for y = 60 .. 64
        PixelCase { "upperStartOnTheAxis", { 20, 60 }, plot::clLime },
        PixelCase { "upperSecondOnTheAxis", { 20, 61 }, plot::clLime },
        PixelCase { "upperThird", { 21, 62 }, plot::clLime },
        PixelCase { "upperFourth", { 21, 63 }, plot::clLime },
        PixelCase { "upperFifth", { 22, 64 }, plot::clLime },
        PixelCase { "axisBesideTheUpperStart", { 19, 60 }, plot::clGray },
        PixelCase { "baselineBesideTheUpperStart", { 21, 60 }, plot::clGray },
        // then (22, 65) -> (25, 71): half-way columns go left, 22 22 23 23 24 24
        PixelCase { "upperSecondSegmentStart", { 22, 65 }, plot::clLime },
        PixelCase { "upperSecondSegmentHalfway", { 22, 66 }, plot::clLime },
        PixelCase { "upperSecondSegmentLast", { 24, 70 }, plot::clLime },
        PixelCase { "besideTheUpperSecondSegment", { 25, 70 }, plot::clBlack },
        // middle (20, 157) -> (22, 157) -> (25, 155) -> (27, 152)
        PixelCase { "middleStart", { 20, 157 }, plot::clBlue },
        PixelCase { "middleFlat", { 21, 157 }, plot::clBlue },
        PixelCase { "middleSecondSegment", { 23, 156 }, plot::clBlue },
        PixelCase { "middleSecondSegmentLast", { 24, 156 }, plot::clBlue },
        PixelCase { "middleThirdSegment", { 26, 154 }, plot::clBlue },
        PixelCase { "middleThirdSegmentLast", { 26, 153 }, plot::clBlue },
        PixelCase { "axisBesideTheMiddleStart", { 19, 157 }, plot::clGray },
        // lower (20, 277) -> (22, 283): x = 20 + nearest(t / 3) for y = 277 .. 282
        PixelCase { "lowerStart", { 20, 277 }, plot::clRed },
        PixelCase { "lowerSecond", { 20, 278 }, plot::clRed },
        PixelCase { "lowerThird", { 21, 279 }, plot::clRed },
        PixelCase { "lowerFifth", { 21, 281 }, plot::clRed },
        PixelCase { "lowerSixth", { 22, 282 }, plot::clRed },
        PixelCase { "axisBesideTheLowerStart", { 19, 277 }, plot::clGray }),
    [](const auto& info) { return std::string(info.param.name); });

// Both pictures start from the same parameters, one drawn directly and the other recorded and
// replayed through the reference. Where the single-pixel tests sample some points, this one
// compares all 361 x 361, and a difference points at the painting of pixels, not at the order of
// drawing.
TEST(StartUpPictureWhole, matchesTheReferenceReplay)
{
    plot::RecordingCanvas recording;
    plot::render(plot::PlotParams {}, 361, 361, recording);
    Image expected = blankImage(361, 361);
    ReferenceCanvas reference(expected);
    plot::replay(recording.operations(), reference);
    EXPECT_TRUE(sameImage(startUpPicture(), expected));
}

// ---- device pixel ratios ----

// A ratio as the fraction num / den, so that the reference works in exact integers.
using devicerule::Ratio;

// Test names can't contain a point, so an underscore takes its place: 5/4 gives the whole part 1
// and 1 * 100 / 4 = 25, hence "1_25"; 3/2 gives "1_50" and 2/1 just "2".
std::string ratioName(Ratio r)
{
    std::string name = std::to_string(r.num / r.den);
    if (r.num % r.den != 0)
        name += "_" + std::to_string(r.num % r.den * 100 / r.den);
    return name;
}

// The denominators are 1, 2 and 4, so each ratio is exact as a double too. The canvas, which gets
// the double, and the reference, which works with the fraction, therefore start from the same
// number.
const Ratio deviceRatios[]
    = { { 1, 1 }, { 5, 4 }, { 3, 2 }, { 7, 4 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };

// The device rule read straight from its words: a device pixel belongs to the logical pixel whose
// block [floor(k x), floor(k (x + 1))) holds it; fills and horizontal or vertical lines paint the
// device pixels whose logical pixel they paint at ratio 1; other lines go through the line rule
// between the middle pixels of the end blocks, with a pen k times as wide, rounded.
class DeviceReference final : public plot::Canvas {
public:
    // The order of the members matters: owners() reads m_ratio, and the logical sizes read the
    // owner tables. The logical size is the last owner plus one, so a block cut off by the edge
    // still counts: 12 device pixels at 3/2 end in logical pixel 7, which makes 8. An empty image
    // has no last owner and gets 0.
    DeviceReference(Image& image, Ratio ratio)
        : m_image(image)
        , m_ratio(ratio)
        , m_ownerX(owners(image.width()))
        , m_ownerY(owners(image.height()))
        , m_logicalWidth(m_ownerX.empty() ? 0 : m_ownerX.back() + 1)
        , m_logicalHeight(m_ownerY.empty() ? 0 : m_ownerY.back() + 1)
    {
    }
    void setBrushColor(plot::Rgb color) override { m_brush = plot::RasterCanvas::pixelOf(color); }
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        // The rectangle stays in logical coordinates and each device pixel is asked who owns it,
        // so no rectangle edge is ever scaled and neighbouring fills can neither overlap nor leave
        // a gap.
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                if (left <= m_ownerX[x] && m_ownerX[x] < right && top <= m_ownerY[y]
                    && m_ownerY[y] < bottom)
                    m_image.setPixel(x, y, m_brush);
    }
    void setPenColor(plot::Rgb color) override { m_pen = plot::RasterCanvas::pixelOf(color); }
    void setPenWidth(int32_t width) override { m_width = width; }
    void moveTo(int32_t x, int32_t y) override { m_at = { x, y }; }
    void lineTo(int32_t x, int32_t y) override
    {
        // Axis-parallel lines run through the line rule in logical space, with the logical pen
        // width and clipped to the logical size, and each pixel found is then blown up to its
        // block. A line from a point to itself also takes this branch and paints nothing.
        if (x == m_at.x || y == m_at.y) {
            linerule::paintLine(m_at.x, m_at.y, x, y, m_width, m_logicalWidth, m_logicalHeight,
                [&](int64_t lx, int64_t ly) { paintBlock(lx, ly); });
        } else {
            // A slanted line is scaled first and rasterised afterwards. At ratio 2, (1, 1) to (3,
            // 2) becomes (3, 3) to (7, 5) with a pen of 2, clipped to the device image. Enlarging
            // logical pixels here would give coarse steps instead.
            linerule::paintLine(devicerule::blockMiddle(m_ratio, m_at.x),
                devicerule::blockMiddle(m_ratio, m_at.y), devicerule::blockMiddle(m_ratio, x),
                devicerule::blockMiddle(m_ratio, y), devicerule::penWidth(m_ratio, m_width),
                m_image.width(), m_image.height(), [&](int64_t dx, int64_t dy) {
                    m_image.setPixel(static_cast<int>(dx), static_cast<int>(dy), m_pen);
                });
        }
        m_at = { x, y };
    }

private:
    // The logical coordinate owning each device coordinate 0 .. size - 1: the largest x with
    // floor(num x / den) <= d, that is num x < den (d + 1).
    std::vector<int64_t> owners(int size) const
    {
        // The -1 turns the strict num x < den (d + 1) into a floor. At 3/2, d = 5 gives (2 * 6 -
        // 1) / 3 = 3, matching block 3 -> [4, 6), and d = 3 gives 7 / 3 = 2, matching block 2 ->
        // [3, 4).
        std::vector<int64_t> owner(static_cast<std::size_t>(size));
        for (int d = 0; d < size; ++d)
            owner[static_cast<std::size_t>(d)]
                = static_cast<int64_t>(linerule::floorDiv(m_ratio.den * (d + 1) - 1, m_ratio.num));
        return owner;
    }
    // Searches the owner tables for the block instead of computing its corners, so the image's
    // edge cuts it without further checks. Blocks may differ in size at fractional ratios: at 3/2
    // they are one or two pixels wide in turn.
    void paintBlock(int64_t lx, int64_t ly)
    {
        for (int y = 0; y < m_image.height(); ++y)
            if (m_ownerY[y] == ly)
                for (int x = 0; x < m_image.width(); ++x)
                    if (m_ownerX[x] == lx)
                        m_image.setPixel(x, y, m_pen);
    }

    Image& m_image;
    // Has to precede the owner tables, which are computed from it during construction.
    Ratio m_ratio;
    std::vector<int64_t> m_ownerX;
    std::vector<int64_t> m_ownerY;
    // In logical pixels, partly visible ones included. They serve as clip limits for axis-parallel
    // lines only; slanted ones are clipped to the device size.
    int64_t m_logicalWidth;
    int64_t m_logicalHeight;
    Pixel m_brush = 0xff000000;
    Pixel m_pen = 0xff000000;
    int32_t m_width = 1;
    Point m_at { 0, 0 };
};

// Takes the size in device pixels and the operations in logical coordinates; the canvas does the
// scaling. Replaying a recorded list lets the same operations go to the reference as well.
Image drawnAt(plot::PixelRatio ratio, int deviceWidth, int deviceHeight,
    const std::vector<plot::Operation>& operations)
{
    Image image = blankImage(deviceWidth, deviceHeight);
    plot::RasterCanvas canvas(image.buffer(), ratio);
    plot::replay(operations, canvas);
    return image;
}

// ---- the rule worked out by hand ----

struct DeviceCase {
    const char* name;
    // Kept as a fraction so that the reference gets exact integers; the canvas is given its
    // value() as a double.
    Ratio ratio;
    std::vector<plot::Operation> operations; // after pen colour lime, brush colour red
    // In device pixels, whereas the operations are in logical ones. The image is 12 x 10 at each
    // ratio, so the logical area shrinks as the ratio grows.
    std::vector<Point> expected; // on a 12 x 10 device image, in lime or red as drawn
    bool filled; // whether the expected pixels are the brush's (red) rather than the pen's
};

void PrintTo(const DeviceCase& c, std::ostream* out)
{
    *out << c.name;
}

class DeviceRule : public ::testing::TestWithParam<DeviceCase> { };

// Both colours are put in front of the case's own operations, and they differ, so a fill done with
// the pen or a line done with the brush wouldn't match. The flag says which of the two the
// expected pixels should have.
TEST_P(DeviceRule, paintsTheWorkedOutPixels)
{
    const DeviceCase& c = GetParam();
    std::vector<plot::Operation> operations { plot::op::PenColor { plot::clLime },
        plot::op::BrushColor { plot::clRed } };
    operations.insert(operations.end(), c.operations.begin(), c.operations.end());
    const Image drawn = drawnAt(plot::PixelRatio(c.ratio.value()), 12, 10, operations);
    EXPECT_TRUE(sameImage(drawn,
        imageWith(
            12, 10, c.expected, c.filled ? plot::RasterCanvas::pixelOf(plot::clRed) : penPixel)));
}

// Must begin with the same two colour operations as the test above, because the reference would
// otherwise start with black. It checks the reference's reading of the device rule against cases
// that were also worked out by hand.
TEST_P(DeviceRule, matchesTheReference)
{
    const DeviceCase& c = GetParam();
    std::vector<plot::Operation> operations { plot::op::PenColor { plot::clLime },
        plot::op::BrushColor { plot::clRed } };
    operations.insert(operations.end(), c.operations.begin(), c.operations.end());
    Image expected = blankImage(12, 10);
    DeviceReference reference(expected, c.ratio);
    plot::replay(operations, reference);
    EXPECT_TRUE(
        sameImage(drawnAt(plot::PixelRatio(c.ratio.value()), 12, 10, operations), expected));
}

using plot::op::FillRect;
using plot::op::LineTo;
using plot::op::MoveTo;
namespace op = plot::op;

// Blocks at 2: x -> [2x, 2x + 2). At 1.5: 0 -> [0, 1), 1 -> [1, 3), 2 -> [3, 4), 3 -> [4, 6),
// 4 -> [6, 7). At 3: x -> [3x, 3x + 3).
INSTANTIATE_TEST_SUITE_P(Cases, DeviceRule,
    ::testing::Values(
        DeviceCase { "fillAt2", { 2, 1 }, { FillRect { 1, 1, 3, 2 } }, block(2, 2, 6, 4), true },
        DeviceCase { "fillAt1_5", { 3, 2 }, { FillRect { 1, 1, 3, 2 } }, block(1, 1, 4, 3), true },
        DeviceCase { "fillOverTheEdgeAt1_5", { 3, 2 }, { FillRect { -4, 5, 20, 7 } },
            block(0, 7, 12, 10), true },
        DeviceCase { "emptyFillAt3", { 3, 1 }, { FillRect { 2, 1, 2, 3 } }, {}, true },
        // columns 1 .. 3 of row 2
        DeviceCase { "horizontalAt1_5", { 3, 2 }, { MoveTo { 1, 2 }, LineTo { 4, 2 } },
            block(1, 3, 6, 4), false },
        // columns 2 and 3 of row 1, the start kept and the destination left out
        DeviceCase { "horizontalBackwardAt2", { 2, 1 }, { MoveTo { 3, 1 }, LineTo { 1, 1 } },
            block(4, 2, 8, 4), false },
        // width 2 at y = 3 covers rows 2 and 3
        DeviceCase { "axisWidth2At2", { 2, 1 },
            { op::PenWidth { 2 }, MoveTo { 1, 3 }, LineTo { 3, 3 } }, block(2, 4, 6, 8), false },
        // rows 3 .. 1 of column 1, width 2 adding column 0
        DeviceCase { "verticalUpwardWidth2At1_5", { 3, 2 },
            { op::PenWidth { 2 }, MoveTo { 1, 4 }, LineTo { 1, 0 } }, block(0, 1, 3, 7), false },
        // device (3, 3) -> (7, 5) with a pen of 2: minor 3 3 4 4 and the row above each
        DeviceCase { "slantedAt2", { 2, 1 }, { MoveTo { 1, 1 }, LineTo { 3, 2 } },
            { { 3, 2 }, { 3, 3 }, { 4, 2 }, { 4, 3 }, { 5, 3 }, { 5, 4 }, { 6, 3 }, { 6, 4 } },
            false },
        // device (0, 0) -> (3, 2), pen round(1.5) = 2: minor 0 1 1 and the row above each
        DeviceCase { "slantedAt1_5", { 3, 2 }, { MoveTo { 0, 0 }, LineTo { 2, 1 } },
            { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 } }, false },
        // device (1, 7) -> (4, 4), pen 3: the exact diagonal 1..3, each with one pixel either side
        DeviceCase { "diagonalAt3", { 3, 1 }, { MoveTo { 0, 2 }, LineTo { 1, 1 } },
            { { 1, 6 }, { 1, 7 }, { 1, 8 }, { 2, 5 }, { 2, 6 }, { 2, 7 }, { 3, 4 }, { 3, 5 },
                { 3, 6 } },
            false },
        // blocks 0 -> [0, 1), 1 -> [1, 2), 3 -> [3, 5); pen round(1.25) = 1:
        // device (0, 0) -> (4, 1), minor 0 0 0 1 (the half-way one going to 0)
        DeviceCase { "slantedAt1_25", { 5, 4 }, { MoveTo { 0, 0 }, LineTo { 3, 1 } },
            { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 1 } }, false },
        DeviceCase {
            "pointToItselfAt2", { 2, 1 }, { MoveTo { 2, 2 }, LineTo { 2, 2 } }, {}, false }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the ratio itself ----

struct BlockCase {
    const char* name;
    // A double and not a fraction, since the list includes values that no fraction above covers:
    // 1.1, ratios outside the range, and not-a-number.
    double ratio;
    // 64 bits wide because one case lies just below int32Min, and because the scaled results can
    // exceed 32 bits.
    int64_t x;
    int64_t start;
};

void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.name;
}

class BlockStart : public ::testing::TestWithParam<BlockCase> { };

// Floor and not truncation: -1 * 1.5 = -1.5 must give -2. Truncating to -1 would make the blocks
// around zero uneven, and negative coordinates do occur where lines start outside the image.
TEST_P(BlockStart, isTheExactFloor)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(plot::PixelRatio(c.ratio).blockStart(c.x), c.start);
}

// The last three cases fix how unusual ratios are treated: 0.5 and not-a-number act as 1, so 9
// stays 9, and 7.0 acts as 4, so 9 becomes 36. The large values need exact arithmetic, as an error
// of one would move a whole block.
INSTANTIATE_TEST_SUITE_P(Values, BlockStart,
    ::testing::Values(BlockCase { "oneIsTheIdentity", 1.0, -7, -7 },
        BlockCase { "quarter", 1.25, 3, 3 }, BlockCase { "quarterWhole", 1.25, 4, 5 },
        BlockCase { "halfBelowZero", 1.5, -1, -2 }, BlockCase { "halfOfMinusTwo", 1.5, -2, -3 },
        // 2147483647 * 5 / 4 = 2684354558.75
        BlockCase { "quarterOfTheLargest", 1.25, int32Max, 2684354558 },
        BlockCase { "quarterOfTheSmallest", 1.25, int32Min, -2684354560 },
        BlockCase { "fourOfTheSmallestLess1", 4.0, int64_t { int32Min } - 1, -8589934596 },
        // the double nearest 1.1 lies above it by 2^-52 * 0.4: floor(1.1 * 10^9) is 10^9 + 10^8
        BlockCase { "nearestDoubleOfADecimal", 1.1, 1000000000, 1100000000 },
        BlockCase { "belowTheLowestIsOne", 0.5, 9, 9 },
        BlockCase { "aboveTheHighestIsFour", 7.0, 9, 36 },
        BlockCase { "notANumberIsOne", std::numeric_limits<double>::quiet_NaN(), 9, 9 }),
    [](const auto& info) { return std::string(info.param.name); });

struct PenCase {
    const char* name;
    double ratio;
    int32_t width;
    int64_t device;
};

void PrintTo(const PenCase& c, std::ostream* out)
{
    *out << c.name;
}

class DevicePen : public ::testing::TestWithParam<PenCase> { };

// Rounds to the nearest whole pixel with halves going up: 1 * 1.25 gives 1, 1 * 1.5 gives 2 and 2
// * 1.25 = 2.5 gives 3.
TEST_P(DevicePen, isTheRoundedProduct)
{
    const PenCase& c = GetParam();
    EXPECT_EQ(plot::PixelRatio(c.ratio).penWidth(c.width), c.device);
}

// Widths below 1 are raised to 1 before scaling, not after: 0 at 1.5 gives 2, the same as width 1,
// and not 1. The largest width at ratio 4 comes to 8589934588, which is why the result is 64 bits
// wide.
INSTANTIATE_TEST_SUITE_P(Values, DevicePen,
    ::testing::Values(PenCase { "oneAtOne", 1.0, 1, 1 },
        PenCase { "oneAtAQuarterMore", 1.25, 1, 1 }, PenCase { "oneAtHalfMoreRoundsUp", 1.5, 1, 2 },
        PenCase { "twoAtAQuarterMore", 1.25, 2, 3 }, PenCase { "oneAtThree", 3.0, 1, 3 },
        PenCase { "zeroIsOne", 1.5, 0, 2 }, PenCase { "negativeIsOne", 2.0, -5, 2 },
        PenCase { "largestAtFour", 4.0, int32Max, 4 * int64_t { int32Max } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- whole pictures at every ratio ----

struct PictureSet {
    const char* name;
    plot::PlotParams params;
    // Logical size; the picture test multiplies it by the ratio to get the device image.
    int32_t width;
    int32_t height;
};

// Starts from the defaults and applies one change, so an entry in the table below shows only what
// sets it apart. The parameter is a plain function pointer, so the lambdas can't capture.
plot::PlotParams withChanges(void (*change)(plot::PlotParams&))
{
    plot::PlotParams params;
    change(params);
    return params;
}

const PictureSet pictureSets[] = {
    { "startUp", {}, 361, 361 },
    { "bothAmplitudes30Phase0", withChanges([](plot::PlotParams& p) {
         p.Amplitud1 = p.Amplitud2 = 30;
         p.Phase1 = 0;
     }),
        361, 361 },
    // 12,567 samples, most of them one above the other: vertical segments
    { "mostSamples", withChanges([](plot::PlotParams& p) {
         p.NumP1 = 20;
         p.Detail1 = 100;
         p.period1 = 2;
     }),
        361, 361 },
    { "flatMiddleWide", withChanges([](plot::PlotParams& p) { p.NumP2 = 0; }), 600, 361 },
    { "oneMarkerNoCurve", withChanges([](plot::PlotParams& p) { p.NumP1 = 0; }), 361, 361 },
    // coordinates near the ends of the 32-bit range: far-away ends of every kind
    { "farBeyondTheRanges", withChanges([](plot::PlotParams& p) {
         p.NumP1 = 3;
         p.period1 = 400000000;
         p.Amplitud1 = 2000000000;
         p.Amplitud2 = -2000000000;
         p.Detail1 = 2;
     }),
        361, 361 },
    { "tinyArea", {}, 3, 2 },
};

void PrintTo(const PictureSet& set, std::ostream* out)
{
    *out << set.name << " on " << set.width << " x " << set.height;
}

using PictureCase = std::tuple<Ratio, PictureSet>;

class PictureAtRatio : public ::testing::TestWithParam<PictureCase> { };

// Rendering happens once, in logical coordinates, and the same recording goes to the canvas with
// the ratio and to the reference. The ratio thus enters only when pixels are painted.
TEST_P(PictureAtRatio, matchesTheDeviceRule)
{
    const auto& [ratio, set] = GetParam();
    plot::RecordingCanvas recording;
    plot::render(set.params, set.width, set.height, recording);
    const plot::PixelRatio pixelRatio(ratio.value());
    const int width = pixelRatio.deviceSize(set.width);
    const int height = pixelRatio.deviceSize(set.height);
    // Integer division rounds down, so 361 at 5/4 is 1805 / 4 = 451 and a partly covered last
    // pixel is dropped. These are fatal checks because both images below are built with the sizes.
    ASSERT_EQ(width, ratio.num * set.width / ratio.den);
    ASSERT_EQ(height, ratio.num * set.height / ratio.den);

    Image expected = blankImage(width, height);
    DeviceReference reference(expected, ratio);
    plot::replay(recording.operations(), reference);
    EXPECT_TRUE(sameImage(drawnAt(pixelRatio, width, height, recording.operations()), expected));
}

// Pins ratio 1 from two sides: it must equal both the canvas built without a ratio and the plain
// line rule of ReferenceCanvas, which knows nothing of blocks. The checks are non-fatal and name
// the set, so one failing set doesn't hide the others.
TEST(PictureAtRatio, atOneIsThePictureOfTheCanvasWithoutARatio)
{
    for (const PictureSet& set : pictureSets) {
        Image plain = blankImage(set.width, set.height);
        plot::RasterCanvas plainCanvas(plain.buffer());
        plot::render(set.params, set.width, set.height, plainCanvas);
        Image atOne = blankImage(set.width, set.height);
        plot::RasterCanvas atOneCanvas(atOne.buffer(), plot::PixelRatio(1.0));
        plot::render(set.params, set.width, set.height, atOneCanvas);
        EXPECT_TRUE(sameImage(atOne, plain)) << set.name;
        Image replayed = blankImage(set.width, set.height);
        ReferenceCanvas reference(replayed);
        plot::RecordingCanvas recording;
        plot::render(set.params, set.width, set.height, recording);
        plot::replay(recording.operations(), reference);
        EXPECT_TRUE(sameImage(atOne, replayed)) << set.name;
    }
}

// Crosses seven ratios with seven picture sets, which makes 49 tests. A new entry in either list
// multiplies the work, and the images grow with the square of the ratio: the 600-wide set is drawn
// at 2400 x 1444 for ratio 4.
INSTANTIATE_TEST_SUITE_P(RatiosAndSets, PictureAtRatio,
    ::testing::Combine(::testing::ValuesIn(deviceRatios), ::testing::ValuesIn(pictureSets)),
    [](const auto& info) {
        // Joins both parts to give names such as startUpAt1_25, which stay unique as long as set
        // names and ratio names each are.
        return std::string(std::get<1>(info.param).name) + "At"
            + ratioName(std::get<0>(info.param));
    });

} // namespace
