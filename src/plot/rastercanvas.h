// The canvas the window and the command-line renderer draw on: the six plot operations written
// straight into a buffer of 32-bit pixels, keeping the pixel contract of plot::Canvas. The window
// hands it the pixels of its image, zelks-render a buffer of its own, so both draw the same way.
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
#pragma once

#include "plot/canvas.h"
#include "plot/pixelbuffer.h"

#include <cstddef>
#include <cstdint>

namespace plot {

class RasterCanvas final : public Canvas {
public:
    // Draws on buffer, whose memory must outlive the canvas; stride >= width. Starts with black
    // brush and pen, pen width 1 and the current position (0, 0).
    explicit RasterCanvas(const PixelBuffer& buffer);

    void setBrushColor(Rgb color) override;
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void setPenColor(Rgb color) override;
    void setPenWidth(std::int32_t width) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;

    // The pixel value a colour is written as (opaque, 0xffRRGGBB).
    static constexpr std::uint32_t pixelOf(Rgb color)
    {
        return 0xff000000u | std::uint32_t { color.red } << 16 | std::uint32_t { color.green } << 8
            | color.blue;
    }

private:
    void drawSegment(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY);

    PixelBuffer buffer_;
    std::uint32_t brush_;
    std::uint32_t pen_;
    std::int32_t penWidth_ = 1;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

} // namespace plot
