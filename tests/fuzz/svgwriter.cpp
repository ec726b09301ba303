// The SVG canvas of zelks-render on random operations (any colours, pen widths and 32-bit
// coordinates, mostly near a small area), its document read back. The document must be well formed
// and readable, hold every line that paints something exactly once, with its colour, width and
// ends, and, its elements painted in document order with the raster canvas's line rule, give the
// very pixels the raster canvas paints for the same operations: so no line of one colour went
// below one of another that it overlaps, and no fill moved across a line.
#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "support/linerule.h"
#include "support/svgdrawing.h"
#include "writers/svgcanvas.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using std::int64_t;

[[noreturn]] void fail(const std::string& what, int width, int height)
{
    std::fprintf(stderr, "%dx%d area: %s\n", width, height, what.c_str());
    std::abort();
}

std::uint32_t valueOf(const QString& hex)
{
    return 0xff000000u | hex.mid(1).toUInt(nullptr, 16);
}

std::int32_t coordinate(FuzzedDataProvider& input, int size)
{
    if (input.ConsumeIntegralInRange(0, 3) == 0)
        return input.ConsumeIntegral<std::int32_t>();
    return input.ConsumeIntegralInRange<std::int32_t>(-2 * size - 4, 3 * size + 4);
}

// A few colours, so that lines of one colour can join a path and lines of others come between.
plot::Rgb colour(FuzzedDataProvider& input)
{
    if (input.ConsumeBool())
        return { input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>(),
            input.ConsumeIntegral<std::uint8_t>() };
    const plot::Rgb few[] = { plot::clRed, plot::clLime, plot::clBlue, plot::clGray };
    return few[input.ConsumeIntegralInRange(0, 3)];
}

using LineKey = std::tuple<QString, int, int64_t, int64_t, int64_t, int64_t>;

std::vector<LineKey> sortedLines(const svgtest::Drawing& drawing)
{
    std::vector<LineKey> lines;
    for (const svgtest::Line& l : drawing.lines)
        lines.emplace_back(l.stroke, l.width, l.x1, l.y1, l.x2, l.y2);
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(1, 32);
    const int height = input.ConsumeIntegralInRange(1, 32);
    plot::RecordingCanvas recording;
    // The canvases start with colours of their own choosing (the renderer sets both first), so
    // the operations set them first too.
    recording.setBrushColor(colour(input));
    recording.setPenColor(colour(input));
    for (int operations = 0; operations < 96 && input.remaining_bytes() > 0; ++operations) {
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            recording.setBrushColor(colour(input));
            break;
        case 1:
            recording.fillRect(coordinate(input, width), coordinate(input, height),
                coordinate(input, width), coordinate(input, height));
            break;
        case 2:
            recording.setPenColor(colour(input));
            break;
        case 3:
            recording.setPenWidth(input.ConsumeBool()
                    ? input.ConsumeIntegral<std::int32_t>()
                    : input.ConsumeIntegralInRange<std::int32_t>(-1, 6));
            break;
        case 4:
            recording.moveTo(coordinate(input, width), coordinate(input, height));
            break;
        default:
            recording.lineTo(coordinate(input, width), coordinate(input, height));
            break;
        }
    }
    const std::vector<plot::Operation>& operations = recording.operations();

    writers::SvgCanvas svg(width, height);
    plot::replay(operations, svg);
    const std::string document = svg.document();
    const svgtest::Drawing drawn = svgtest::readDrawing(
        QByteArray(document.data(), static_cast<qsizetype>(document.size())));
    if (!drawn.wellFormed || !drawn.error.isEmpty())
        fail("the document does not read back: " + drawn.error.toStdString(), width, height);
    if (sortedLines(drawn) != sortedLines(svgtest::drawnBy(operations, width, height)))
        fail("the document's lines are not those the operations draw", width, height);

    // The raster canvas's picture of the operations.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width * height), 0xff5a5a5au);
    plot::RasterCanvas canvas(plot::PixelBuffer { raster.data(), width, height, width });
    plot::replay(operations, canvas);

    // The document's elements painted in their order.
    std::vector<std::uint32_t> painted(raster.size(), 0xff5a5a5au);
    const auto set = [&](int64_t x, int64_t y, std::uint32_t value) {
        painted[static_cast<std::size_t>(y * width + x)] = value;
    };
    qsizetype nextRect = 0;
    qsizetype nextLine = 0;
    while (nextRect < drawn.rects.size() || nextLine < drawn.lines.size()) {
        const bool rectFirst = nextLine == drawn.lines.size()
            || (nextRect < drawn.rects.size()
                && drawn.rects[nextRect].element < drawn.lines[nextLine].element);
        if (rectFirst) {
            const svgtest::Rect& r = drawn.rects[nextRect++];
            for (int64_t y = std::max<int64_t>(r.y, 0);
                 y < std::min<int64_t>(r.y + r.height, height); ++y)
                for (int64_t x = std::max<int64_t>(r.x, 0);
                     x < std::min<int64_t>(r.x + r.width, width); ++x)
                    set(x, y, valueOf(r.fill));
            continue;
        }
        const svgtest::Line& l = drawn.lines[nextLine++];
        const auto within = [](int64_t v) {
            return static_cast<std::int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        if (l.x1 != within(l.x1) || l.y1 != within(l.y1) || l.x2 != within(l.x2)
            || l.y2 != within(l.y2))
            fail("a line's end lies beyond 32 bits", width, height);
        linerule::paintLine(within(l.x1), within(l.y1), within(l.x2), within(l.y2), l.width, width,
            height, [&](int64_t x, int64_t y) { set(x, y, valueOf(l.stroke)); });
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * width + x);
            if (painted[at] != raster[at])
                fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of the document "
                        + std::to_string(painted[at]) + ", of the raster canvas "
                        + std::to_string(raster[at]),
                    width, height);
        }
    return 0;
}
