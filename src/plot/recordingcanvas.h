// A canvas that keeps every operation it is given, in order, so that a picture can be compared
// operation for operation. Each operation prints as one line of text ("move 15 341"), the same
// form the command-line renderer writes with --ops.
#pragma once

#include "plot/canvas.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace plot {

namespace op {
struct BrushColor {
    Rgb color;
    friend bool operator==(const BrushColor&, const BrushColor&) = default;
};
struct FillRect {
    std::int32_t left, top, right, bottom;
    friend bool operator==(const FillRect&, const FillRect&) = default;
};
struct PenColor {
    Rgb color;
    friend bool operator==(const PenColor&, const PenColor&) = default;
};
struct PenWidth {
    std::int32_t width;
    friend bool operator==(const PenWidth&, const PenWidth&) = default;
};
struct MoveTo {
    std::int32_t x, y;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
struct LineTo {
    std::int32_t x, y;
    friend bool operator==(const LineTo&, const LineTo&) = default;
};
} // namespace op

using Operation = std::variant<op::BrushColor, op::FillRect, op::PenColor, op::PenWidth, op::MoveTo,
    op::LineTo>;

// "brush #000000", "fill 0 0 361 361", "pen-color #808080", "pen-width 2", "move 15 341",
// "line 356 341".
std::string toText(const Operation& operation);

namespace op {
// Found by argument-dependent lookup, so that test frameworks print operations as text.
std::ostream& operator<<(std::ostream& out, const Operation& operation);
} // namespace op

// Issues recorded operations again, in order, on another canvas.
void replay(const std::vector<Operation>& operations, Canvas& canvas);

// A canvas that turns each call into its Operation and hands it to take(): the one place where
// the six calls meet their six operations.
class OperationCanvas : public Canvas {
public:
    void setBrushColor(Rgb color) final;
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) final;
    void setPenColor(Rgb color) final;
    void setPenWidth(std::int32_t width) final;
    void moveTo(std::int32_t x, std::int32_t y) final;
    void lineTo(std::int32_t x, std::int32_t y) final;

protected:
    virtual void take(const Operation& operation) = 0;
};

class RecordingCanvas final : public OperationCanvas {
public:
    const std::vector<Operation>& operations() const { return m_operations; }

private:
    void take(const Operation& operation) override;

    std::vector<Operation> m_operations;
};

// Writes each operation as one line of text as it arrives, keeping nothing.
class TextCanvas final : public OperationCanvas {
public:
    explicit TextCanvas(std::ostream& out)
        : m_out(out)
    {
    }

private:
    void take(const Operation& operation) override;

    std::ostream& m_out;
};

} // namespace plot
