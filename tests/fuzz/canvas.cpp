// The raster canvas driven through plot::Canvas with any operations and any 32-bit coordinates and
// pen widths, on a small image at a device pixel ratio (mostly 1), compared pixel for pixel with a
// plain reading of the device rule and of the line rule: at every main coordinate the segment
// spans, the pixel nearest to the ideal line (half-way going to the smaller minor coordinate),
// widened across the minor axis, the destination's left out.
#include "plot/rastercanvas.h"
#include "support/devicerule.h"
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
    Surface(int width, int height, devicerule::Ratio ratio)
        : m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), untouched)
        , m_width(width)
        , m_canvas(plot::PixelBuffer { m_pixels.data(), width, height, width },
              plot::PixelRatio(ratio.value()))
    {
    }
    plot::Canvas& canvas() { return m_canvas; }
    std::uint32_t pixel(int x, int y) const
    {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)
            + static_cast<std::size_t>(x)];
    }

private:
    std::vector<std::uint32_t> m_pixels;
    int m_width;
    plot::RasterCanvas m_canvas;
};

// The rule on a device image of width x height pixels at the ratio.
class Reference {
public:
    Reference(int width, int height, devicerule::Ratio ratio)
        : m_width(width)
        , m_height(height)
        , m_ratio(ratio)
        , m_pixels(static_cast<std::size_t>(width * height), untouched)
    {
    }

    // The blocks of the logical pixels l <= x < r, t <= y < b.
    void fill(int64_t l, int64_t t, int64_t r, int64_t b)
    {
        if (r <= l || b <= t)
            return;
        fillDevice(devicerule::blockStart(m_ratio, l), devicerule::blockStart(m_ratio, t),
            devicerule::blockStart(m_ratio, r), devicerule::blockStart(m_ratio, b), brush);
    }

    void line(std::int32_t toX, std::int32_t toY)
    {
        if (toX == x || toY == y) {
            // The blocks of what the line paints at ratio 1, on the logical pixels that reach
            // into the image.
            const int64_t logicalWidth = int64_t { m_width } * m_ratio.den / m_ratio.num + 1;
            const int64_t logicalHeight = int64_t { m_height } * m_ratio.den / m_ratio.num + 1;
            linerule::paintLine(
                x, y, toX, toY, penWidth, logicalWidth, logicalHeight, [&](int64_t lx, int64_t ly) {
                    fillDevice(devicerule::blockStart(m_ratio, lx),
                        devicerule::blockStart(m_ratio, ly),
                        devicerule::blockStart(m_ratio, lx + 1),
                        devicerule::blockStart(m_ratio, ly + 1), pen);
                });
        } else {
            linerule::paintLine(devicerule::blockMiddle(m_ratio, x),
                devicerule::blockMiddle(m_ratio, y), devicerule::blockMiddle(m_ratio, toX),
                devicerule::blockMiddle(m_ratio, toY), devicerule::penWidth(m_ratio, penWidth),
                m_width, m_height, [&](int64_t px, int64_t py) { set(px, py, pen); });
        }
        x = toX;
        y = toY;
    }

    std::uint32_t pixel(int px, int py) const
    {
        return m_pixels[static_cast<std::size_t>(py * m_width + px)];
    }

    std::uint32_t brush = 0xFF000000u;
    std::uint32_t pen = 0xFF000000u;
    std::int32_t penWidth = 1;
    std::int32_t x = 0;
    std::int32_t y = 0;

private:
    void fillDevice(int64_t l, int64_t t, int64_t r, int64_t b, std::uint32_t value)
    {
        for (int64_t py = std::max<int64_t>(t, 0); py < std::min<int64_t>(b, m_height); ++py)
            for (int64_t px = std::max<int64_t>(l, 0); px < std::min<int64_t>(r, m_width); ++px)
                set(px, py, value);
    }

    void set(int64_t px, int64_t py, std::uint32_t value)
    {
        m_pixels[static_cast<std::size_t>(py * m_width + px)] = value;
    }

    int m_width;
    int m_height;
    devicerule::Ratio m_ratio;
    std::vector<std::uint32_t> m_pixels;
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
    // A device pixel ratio from 1 to 4 in sixteenths, whose doubles are exact; half the inputs
    // at 1, the ordinary screen.
    const std::int64_t sixteenths
        = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(16, 64) : 16;
    const devicerule::Ratio ratio { sixteenths, 16 };
    Surface surface(width, height, ratio);
    plot::Canvas& canvas = surface.canvas();
    Reference reference(width, height, ratio);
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
                std::fprintf(stderr,
                    "%dx%d image at ratio %g: pixel (%d, %d) is %08X, the rule gives %08X\n", width,
                    height, ratio.value(), x, y, surface.pixel(x, y), reference.pixel(x, y));
                std::abort();
            }
    return 0;
}
