// The six drawing operations the renderer uses, and nothing else.
//
// Pixel contract, which every implementation keeps (coordinates are pixels, origin top-left,
// x to the right, y downward):
//   setBrushColor(c)          the colour fillRect paints with.
//   fillRect(l, t, r, b)      paints every pixel with l <= x < r and t <= y < b; nothing when
//                             r <= l or b <= t.
//   setPenColor(c)            the colour of the lines drawn after it.
//   setPenWidth(w)            their width: 1 paints the line's own pixels; 2 also paints the
//                             neighbour on the side of smaller coordinates across the line
//                             (a horizontal line at y covers rows y-1 and y, a vertical one at x
//                             the columns x-1 and x).
//   moveTo(x, y)              makes (x, y) the current position; paints nothing.
//   lineTo(x, y)              paints a straight line from the current position up to but not
//                             including (x, y), whichever the direction, and makes (x, y) the
//                             current position; a line from a point to itself paints nothing.
// The pen is solid and paints its own colour over what lies below. Everything is clipped to the
// drawing area; any 32-bit coordinate is allowed, however far outside it lies.
#pragma once

#include "plot/color.h"

#include <cstdint>

namespace plot {

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setBrushColor(Rgb color) = 0;
    virtual void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
        = 0;
    virtual void setPenColor(Rgb color) = 0;
    virtual void setPenWidth(std::int32_t width) = 0;
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
};

} // namespace plot
