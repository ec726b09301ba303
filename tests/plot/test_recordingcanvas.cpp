// The recording and the text canvas: each of the six calls becomes its own operation, with its
// arguments in their places, and prints as the line zelks-render --ops writes.
#include "plot/recordingcanvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plot::Operation;
namespace op = plot::op;

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// One canvas call in three forms: the call itself, the operation it must be recorded as, and its
// text without the line end. The three tests on OneCall take each row through all of these, so a
// new row is checked for recording, writing and replaying at once.
struct CallCase {
    const char* name;
    std::function<void(plot::Canvas&)> call;
    Operation expected;
    std::string text;
};

// Prints the name because the stored std::function has no readable form.
void PrintTo(const CallCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneCall : public testing::TestWithParam<CallCase> { };

TEST_P(OneCall, IsRecordedAsItsOperation)
{
    const CallCase& c = GetParam();
    plot::RecordingCanvas canvas;
    c.call(canvas);
    // Comparing with a one-element vector also fails if the call records something extra or
    // nothing at all.
    EXPECT_EQ(canvas.operations(), std::vector<Operation> { c.expected });
}

TEST_P(OneCall, IsWrittenAsOneLine)
{
    const CallCase& c = GetParam();
    std::ostringstream out;
    plot::TextCanvas canvas(out);
    c.call(canvas);
    // TextCanvas ends the line itself, while toText returns the bare text, so the newline is added
    // on this side only.
    EXPECT_EQ(out.str(), c.text + '\n');
    EXPECT_EQ(plot::toText(c.expected), c.text);
}

TEST_P(OneCall, ReplaysAsTheSameCall)
{
    const CallCase& c = GetParam();
    plot::RecordingCanvas again;
    // Replays into a fresh recorder, so the result can only come from the expected operation and
    // not from the case's own call.
    plot::replay({ c.expected }, again);
    EXPECT_EQ(again.operations(), std::vector<Operation> { c.expected });
}

// Arguments within a call mostly differ, so that swapped ones show up: fill 1 2 3 4 would print in
// another order. The extreme corners check that the full 32-bit range, -2147483648 included,
// survives both canvases.
INSTANTIATE_TEST_SUITE_P(Canvas, OneCall,
    testing::Values(CallCase { "brush_colour",
                        [](plot::Canvas& c) {
                            // Three different channels reveal a swapped order, and the 1 must be
                            // padded to two digits to give #0180FF.
                            c.setBrushColor({ 1, 128, 255 });
                        },
                        op::BrushColor { { 1, 128, 255 } }, "brush #0180FF" },
        CallCase { "fill_keeps_left_top_right_bottom",
            [](plot::Canvas& c) { c.fillRect(1, 2, 3, 4); }, op::FillRect { 1, 2, 3, 4 },
            "fill 1 2 3 4" },
        CallCase { "fill_with_negative_and_extreme_corners",
            [](plot::Canvas& c) { c.fillRect(int32Min, -5, int32Max, 0); },
            op::FillRect { int32Min, -5, int32Max, 0 }, "fill -2147483648 -5 2147483647 0" },
        CallCase { "pen_colour",
            [](plot::Canvas& c) {
                c.setPenColor({ 128, 128, 128 });
            },
            op::PenColor { { 128, 128, 128 } }, "pen-color #808080" },
        CallCase { "pen_width", [](plot::Canvas& c) { c.setPenWidth(2); }, op::PenWidth { 2 },
            "pen-width 2" },
        CallCase { "pen_width_zero", [](plot::Canvas& c) { c.setPenWidth(0); }, op::PenWidth { 0 },
            "pen-width 0" },
        CallCase { "move_keeps_x_then_y", [](plot::Canvas& c) { c.moveTo(15, 341); },
            op::MoveTo { 15, 341 }, "move 15 341" },
        CallCase { "line_keeps_x_then_y", [](plot::Canvas& c) { c.lineTo(356, -7); },
            op::LineTo { 356, -7 }, "line 356 -7" },
        CallCase { "line_to_the_extremes", [](plot::Canvas& c) { c.lineTo(int32Max, int32Min); },
            op::LineTo { int32Max, int32Min }, "line 2147483647 -2147483648" }),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST(OperationOrder, BothCanvasesKeepTheOrderOfTheCalls)
{
    // One lambda drives both canvases, so the two results describe the same sequence of calls.
    const auto draw = [](plot::Canvas& c) {
        c.setBrushColor({ 0, 0, 0 });
        c.fillRect(0, 0, 361, 361);
        c.setPenColor({ 0, 255, 0 });
        c.setPenWidth(1);
        c.moveTo(20, 30);
        c.lineTo(21, 31);
        // Repeats an earlier position, and the width set next is not followed by a line. Both
        // calls must still appear, since the canvases keep calls that change nothing visible.
        c.moveTo(20, 30);
        c.setPenWidth(2);
    };
    const std::vector<Operation> expected { op::BrushColor { { 0, 0, 0 } },
        op::FillRect { 0, 0, 361, 361 }, op::PenColor { { 0, 255, 0 } }, op::PenWidth { 1 },
        op::MoveTo { 20, 30 }, op::LineTo { 21, 31 }, op::MoveTo { 20, 30 }, op::PenWidth { 2 } };

    plot::RecordingCanvas recording;
    draw(recording);
    EXPECT_EQ(recording.operations(), expected);

    std::ostringstream out;
    plot::TextCanvas text(out);
    draw(text);
    EXPECT_EQ(out.str(),
        "brush #000000\nfill 0 0 361 361\npen-color #00FF00\npen-width 1\nmove 20 30\n"
        "line 21 31\nmove 20 30\npen-width 2\n");
}

} // namespace
