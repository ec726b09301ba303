// The raster canvas driven through plot::Canvas with any operations and any 32-bit coordinates and
// pen widths, on a small image, compared pixel for pixel with a plain reading of the line rule:
// at every main coordinate the segment spans, the pixel nearest to the ideal line (half-way going
// to the smaller minor coordinate), widened across the minor axis, the destination's left out.
#include "plot/rastercanvas.h"
#include "support/linerule.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

using std::int64_t;

constexpr std::uint32_t untouched = 0xFF5A5A5Au;

std::uint32_t pixelValue(plot::Rgb c)
{
    return 0xFF000000u | std::uint32_t { c.red } << 16 | std::uint32_t { c.green } << 8 | c.blue;
}

// The canvas under test, on an image of its own. Only this part knows what the canvas draws into.
class Surface {
public:
    Surface(int width, int height)
        : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), untouched)
        , width_(width)
        , canvas_(plot::PixelBuffer { pixels_.data(), width, height, width })
    {
    }
    plot::Canvas& canvas() { return canvas_; }
    std::uint32_t pixel(int x, int y) const
    {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
            + static_cast<std::size_t>(x)];
    }

private:
    std::vector<std::uint32_t> pixels_;
    int width_;
    plot::RasterCanvas canvas_;
};

class Reference {
public:
    Reference(int width, int height)
        : width_(width)
        , height_(height)
        , pixels_(static_cast<std::size_t>(width * height), untouched)
    {
    }

    void fill(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        for (int64_t y = std::max<int64_t>(t, 0); y < std::min<int64_t>(b, height_); ++y)
            for (int64_t x = std::max<int64_t>(l, 0); x < std::min<int64_t>(r, width_); ++x)
                set(x, y, brush);
    }

    void line(std::int32_t toX, std::int32_t toY)
    {
        linerule::paintLine(x, y, toX, toY, penWidth, width_, height_,
            [&](int64_t px, int64_t py) { set(px, py, pen); });
        x = toX;
        y = toY;
    }

    std::uint32_t pixel(int x, int y) const
    {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

    std::uint32_t brush = 0xFF000000u;
    std::uint32_t pen = 0xFF000000u;
    std::int32_t penWidth = 1;
    std::int32_t x = 0;
    std::int32_t y = 0;

private:
    void set(int64_t px, int64_t py, std::uint32_t value)
    {
        pixels_[static_cast<std::size_t>(py * width_ + px)] = value;
    }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

// Mostly coordinates near the image, where the pixels tell, sometimes any 32-bit value.
std::int32_t coordinate(FuzzedDataProvider& input, int size)
{
    if (input.ConsumeBool())
        return input.ConsumeIntegral<std::int32_t>();
    return input.ConsumeIntegralInRange<std::int32_t>(-2 * size - 4, 3 * size + 4);
}

plot::Rgb colour(FuzzedDataProvider& input)
{
    return { input.ConsumeIntegral<std::uint8_t>(), input.ConsumeIntegral<std::uint8_t>(),
        input.ConsumeIntegral<std::uint8_t>() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(1, 24);
    const int height = input.ConsumeIntegralInRange(1, 24);
    Surface surface(width, height);
    plot::Canvas& canvas = surface.canvas();
    Reference reference(width, height);
    for (int operations = 0; operations < 64 && input.remaining_bytes() > 0; ++operations) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const plot::Rgb c = colour(input);
            canvas.setBrushColor(c);
            reference.brush = pixelValue(c);
            break;
        }
        case 1: {
            const std::int32_t l = coordinate(input, width);
            const std::int32_t t = coordinate(input, height);
            const std::int32_t r = coordinate(input, width);
            const std::int32_t b = coordinate(input, height);
            canvas.fillRect(l, t, r, b);
            reference.fill(l, t, r, b);
            break;
        }
        case 2: {
            const plot::Rgb c = colour(input);
            canvas.setPenColor(c);
            reference.pen = pixelValue(c);
            break;
        }
        case 3: {
            const std::int32_t w = input.ConsumeBool()
                ? input.ConsumeIntegral<std::int32_t>()
                : input.ConsumeIntegralInRange<std::int32_t>(-1, 6);
            canvas.setPenWidth(w);
            reference.penWidth = w;
            break;
        }
        case 4: {
            const std::int32_t x = coordinate(input, width);
            const std::int32_t y = coordinate(input, height);
            canvas.moveTo(x, y);
            reference.x = x;
            reference.y = y;
            break;
        }
        default: {
            const std::int32_t x = coordinate(input, width);
            const std::int32_t y = coordinate(input, height);
            canvas.lineTo(x, y);
            reference.line(x, y);
            break;
        }
        }
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (surface.pixel(x, y) != reference.pixel(x, y)) {
                std::fprintf(stderr, "%dx%d image: pixel (%d, %d) is %08X, the rule gives %08X\n",
                    width, height, x, y, surface.pixel(x, y), reference.pixel(x, y));
                std::abort();
            }
    return 0;
}
