#include "plot/recordingcanvas.h"

#include <ostream>

namespace plot {

namespace {

template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers that do not deduce aggregates (clang 14).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

std::string numbers(std::initializer_list<std::int32_t> values)
{
    std::string text;
    for (std::int32_t value : values)
        text += ' ' + std::to_string(value);
    return text;
}

} // namespace

std::string toText(const Operation& operation)
{
    return std::visit(Overloaded {
                          [](const op::BrushColor& o) { return "brush " + toHex(o.color); },
                          [](const op::FillRect& o) {
                              return "fill" + numbers({ o.left, o.top, o.right, o.bottom });
                          },
                          [](const op::PenColor& o) { return "pen-color " + toHex(o.color); },
                          [](const op::PenWidth& o) { return "pen-width" + numbers({ o.width }); },
                          [](const op::MoveTo& o) {
                              return "move" + numbers({ o.x, o.y });
                          },
                          [](const op::LineTo& o) {
                              return "line" + numbers({ o.x, o.y });
                          },
                      },
        operation);
}

std::ostream& op::operator<<(std::ostream& out, const Operation& operation)
{
    return out << toText(operation);
}

void replay(const std::vector<Operation>& operations, Canvas& canvas)
{
    const Overloaded issue {
        [&](const op::BrushColor& o) { canvas.setBrushColor(o.color); },
        [&](const op::FillRect& o) { canvas.fillRect(o.left, o.top, o.right, o.bottom); },
        [&](const op::PenColor& o) { canvas.setPenColor(o.color); },
        [&](const op::PenWidth& o) { canvas.setPenWidth(o.width); },
        [&](const op::MoveTo& o) { canvas.moveTo(o.x, o.y); },
        [&](const op::LineTo& o) { canvas.lineTo(o.x, o.y); },
    };
    for (const Operation& operation : operations)
        std::visit(issue, operation);
}

void RecordingCanvas::setBrushColor(Rgb color)
{
    operations_.emplace_back(op::BrushColor { color });
}

void RecordingCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    operations_.emplace_back(op::FillRect { left, top, right, bottom });
}

void RecordingCanvas::setPenColor(Rgb color)
{
    operations_.emplace_back(op::PenColor { color });
}

void RecordingCanvas::setPenWidth(std::int32_t width)
{
    operations_.emplace_back(op::PenWidth { width });
}

void RecordingCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    operations_.emplace_back(op::MoveTo { x, y });
}

void RecordingCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    operations_.emplace_back(op::LineTo { x, y });
}

void TextCanvas::write(const Operation& operation)
{
    out_ << toText(operation) << '\n';
}

void TextCanvas::setBrushColor(Rgb color)
{
    write(op::BrushColor { color });
}

void TextCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    write(op::FillRect { left, top, right, bottom });
}

void TextCanvas::setPenColor(Rgb color)
{
    write(op::PenColor { color });
}

void TextCanvas::setPenWidth(std::int32_t width)
{
    write(op::PenWidth { width });
}

void TextCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    write(op::MoveTo { x, y });
}

void TextCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    write(op::LineTo { x, y });
}

} // namespace plot
