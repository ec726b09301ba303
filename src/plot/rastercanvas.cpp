// The raster canvases: filling and the clipped integer line stepper, written into a pixel buffer.
#include "plot/rastercanvas.h"

#include "plot/wide.h"

#include <algorithm>
#include <cstddef>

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
// rise <= length, and length stays below 2^36 even for device coordinates at ratio 4. Below
// 2^32, the usual case, rise * t + bias < 2^64 and plain 64-bit arithmetic is exact; longer
// segments take the few products of their set-up in 128 bits.
struct Steps {
    using Wide = UnsignedWide;

    int64_t startMain;
    int64_t startMinor;
    uint64_t length;
    uint64_t rise;
    int64_t sign;
    uint64_t bias;
    bool narrow;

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
        narrow = length < (uint64_t { 1 } << 32);
    }

    // The first step whose offset is at least c; length + 1 when there is none.
    int64_t firstReaching(int64_t c) const
    {
        if (c <= 0)
            return 0;
        if (static_cast<uint64_t>(c) > rise)
            return static_cast<int64_t>(length) + 1;
        // offset(t) >= c exactly when rise * t >= c * length - bias, which is positive.
        if (narrow) {
            const uint64_t needed = static_cast<uint64_t>(c) * length - bias;
            return static_cast<int64_t>((needed - 1) / rise + 1);
        }
        const Wide needed = Wide { static_cast<uint64_t>(c) } * length - bias;
        return static_cast<int64_t>((needed - 1) / rise + 1);
    }

    // rise * t + bias as offset(t) and what is left over, for the stepper to go on from.
    void numeratorAt(int64_t t, uint64_t& offset, uint64_t& remainder) const
    {
        if (narrow) {
            const uint64_t numerator = rise * static_cast<uint64_t>(t) + bias;
            offset = numerator / length;
            remainder = numerator % length;
            return;
        }
        const Wide numerator = Wide { rise } * static_cast<uint64_t>(t) + bias;
        offset = static_cast<uint64_t>(numerator / length);
        remainder = static_cast<uint64_t>(numerator % length);
    }
};

} // namespace

PaletteColours::Pixel PaletteColours::operator()(Rgb color)
{
    for (std::size_t i = 0; i < m_size; ++i)
        if (m_palette[i] == color)
            return static_cast<Pixel>(i);
    if (m_size == maxColors) {
        m_overflowed = true;
        return 0;
    }
    m_palette[m_size] = color;
    return static_cast<Pixel>(m_size++);
}

template <class Buffer, class Colours>
BasicRasterCanvas<Buffer, Colours>::BasicRasterCanvas(const Buffer& buffer, PixelRatio ratio)
    : m_buffer(buffer)
    , m_ratio(ratio)
    , m_brush(m_colours(clBlack))
    , m_pen(m_colours(clBlack))
{
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::setBrushColor(Rgb color)
{
    m_brush = m_colours(color);
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (right <= left || bottom <= top)
        return;
    fillDevice(m_ratio.blockStart(left), m_ratio.blockStart(top), m_ratio.blockStart(right),
        m_ratio.blockStart(bottom), m_brush);
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::fillDevice(
    int64_t x0, int64_t y0, int64_t x1, int64_t y1, Pixel value)
{
    x0 = std::max<int64_t>(x0, 0);
    y0 = std::max<int64_t>(y0, 0);
    x1 = std::min<int64_t>(x1, m_buffer.width);
    y1 = std::min<int64_t>(y1, m_buffer.height);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int64_t y = y0; y < y1; ++y) {
        Pixel* const row = m_buffer.pixels + y * m_buffer.stride;
        std::fill(row + x0, row + x1, value);
    }
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::setPenColor(Rgb color)
{
    m_pen = m_colours(color);
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::setPenWidth(std::int32_t width)
{
    m_penWidth = width;
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::moveTo(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::lineTo(std::int32_t x, std::int32_t y)
{
    if (x != m_x || y != m_y) {
        if (x == m_x || y == m_y)
            drawAxisLine(m_x, m_y, x, y);
        else if (m_ratio.isOne())
            drawSegment(m_x, m_y, x, y, std::max(m_penWidth, 1));
        else
            drawSegment(m_ratio.blockMiddle(m_x), m_ratio.blockMiddle(m_y), m_ratio.blockMiddle(x),
                m_ratio.blockMiddle(y), m_ratio.penWidth(m_penWidth));
    }
    m_x = x;
    m_y = y;
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::drawAxisLine(
    std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY)
{
    // At ratio 1 the line paints from its start up to the destination, which is left out, and
    // its pen covers -(w / 2) .. (w - 1) / 2 across it; these are the blocks of those pixels.
    const int64_t thickness = std::max(m_penWidth, 1);
    const int64_t below = thickness / 2;
    const int64_t above = (thickness - 1) / 2;
    const auto along = [](int64_t from, int64_t to, int64_t& first, int64_t& end) {
        first = from < to ? from : to + 1;
        end = from < to ? to : from + 1;
    };
    int64_t x0 = 0;
    int64_t x1 = 0;
    int64_t y0 = 0;
    int64_t y1 = 0;
    if (fromY == toY) {
        along(fromX, toX, x0, x1);
        y0 = int64_t { fromY } - below;
        y1 = int64_t { fromY } + above + 1;
    } else {
        along(fromY, toY, y0, y1);
        x0 = int64_t { fromX } - below;
        x1 = int64_t { fromX } + above + 1;
    }
    fillDevice(m_ratio.blockStart(x0), m_ratio.blockStart(y0), m_ratio.blockStart(x1),
        m_ratio.blockStart(y1), m_pen);
}

template <class Buffer, class Colours>
void BasicRasterCanvas<Buffer, Colours>::drawSegment(
    int64_t fromX, int64_t fromY, int64_t toX, int64_t toY, int64_t thickness)
{
    const int64_t width = m_buffer.width;
    const int64_t height = m_buffer.height;
    if (width <= 0 || height <= 0)
        return;

    const int64_t dx = toX - fromX;
    const int64_t dy = toY - fromY;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const Steps steps = xMajor ? Steps(fromX, fromY, toX, toY) : Steps(fromY, fromX, toY, toX);
    const int64_t mainSize = xMajor ? width : height;
    const int64_t minorSize = xMajor ? height : width;
    const int64_t length = static_cast<int64_t>(steps.length);

    // The cross-section at minor coordinate m covers m - below .. m + above.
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
    uint64_t offset = 0;
    uint64_t remainder = 0;
    steps.numeratorAt(first, offset, remainder);
    int64_t minor = steps.startMinor + steps.sign * static_cast<int64_t>(offset);
    int64_t main = steps.startMain + first;

    Pixel* const pixels = m_buffer.pixels;
    const int64_t stride = m_buffer.stride;
    const int64_t mainStep = xMajor ? 1 : stride;
    const int64_t minorStep = xMajor ? stride : 1;

    if (thickness == 1) {
        // Clipping keeps every step inside, so only an index is carried along.
        const int64_t carryStep = steps.sign * minorStep;
        int64_t index = main * mainStep + minor * minorStep;
        for (int64_t t = first; t <= last; ++t) {
            pixels[index] = m_pen;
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
            pixels[index] = m_pen;
        ++main;
        remainder += steps.rise;
        if (remainder >= steps.length) {
            remainder -= steps.length;
            minor += steps.sign;
        }
    }
}

template class BasicRasterCanvas<PixelBuffer, DirectColours>;
template class BasicRasterCanvas<IndexBuffer, PaletteColours>;

} // namespace plot
