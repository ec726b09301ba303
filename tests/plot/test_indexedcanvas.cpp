// The palette-index canvas against the 32-bit raster canvas: the same operations give the same
// picture once each index is looked up in the canvas's palette, for whole renderer pictures and
// for random operations anywhere in the 32-bit range; the palette's order and its limit; rows
// longer than the picture.
#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using std::int32_t;

// Holds the palette-index canvas to the 32-bit raster canvas as its reference. A list of
// operations, recorded from the renderer or made at random, is replayed into both by drawBoth, and
// samePicture then looks each index up in the palette and compares it with the raster pixel. The
// later tests use the index canvas alone, for what a comparison of pictures cannot show: the order
// of the palette, its limit of 256 colours and the bytes between rows. The canvases draw into
// memory the caller owns, so that memory must outlive them.
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();

// What both buffers hold before drawing: an index and a pixel no operation writes.
constexpr std::uint8_t untouchedIndex = 0xee;
// No test may draw in this colour: samePicture would take the drawn pixel for an untouched one and
// report a difference.
constexpr std::uint32_t untouchedPixel = 0xff203040;

struct Pictures {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> indices;
};

// Replays operations into both canvases of a width x height picture.
Pictures drawBoth(const std::vector<plot::Operation>& operations, int width, int height,
    std::vector<plot::Rgb>& palette, bool& overflowed)
{
    // Widened before multiplying, so the product is not computed in int.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Pictures p { width, height, std::vector<std::uint32_t>(count, untouchedPixel),
        std::vector<std::uint8_t>(count, untouchedIndex) };
    plot::RasterCanvas raster({ p.pixels.data(), width, height, width });
    plot::IndexedCanvas indexed({ p.indices.data(), width, height, width });
    plot::replay(operations, raster);
    plot::replay(operations, indexed);
    // Copied out because the canvas that holds the palette ends with this function.
    palette.assign(indexed.palette().begin(), indexed.palette().end());
    overflowed = indexed.overflowed();
    return p;
}

::testing::AssertionResult samePicture(const Pictures& p, const std::vector<plot::Rgb>& palette)
{
    int differing = 0;
    std::string first;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * p.width + x;
            const std::uint32_t expected = p.pixels[i];
            const std::uint8_t index = p.indices[i];
            // A pixel the raster canvas left alone must be untouched in the index picture too. If
            // only the index canvas missed it, its index 0xee lies past the end of these small
            // palettes, and the size check makes that a difference rather than a read out of
            // bounds.
            const bool same = expected == untouchedPixel
                ? index == untouchedIndex
                : index < palette.size() && plot::RasterCanvas::pixelOf(palette[index]) == expected;
            // The count goes up only for a differing pixel, and the position is kept only while
            // the count was still zero.
            if (!same && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first;
}

std::vector<plot::Operation> rendered(const plot::PlotParams& params, int width, int height)
{
    // Recording once and replaying twice gives both canvases the very same operations.
    plot::RecordingCanvas recording;
    plot::render(params, width, height, recording);
    return recording.operations();
}

struct PictureCase {
    const char* name;
    plot::PlotParams params;
    int width;
    int height;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes a function pointer, so the lambdas passed here cannot capture; what they leave alone keeps
// its default.
plot::PlotParams with(void (*change)(plot::PlotParams&))
{
    plot::PlotParams params;
    change(params);
    return params;
}

class RenderedPicture : public ::testing::TestWithParam<PictureCase> { };

TEST_P(RenderedPicture, isTheRasterPictureThroughThePalette)
{
    const PictureCase& c = GetParam();
    std::vector<plot::Rgb> palette;
    // Starts as true so that the check below passes only if drawBoth has stored the canvas's own
    // answer.
    bool overflowed = true;
    const Pictures p
        = drawBoth(rendered(c.params, c.width, c.height), c.width, c.height, palette, overflowed);
    EXPECT_FALSE(overflowed);
    EXPECT_TRUE(samePicture(p, palette));
}

INSTANTIATE_TEST_SUITE_P(Sets, RenderedPicture,
    ::testing::Values(PictureCase { "startUp", {}, 361, 361 },
        PictureCase { "largest", with([](plot::PlotParams& p) {
                         p.NumP1 = 20;
                         p.Detail1 = 100;
                         p.period1 = 50;
                     }),
            6320, 361 },
        PictureCase { "onePixel", {}, 1, 1 }, PictureCase { "widerThanTall", {}, 900, 40 },
        PictureCase {
            "negativeScale", with([](plot::PlotParams& p) { p.period1 = int32Min; }), 361, 361 },
        PictureCase { "backgroundLikeTheCurves", with([](plot::PlotParams& p) {
                         p.Color1 = plot::clRed;
                         p.Color2 = plot::clRed;
                     }),
            361, 361 }),
    [](const auto& info) { return std::string(info.param.name); });

// Random fills, lines and pen widths in a few colours, the coordinates near the picture or
// anywhere in the 32-bit range.
std::vector<plot::Operation> randomOperations(std::mt19937_64& random, bool far)
{
    // The number of colours must match any(5) below. Black is already in a new palette, so these
    // five never make more than five entries.
    const plot::Rgb colours[]
        = { plot::clBlack, plot::clGray, plot::clLime, plot::clBlue, { 1, 2, 3 } };
    auto coordinate = [&](int size) {
        // The 64-bit draw stays between the 32-bit limits, so the cast loses nothing.
        if (far)
            return static_cast<int32_t>(
                std::uniform_int_distribution<std::int64_t>(int32Min, int32Max)(random));
        return static_cast<int32_t>(std::uniform_int_distribution<int>(-20, size + 20)(random));
    };
    auto any = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<plot::Operation> operations;
    for (int i = 0; i < 60; ++i) {
        const plot::Rgb colour = colours[any(5)];
        // 0 fills, 1 changes the pen width for the lines that follow, and 2 and 3 both draw a
        // line, so about half the steps are lines.
        switch (any(4)) {
        case 0:
            // Each fill sets its brush and each line its pen first, so the result does not hang on
            // the colours a canvas starts with.
            operations.push_back(plot::op::BrushColor { colour });
            // Braces evaluate their elements from left to right, so the random numbers are used in
            // a fixed order; the arguments of a function call would not promise that. The ends are
            // drawn independently, so a rectangle may come out reversed or empty.
            operations.push_back(plot::op::FillRect {
                coordinate(40), coordinate(30), coordinate(40), coordinate(30) });
            break;
        case 1:
            operations.push_back(plot::op::PenWidth { 1 + any(3) });
            break;
        default:
            operations.push_back(plot::op::PenColor { colour });
            operations.push_back(plot::op::MoveTo { coordinate(40), coordinate(30) });
            operations.push_back(plot::op::LineTo { coordinate(40), coordinate(30) });
        }
    }
    return operations;
}

class RandomOperations : public ::testing::TestWithParam<bool> { };

TEST_P(RandomOperations, giveTheRasterPicture)
{
    // A fixed seed repeats the same sequences on each run, though another standard library may map
    // the generator's numbers to other values.
    std::mt19937_64 random(20261222);
    // Stops after the first failing sequence, whose number the message gives.
    for (int n = 0; n < 300 && !HasFailure(); ++n) {
        std::vector<plot::Rgb> palette;
        bool overflowed = true;
        const Pictures p
            = drawBoth(randomOperations(random, GetParam()), 40, 30, palette, overflowed);
        EXPECT_FALSE(overflowed);
        EXPECT_TRUE(samePicture(p, palette)) << "sequence " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Coordinates, RandomOperations, ::testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "anywhere" : "nearThePicture"); });

// Pen and brush share one palette, and setting a colour again adds nothing: red takes 1, lime 2,
// and the second red and the black reuse their entries.
TEST(Palette, blackFirstThenEachColourWhenFirstSet)
{
    std::uint8_t pixel = untouchedIndex;
    plot::IndexedCanvas canvas({ &pixel, 1, 1, 1 });
    // Must stop the test on failure, since the next line reads the first entry.
    ASSERT_EQ(canvas.palette().size(), 1u);
    EXPECT_EQ(canvas.palette()[0], plot::clBlack);
    canvas.setPenColor(plot::clRed);
    canvas.setBrushColor(plot::clLime);
    canvas.setPenColor(plot::clRed);
    canvas.setBrushColor(plot::clBlack);
    const std::vector<plot::Rgb> palette(canvas.palette().begin(), canvas.palette().end());
    EXPECT_EQ(palette, (std::vector<plot::Rgb> { plot::clBlack, plot::clRed, plot::clLime }));
    canvas.setBrushColor(plot::clLime);
    canvas.fillRect(0, 0, 1, 1);
    EXPECT_EQ(pixel, 2);
}

// colours distinct colours set one after another.
plot::IndexedCanvas canvasWithColours(std::uint8_t& pixel, int colours)
{
    // The canvas keeps drawing into the caller's pixel after it is returned, so the pixel is
    // passed by reference and must outlive it.
    plot::IndexedCanvas canvas({ &pixel, 1, 1, 1 });
    // The low and high bytes of i keep the colours distinct, so 300 gives 44, 1, 7; the constant 7
    // keeps them all apart from black.
    for (int i = 0; i < colours; ++i)
        canvas.setBrushColor(
            { static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7 });
    return canvas;
}

struct LimitCase {
    int colours;
    std::size_t paletteSize;
    bool overflowed;
};

class PaletteLimit : public ::testing::TestWithParam<LimitCase> { };

// At 255 colours the palette is exactly full and not yet overflowed; the next new colour sets the
// flag while the size stays at 256.
TEST_P(PaletteLimit, holdsUpTo256Colours)
{
    std::uint8_t pixel = 0;
    const plot::IndexedCanvas canvas = canvasWithColours(pixel, GetParam().colours);
    EXPECT_EQ(canvas.palette().size(), GetParam().paletteSize);
    EXPECT_EQ(canvas.overflowed(), GetParam().overflowed);
}

// Black comes first on its own, so 255 more colours fill the palette.
INSTANTIATE_TEST_SUITE_P(Counts, PaletteLimit,
    ::testing::Values(LimitCase { 0, 1, false }, LimitCase { 255, 256, false },
        LimitCase { 256, 256, true }, LimitCase { 400, 256, true }),
    [](const auto& info) { return "colours" + std::to_string(info.param.colours); });

TEST(PaddedRows, leavePaddingAlone)
{
    constexpr int width = 9;
    constexpr int height = 8;
    // Each row has four bytes of padding after its nine pixels, so a write past the right edge
    // lands in memory the test can inspect.
    constexpr int stride = 13;
    std::vector<std::uint8_t> memory(stride * height, 0x77);
    plot::IndexedCanvas canvas({ memory.data(), width, height, stride });
    canvas.setBrushColor(plot::clBlue);
    // The extreme corners force clipping on all four sides; a fill clipped to the stride instead
    // of the width would show in the padding.
    canvas.fillRect(int32Min, int32Min, int32Max, int32Max);
    canvas.setPenColor(plot::clLime);
    canvas.setPenWidth(3);
    canvas.moveTo(int32Min, -5);
    canvas.lineTo(int32Max, 12);
    for (int y = 0; y < height; ++y)
        for (int x = width; x < stride; ++x)
            EXPECT_EQ(memory[y * stride + x], 0x77) << x << ", " << y;
    // Shows that the fill did paint, as a canvas drawing nothing would pass the loop above. The
    // line is about halfway along its length here, near y 3.5, so a pen 3 wide does not reach this
    // corner.
    EXPECT_EQ(memory[0], 1); // blue, the second colour after black
}

} // namespace
