// The raster canvas: filling and the clipped integer line stepper, written into a pixel buffer.
#include "plot/rastercanvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace plot {

namespace {

using std::int64_t;
using std::uint64_t;

// A segment in its own axes. Step t = 0 .. length runs along the main axis from the end with
// the smaller main coordinate; at step t the owned pixel lies at main coordinate
// startMain + t and minor coordinate startMinor + sign * offset(t), where
// offset(t) = (rise * t + bias) / length rounds rise * t / length to the nearest integer.
// The bias settles the half-way case towards the smaller minor coordinate: rounding down
// when the minor coordinate grows with t, up when it falls.
//
// length < 2^32 and rise <= length, so rise * t + bias < 2^64 for every step: all of it
// is exact in unsigned 64-bit arithmetic, whatever 32-bit coordinates the ends have.
struct Steps {
    int64_t startMain;
    int64_t startMinor;
    uint64_t length;
    uint64_t rise;
    int64_t sign;
    uint64_t bias;

    Steps(int64_t fromMain, int64_t fromMinor, int64_t toMain, int64_t toMinor)
    {
        const bool forward = fromMain < toMain;
        startMain = forward ? fromMain : toMain;
        startMinor = forward ? fromMinor : toMinor;
        const int64_t endMinor = forward ? toMinor : fromMinor;
        length = static_cast<uint64_t>(forward ? toMain - fromMain : fromMain - toMain);
        const int64_t delta = endMinor - startMinor;
        sign = delta > 0 ? 1 : delta < 0 ? -1 : 0;
        rise = static_cast<uint64_t>(delta < 0 ? -delta : delta);
        bias = sign < 0 ? length / 2 : (length + 1) / 2 - 1;
    }

    // The first step whose offset is at least c; length + 1 when there is none.
    int64_t firstReaching(int64_t c) const
    {
        if (c <= 0)
            return 0;
        if (static_cast<uint64_t>(c) > rise)
            return static_cast<int64_t>(length) + 1;
        // offset(t) >= c exactly when rise * t >= c * length - bias, which is positive.
        const uint64_t needed = static_cast<uint64_t>(c) * length - bias;
        return static_cast<int64_t>((needed - 1) / rise + 1);
    }
};

} // namespace

RasterCanvas::RasterCanvas(const PixelBuffer& buffer)
    : buffer_(buffer)
    , brush_(pixelOf(clBlack))
    , pen_(pixelOf(clBlack))
{
}

void RasterCanvas::setBrushColor(Rgb color)
{
    brush_ = pixelOf(color);
}

void RasterCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(right, buffer_.width);
    const int64_t y1 = std::min<int64_t>(bottom, buffer_.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // One row is filled pixel by pixel and copied to the others, which memcpy does far faster.
    std::uint32_t* const pixels = buffer_.pixels;
    const int64_t stride = buffer_.stride;
    std::uint32_t* const firstRow = pixels + y0 * stride + x0;
    std::fill(firstRow, firstRow + (x1 - x0), brush_);
    for (int64_t y = y0 + 1; y < y1; ++y)
        std::memcpy(
            pixels + y * stride + x0, firstRow, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
}

void RasterCanvas::setPenColor(Rgb color)
{
    pen_ = pixelOf(color);
}

void RasterCanvas::setPenWidth(std::int32_t width)
{
    penWidth_ = width;
}

void RasterCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
}

void RasterCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    drawSegment(x_, y_, x, y);
    x_ = x;
    y_ = y;
}

void RasterCanvas::drawSegment(
    std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY)
{
    if (fromX == toX && fromY == toY)
        return;
    const int64_t width = buffer_.width;
    const int64_t height = buffer_.height;
    if (width <= 0 || height <= 0)
        return;

    const int64_t dx = int64_t { toX } - fromX;
    const int64_t dy = int64_t { toY } - fromY;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const Steps steps = xMajor ? Steps(fromX, fromY, toX, toY) : Steps(fromY, fromX, toY, toX);
    const int64_t mainSize = xMajor ? width : height;
    const int64_t minorSize = xMajor ? height : width;
    const int64_t length = static_cast<int64_t>(steps.length);

    // The cross-section at minor coordinate m covers m - below .. m + above.
    const int64_t thickness = std::max(penWidth_, 1);
    const int64_t below = thickness / 2;
    const int64_t above = (thickness - 1) / 2;

    // Every step but the destination's, then only those whose cross-section meets the image.
    const bool forward = (xMajor ? fromX : fromY) == steps.startMain;
    int64_t first = forward ? 0 : 1;
    int64_t last = forward ? length - 1 : length;
    first = std::max(first, -steps.startMain);
    last = std::min(last, mainSize - 1 - steps.startMain);
    const int64_t lowest = -above;
    const int64_t highest = minorSize - 1 + below;
    if (steps.sign >= 0) {
        first = std::max(first, steps.firstReaching(lowest - steps.startMinor));
        last = std::min(last, steps.firstReaching(highest - steps.startMinor + 1) - 1);
    } else {
        first = std::max(first, steps.firstReaching(steps.startMinor - highest));
        last = std::min(last, steps.firstReaching(steps.startMinor - lowest + 1) - 1);
    }
    if (first > last)
        return;

    // The stepper's state at the first visible step.
    const uint64_t numerator = steps.rise * static_cast<uint64_t>(first) + steps.bias;
    uint64_t remainder = numerator % steps.length;
    int64_t minor = steps.startMinor + steps.sign * static_cast<int64_t>(numerator / steps.length);
    int64_t main = steps.startMain + first;

    std::uint32_t* const pixels = buffer_.pixels;
    const int64_t stride = buffer_.stride;
    const int64_t mainStep = xMajor ? 1 : stride;
    const int64_t minorStep = xMajor ? stride : 1;

    if (thickness == 1) {
        // Clipping keeps every step inside, so only an index is carried along.
        const int64_t carryStep = steps.sign * minorStep;
        int64_t index = main * mainStep + minor * minorStep;
        for (int64_t t = first; t <= last; ++t) {
            pixels[index] = pen_;
            index += mainStep;
            remainder += steps.rise;
            if (remainder >= steps.length) {
                remainder -= steps.length;
                index += carryStep;
            }
        }
        return;
    }
    for (int64_t t = first; t <= last; ++t) {
        const int64_t from = std::max<int64_t>(minor - below, 0);
        const int64_t to = std::min<int64_t>(minor + above, minorSize - 1);
        int64_t index = main * mainStep + from * minorStep;
        for (int64_t m = from; m <= to; ++m, index += minorStep)
            pixels[index] = pen_;
        ++main;
        remainder += steps.rise;
        if (remainder >= steps.length) {
            remainder -= steps.length;
            minor += steps.sign;
        }
    }
}

} // namespace plot
