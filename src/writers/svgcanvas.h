// A canvas that turns the plot operations into an SVG document. A fill becomes a <rect>; lines of
// one colour and width become the subpaths of one <path>, as long as nothing of another colour
// drawn since could overlap them, so the document paints exactly what the operations paint in
// their order, in a few elements: the start-up picture is one rect and five paths.
//
// Coordinates are those of the operations. A pixel (x, y) is the unit square from (x, y) to
// (x + 1, y + 1), so a line of odd width runs through pixel centres (+0.5) and a line of even
// width along pixel edges; either way it covers the same rows or columns as on the raster canvas
// (width 2 at y covers rows y - 1 and y). Each line is a subpath of its own, with butt ends, so no
// line join is added where two meet. Within a path every line after the first is written
// relative to where the last one ended ("m dx dy dx dy"), in whole numbers. Fills are clipped to
// the drawing area; lines are left to the viewport's clipping. A pen width below 1 draws as 1.
#pragma once

#include "plot/canvas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace writers {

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
    // Pixels an element may paint, widened by the pen width on every side.
    struct Box {
        std::int64_t left, top, right, bottom; // inclusive
        bool meets(const Box& other) const;
        void add(const Box& other);
    };

    struct Element {
        bool isPath;
        plot::Rgb colour;
        std::int32_t width; // of a path's pen
        bool open; // a path that further lines may join
        std::int64_t endX, endY; // where a path's last line ended
        Box box;
        std::string text; // a rect's whole element, a path's drawing (the d attribute)
    };

    // The path the line with this box may join, or null when it must start one of its own.
    Element* joinablePath(const Box& box);
    void startPath(std::int32_t x, std::int32_t y, const Box& box);

    std::int32_t m_width;
    std::int32_t m_height;
    plot::Rgb m_brush { 255, 255, 255 };
    plot::Rgb m_pen { 0, 0, 0 };
    std::int32_t m_penWidth = 1;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::vector<Element> m_elements;
};

} // namespace writers
