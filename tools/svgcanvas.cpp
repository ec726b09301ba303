/*
 * Builds the drawing as text: each fill or line that paints something is appended to one string,
 * using the brush, pen and position last set, and document() wraps that string in the root
 * element. Colours and widths are copied into an element as it is appended, so later setter calls
 * leave it unchanged.
 */
#include "svgcanvas.h"

#include <algorithm>

namespace render {

namespace {

// value + 0.5 when centred, written without going through floating point.
std::string coordinate(std::int32_t value, bool centred)
{
    if (!centred)
        return std::to_string(value);
    if (value >= 0)
        return std::to_string(value) + ".5";
    // Adding a half moves a negative value towards zero, so the whole part is -(value + 1): -3
    // gives "-2.5", and -1 gives "-0.5", with the sign written by hand because the whole part is
    // 0.
    return "-" + std::to_string(-(std::int64_t { value } + 1)) + ".5";
}

} // namespace

SvgCanvas::SvgCanvas(std::int32_t width, std::int32_t height)
    : width_(width)
    , height_(height)
{
}

void SvgCanvas::setBrushColor(plot::Rgb color)
{
    brush_ = color;
}

void SvgCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Right and bottom are exclusive: left -5 and right 10 give x 0 and width 10. A rectangle
    // wholly outside, or with swapped edges, fails the test below and adds nothing.
    const std::int32_t l = std::max(left, 0);
    const std::int32_t t = std::max(top, 0);
    const std::int32_t r = std::min(right, width_);
    const std::int32_t b = std::min(bottom, height_);
    if (r <= l || b <= t)
        return;
    elements_ += "<rect x=\"" + std::to_string(l) + "\" y=\"" + std::to_string(t) + "\" width=\""
        + std::to_string(r - l) + "\" height=\"" + std::to_string(b - t) + "\" fill=\""
        + plot::toHex(brush_) + "\"/>\n";
}

void SvgCanvas::setPenColor(plot::Rgb color)
{
    pen_ = color;
}

void SvgCanvas::setPenWidth(std::int32_t width)
{
    // The minimum of 1 also keeps the odd-width test in lineTo from meeting a negative remainder.
    penWidth_ = std::max(width, 1);
}

void SvgCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
}

void SvgCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    if (x != x_ || y != y_) {
        const bool centred = penWidth_ % 2 == 1;
        elements_ += "<line x1=\"" + coordinate(x_, centred) + "\" y1=\"" + coordinate(y_, centred)
            + "\" x2=\"" + coordinate(x, centred) + "\" y2=\"" + coordinate(y, centred)
            + "\" stroke=\"" + plot::toHex(pen_) + "\" stroke-width=\"" + std::to_string(penWidth_)
            + "\"/>\n";
    }
    // The end point becomes the next start, so successive calls draw a connected path.
    x_ = x;
    y_ = y;
}

std::string SvgCanvas::document() const
{
    const std::string w = std::to_string(width_);
    const std::string h = std::to_string(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
        + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h
        + "\" shape-rendering=\"crispEdges\" stroke-linecap=\"butt\">\n" + elements_ + "</svg>\n";
}

} // namespace render
