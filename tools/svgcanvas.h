// A canvas that turns the plot operations into an SVG document: one <rect> per fill and one
// <line> per line that paints something, in the order drawn, so later elements cover earlier
// ones as pixels do on the raster canvas.
//
// Coordinates are those of the operations. A pixel (x, y) is the unit square from (x, y) to
// (x + 1, y + 1), so a line of odd width runs through pixel centres (+0.5) and a line of even
// width along pixel edges; either way it covers the same rows or columns as on the raster canvas
// (width 2 at y covers rows y - 1 and y). Lines have butt ends between those points. Fills are
// clipped to the drawing area; lines are left to the viewport's clipping. A pen width below 1
// draws as 1.
#pragma once

#include "plot/canvas.h"

#include <cstdint>
#include <string>

namespace render {

class SvgCanvas final : public plot::Canvas {
public:
    SvgCanvas(std::int32_t width, std::int32_t height);

    void setBrushColor(plot::Rgb color) override;
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void setPenColor(plot::Rgb color) override;
    void setPenWidth(std::int32_t width) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;

    // The whole document with everything drawn so far.
    std::string document() const;

private:
    std::int32_t width_;
    std::int32_t height_;
    plot::Rgb brush_ { 255, 255, 255 };
    plot::Rgb pen_ { 0, 0, 0 };
    std::int32_t penWidth_ = 1;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::string elements_;
};

} // namespace render
