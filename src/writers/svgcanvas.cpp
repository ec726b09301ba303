#include "writers/svgcanvas.h"

#include <algorithm>
#include <charconv>

namespace writers {

namespace {

// How many of the last elements a line looks back through for a path to join. Past the first
// few the elements of other colours in between nearly always overlap it anyway.
constexpr std::size_t lookBack = 8;

// Relative steps are summed by the reader, often in single precision, which holds whole numbers
// exactly up to 2^24: lines with an end farther out than this start a path of their own, written
// in absolute coordinates only.
constexpr std::int64_t exactRange = std::int64_t { 1 } << 24;

bool inExactRange(std::int64_t x, std::int64_t y)
{
    return -exactRange < x && x < exactRange && -exactRange < y && y < exactRange;
}

void appendNumber(std::string& text, std::int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// value + 0.5 when centred, written without going through floating point.
void appendCoordinate(std::string& text, std::int64_t value, bool centred)
{
    if (!centred) {
        appendNumber(text, value);
        return;
    }
    if (value >= 0) {
        appendNumber(text, value);
    } else {
        text += '-';
        appendNumber(text, -(value + 1));
    }
    text += ".5";
}

// A second number after a first: a minus sign separates them by itself.
void appendNext(std::string& text, std::int64_t value)
{
    if (value >= 0)
        text += ' ';
    appendNumber(text, value);
}

} // namespace

bool SvgCanvas::Box::meets(const Box& other) const
{
    return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
}

void SvgCanvas::Box::add(const Box& other)
{
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

SvgCanvas::SvgCanvas(std::int32_t width, std::int32_t height)
    : m_width(width)
    , m_height(height)
{
}

void SvgCanvas::setBrushColor(plot::Rgb color)
{
    m_brush = color;
}

void SvgCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const std::int32_t l = std::max(left, 0);
    const std::int32_t t = std::max(top, 0);
    const std::int32_t r = std::min(right, m_width);
    const std::int32_t b = std::min(bottom, m_height);
    if (r <= l || b <= t)
        return;
    Element& rect = m_elements.emplace_back(Element { false, m_brush, 0, false, 0, 0,
        { l, t, std::int64_t { r } - 1, std::int64_t { b } - 1 }, {} });
    std::string& text = rect.text;
    text += "<rect x=\"";
    appendNumber(text, l);
    text += "\" y=\"";
    appendNumber(text, t);
    text += "\" width=\"";
    appendNumber(text, std::int64_t { r } - l);
    text += "\" height=\"";
    appendNumber(text, std::int64_t { b } - t);
    text += "\" fill=\"";
    text += plot::toHex(m_brush);
    text += "\"/>\n";
}

void SvgCanvas::setPenColor(plot::Rgb color)
{
    m_pen = color;
}

void SvgCanvas::setPenWidth(std::int32_t width)
{
    m_penWidth = std::max(width, 1);
}

void SvgCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    m_x = x;
    m_y = y;
}

SvgCanvas::Element* SvgCanvas::joinablePath(const Box& box)
{
    const std::size_t last = std::min(m_elements.size(), lookBack);
    for (std::size_t i = 1; i <= last; ++i) {
        Element& element = m_elements[m_elements.size() - i];
        // The newest path of this pen; past it the lines of the pen would leave drawing order.
        if (element.isPath && element.width == m_penWidth && element.colour == m_pen)
            return element.open ? &element : nullptr;
        // The line would go below this element: only if it paints the same colour or stays apart.
        if (element.colour != m_pen && element.box.meets(box))
            return nullptr;
    }
    return nullptr;
}

void SvgCanvas::startPath(std::int32_t x, std::int32_t y, const Box& box)
{
    const bool open = inExactRange(m_x, m_y) && inExactRange(x, y);
    Element& path
        = m_elements.emplace_back(Element { true, m_pen, m_penWidth, open, x, y, box, {} });
    const bool centred = m_penWidth % 2 == 1;
    std::string& text = path.text;
    text += 'M';
    appendCoordinate(text, m_x, centred);
    text += ' ';
    appendCoordinate(text, m_y, centred);
    if (open) {
        text += 'l';
        appendNumber(text, std::int64_t { x } - m_x);
        appendNext(text, std::int64_t { y } - m_y);
    } else {
        text += 'L';
        appendCoordinate(text, x, centred);
        text += ' ';
        appendCoordinate(text, y, centred);
    }
}

void SvgCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    if (x != m_x || y != m_y) {
        const Box box { std::int64_t { std::min(x, m_x) } - m_penWidth,
            std::int64_t { std::min(y, m_y) } - m_penWidth,
            std::int64_t { std::max(x, m_x) } + m_penWidth,
            std::int64_t { std::max(y, m_y) } + m_penWidth };
        Element* path = inExactRange(m_x, m_y) && inExactRange(x, y) ? joinablePath(box) : nullptr;
        if (path) {
            // A new subpath from the last line's end: m (move) then one relative line.
            std::string& text = path->text;
            text += 'm';
            appendNumber(text, m_x - path->endX);
            appendNext(text, m_y - path->endY);
            appendNext(text, std::int64_t { x } - m_x);
            appendNext(text, std::int64_t { y } - m_y);
            path->endX = x;
            path->endY = y;
            path->box.add(box);
        } else {
            startPath(x, y, box);
        }
    }
    m_x = x;
    m_y = y;
}

std::string SvgCanvas::document() const
{
    char w[16];
    char h[16];
    const auto wEnd = std::to_chars(w, w + sizeof w, m_width).ptr;
    const auto hEnd = std::to_chars(h, h + sizeof h, m_height).ptr;
    std::size_t size = 400;
    for (const Element& element : m_elements)
        size += element.text.size() + 64;

    std::string document;
    document.reserve(size);
    document += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    document.append(w, wEnd);
    document += "\" height=\"";
    document.append(h, hEnd);
    document += "\" viewBox=\"0 0 ";
    document.append(w, wEnd);
    document += ' ';
    document.append(h, hEnd);
    document += "\" shape-rendering=\"crispEdges\" fill=\"none\" stroke-linecap=\"butt\">\n";
    for (const Element& element : m_elements) {
        if (!element.isPath) {
            document += element.text;
            continue;
        }
        document += "<path stroke=\"";
        document += plot::toHex(element.colour);
        document += "\" stroke-width=\"";
        appendNumber(document, element.width);
        document += "\" d=\"";
        document += element.text;
        document += "\"/>\n";
    }
    document += "</svg>\n";
    return document;
}

} // namespace writers
