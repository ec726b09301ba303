/*
 * Turns canvas calls into Operation values and back again. The six overrides of OperationCanvas
 * each pack their arguments unchanged into one value and pass it to the virtual take(), which
 * either appends it to a vector or writes it as a line through toText(). replay() runs the other
 * way, visiting stored values and making the matching call on another canvas.
 */
#include "plot/recordingcanvas.h"

#include <ostream>

namespace plot {

namespace {

// Inherits the call operator of each lambda, so std::visit picks one by the alternative's type; an
// alternative that no lambda accepts fails to compile.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers that do not deduce aggregates (clang 14).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Puts a space before each value, the first included, so a keyword can be joined directly: "move"
// + numbers({ 15, 341 }) gives "move 15 341".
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

// The canvas must not be the RecordingCanvas that owns this vector: its take() would append during
// the loop and invalidate the iterators.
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

void OperationCanvas::setBrushColor(Rgb color)
{
    take(op::BrushColor { color });
}

void OperationCanvas::fillRect(
    std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    take(op::FillRect { left, top, right, bottom });
}

void OperationCanvas::setPenColor(Rgb color)
{
    take(op::PenColor { color });
}

void OperationCanvas::setPenWidth(std::int32_t width)
{
    take(op::PenWidth { width });
}

void OperationCanvas::moveTo(std::int32_t x, std::int32_t y)
{
    take(op::MoveTo { x, y });
}

void OperationCanvas::lineTo(std::int32_t x, std::int32_t y)
{
    take(op::LineTo { x, y });
}

void RecordingCanvas::take(const Operation& operation)
{
    m_operations.push_back(operation);
}

// Ends the line without flushing, so when the text reaches its destination is up to the stream.
void TextCanvas::take(const Operation& operation)
{
    m_out << toText(operation) << '\n';
}

} // namespace plot
