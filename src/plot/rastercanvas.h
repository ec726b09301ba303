// The canvases the window and the command-line renderer draw on: the six plot operations written
// straight into a buffer of 32-bit pixels (RasterCanvas) or of 8-bit palette indices
// (IndexedCanvas), keeping the pixel contract of plot::Canvas. The window hands RasterCanvas the
// pixels of its image; zelks-render draws its picture, which has five colours at most, with
// IndexedCanvas into a quarter of the memory and encodes the indices as they are. Both paint the
// same pixels through the same code, BasicRasterCanvas, and differ only in what a colour is
// written as.
//
// Which pixels a line owns. A segment between two distinct points A and B has a main axis, the
// one along which it runs farther (x when |dx| >= |dy|, so exact diagonals are x-major), and a
// minor axis across it. For every main coordinate from A's to B's, both included, the segment
// owns the one pixel whose minor coordinate is the integer nearest to the ideal line there; when
// the line passes exactly half-way between two pixels, the one with the smaller minor coordinate.
// This set depends only on the two points, not on the direction; lineTo paints it without the
// pixel at the destination's main coordinate, so A->B and B->A differ only in which end point is
// left out. Among the integer-only rasterizers this is Bresenham's midpoint line with a fixed
// tie-break.
//
// Pen width w paints, at each main coordinate the line owns, w pixels across the minor axis: the
// owned pixel shifted by -(w / 2) .. (w - 1) / 2 (integer division). Width 2 thus adds the
// neighbour on the smaller-coordinate side: a horizontal line at y covers rows y - 1 and y, a
// vertical one at x the columns x - 1 and x, a slanted one the pixel above each of its own when
// x-major and the one to its left when y-major. A width of 0 or less paints like 1. The end point
// excluded is the whole cross-section at the destination.
//
// Coordinates may be anywhere in the 32-bit range. Segments are clipped in whole-number
// arithmetic before they are stepped, to exactly the pixels the unclipped segment would paint
// inside the image, so a segment costs what its visible part costs. Colours are stored as
// ready pixel values; no operation allocates.
//
// At a device pixel ratio k (plot::PixelRatio) the operations keep their logical coordinates and
// the buffer holds device pixels; logical pixel (x, y) owns the device block
// [floor(k x), floor(k (x + 1))) x [floor(k y), floor(k (y + 1))). Then:
//   fillRect paints exactly the blocks of the logical pixels it paints at k = 1;
//   a horizontal or vertical line paints exactly the blocks of the logical pixels it paints at
//   k = 1, its pen's cross-section included, so axes, baselines and period markers are the 1x
//   picture enlarged block by block;
//   any other line is drawn by the line rule above, in device pixels, from the middle device
//   pixel of its start's block to that of its destination's (per axis floor(k x) plus half the
//   block's size, rounded down), with a pen of k times the logical width rounded to the nearest
//   whole number (half-way up; at least 1 device pixel).
// At k = 1 every block is its own pixel and this is exactly the rule above. The operations the
// renderer issues do not depend on k; only the canvas turns them into device pixels.
#pragma once

#include "plot/canvas.h"
#include "plot/pixelbuffer.h"
#include "plot/pixelratio.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace plot {

// Colours written as themselves: opaque 32-bit pixels, 0xffRRGGBB.
struct DirectColours {
    using Pixel = std::uint32_t;

    static constexpr Pixel pixelOf(Rgb color)
    {
        return 0xff000000u | std::uint32_t { color.red } << 16 | std::uint32_t { color.green } << 8
            | color.blue;
    }
    Pixel operator()(Rgb color) const { return pixelOf(color); }
};

// Colours written as indices into a palette built as they come: a colour gets the next free
// index the first time it is asked for, up to 256 colours.
class PaletteColours {
public:
    using Pixel = std::uint8_t;
    static constexpr std::size_t maxColors = 256;

    Pixel operator()(Rgb color);

    // The colour of each index, index 0 first.
    std::span<const Rgb> palette() const { return { m_palette.data(), m_size }; }
    // True once more than maxColors colours were asked for; those were all given index 0.
    bool overflowed() const { return m_overflowed; }

private:
    std::array<Rgb, maxColors> m_palette {};
    std::size_t m_size = 0;
    bool m_overflowed = false;
};

// The six operations into a Buffer of Colours::Pixel values.
template <class Buffer, class Colours> class BasicRasterCanvas : public Canvas {
public:
    using Pixel = typename Colours::Pixel;

    // Draws on buffer, whose memory must outlive the canvas; stride >= width. Its size is in
    // device pixels of the given ratio. Starts with black brush and pen, pen width 1 and the
    // current position (0, 0).
    explicit BasicRasterCanvas(const Buffer& buffer, PixelRatio ratio = PixelRatio());

    void setBrushColor(Rgb color) override;
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void setPenColor(Rgb color) override;
    void setPenWidth(std::int32_t width) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;

protected:
    Colours m_colours; // before m_brush and m_pen, which it makes

private:
    // Device pixels x0 <= x < x1, y0 <= y < y1, clipped to the buffer.
    void fillDevice(
        std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, Pixel value);
    // The blocks of what a horizontal or vertical line paints at ratio 1.
    void drawAxisLine(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);
    // The line rule between two device points, with a pen thickness in device pixels.
    void drawSegment(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY,
        std::int64_t thickness);

    Buffer m_buffer;
    PixelRatio m_ratio;
    Pixel m_brush;
    Pixel m_pen;
    std::int32_t m_penWidth = 1;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};

extern template class BasicRasterCanvas<PixelBuffer, DirectColours>;
extern template class BasicRasterCanvas<IndexBuffer, PaletteColours>;

class RasterCanvas final : public BasicRasterCanvas<PixelBuffer, DirectColours> {
public:
    using BasicRasterCanvas::BasicRasterCanvas;

    // The pixel value a colour is written as (opaque, 0xffRRGGBB).
    static constexpr std::uint32_t pixelOf(Rgb color) { return DirectColours::pixelOf(color); }
};

// The same pixels as RasterCanvas as indices into the palette the canvas builds: black, the
// starting colour of brush and pen, is index 0, and every other colour gets the next index when
// it first becomes the brush or the pen colour.
class IndexedCanvas final : public BasicRasterCanvas<IndexBuffer, PaletteColours> {
public:
    using BasicRasterCanvas::BasicRasterCanvas;

    std::span<const Rgb> palette() const { return m_colours.palette(); }
    // True once more than 256 colours were set: the buffer is then not the picture.
    bool overflowed() const { return m_colours.overflowed(); }
};

} // namespace plot
