// The renderer on any 32-bit parameters and plot-area sizes (widths up to 2^12), with a sample
// budget of 2, 4, ... 4096 in place of the program's: the same code draws each picture in at
// most that many samples, so that the fuzzer tries many more parameter sets in its time. Every
// paint must stay within its bound on work: the budget's samples and, for a period count beyond its
// box, the period markers up to the first past the plot area's edge on their side (at most
// max(width, 21) / 6 + 2). When every sample is drawn (the bound B needs at most the budget's
// samples), the picture must be what the drawing formulas give, worked out here on their own in
// extended precision with wide integers, coordinates saturating at the 32-bit limits: every
// operation, and the curves' y for a spread of samples that the parameters shift.
#include "plot/renderer.h"

#include "plot/recordingcanvas.h"
#include "plot/wide.h"
#include "support/formulas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plot::Operation;
using plot::PlotParams;
namespace op = plot::op;
using std::int64_t;
namespace formulas = testsupport::formulas;
using plot::Wide;

constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

std::int32_t clamp32(Wide value)
{
    return static_cast<std::int32_t>(std::clamp<Wide>(value, int32Min, int32Max));
}

std::int32_t clamp32(long double value)
{
    return static_cast<std::int32_t>(std::clamp<long double>(value, int32Min, int32Max));
}

// A value within the box's range, a small one, or any 32-bit one.
std::int32_t value(FuzzedDataProvider& input, std::int32_t low, std::int32_t high)
{
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.ConsumeIntegralInRange(low, high);
    case 1:
        return input.ConsumeIntegralInRange(-64, 64);
    default:
        return input.ConsumeIntegral<std::int32_t>();
    }
}

[[noreturn]] void fail(const std::string& what, const PlotParams& p, std::int32_t w, std::int32_t h)
{
    std::ostringstream message;
    message << what << '\n' << p << ", " << w << " x " << h << '\n';
    std::fputs(message.str().c_str(), stderr);
    std::abort();
}

std::int32_t markerX(const PlotParams& p, int64_t k)
{
    return clamp32(20 + truncl(formulas::markerOffset<long double>(p, k)));
}

// Records the operations, and fails as soon as there are more than the bound allows.
class BoundedRecording final : public plot::OperationCanvas {
public:
    BoundedRecording(std::vector<Operation>& operations, int64_t limit, const PlotParams& p,
        std::int32_t w, std::int32_t h)
        : m_operations(operations)
        , m_limit(limit)
        , m_p(p)
        , m_w(w)
        , m_h(h)
    {
    }
    const std::vector<Operation>& operations() const { return m_operations; }

private:
    void take(const Operation& operation) override
    {
        if (static_cast<int64_t>(m_operations.size()) >= m_limit)
            fail("more than " + std::to_string(m_limit) + " operations", m_p, m_w, m_h);
        m_operations.push_back(operation);
    }

    std::vector<Operation>& m_operations;
    int64_t m_limit;
    const PlotParams& m_p;
    std::int32_t m_w;
    std::int32_t m_h;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    PlotParams p;
    p.NumP1 = value(input, 1, 20);
    p.Amplitud1 = value(input, 1, 30);
    p.NumP2 = value(input, 0, 20);
    p.Amplitud2 = value(input, 1, 30);
    p.Phase1 = value(input, -1, 3);
    p.period1 = value(input, 1, 50);
    p.Detail1 = value(input, 1, 100);
    p.unit = input.ConsumeBool() ? 30 : input.ConsumeIntegral<std::int32_t>();
    // The markers' work grows with the width, one per 6 pixels, as it must: every marker short
    // of the far edge is visible. Wider areas (X11 windows reach 32767 pixels) take the same
    // paths, only slower, so widths are brought down to 2^12.
    const std::int32_t w = std::min(value(input, 361, 2000), std::int32_t { 1 } << 12);
    const std::int32_t h = value(input, 361, 2000);
    // A power of two, so that small paints, where most inputs run fastest, are as likely as
    // each larger size.
    const std::int64_t budget = std::int64_t { 2 } << input.ConsumeIntegralInRange(0, 11);

    const int64_t markerBound = p.NumP1 < 0 ? 0
        : p.NumP1 <= 20                     ? int64_t { p.NumP1 } + 1
                                            : std::max(w, 21) / 6 + 2;
    // Frame, markers, samples: a paint that goes beyond is stopped at once.
    // One allocation for the whole run: a fresh one of a paint's size for every input cost as
    // much as the paint itself.
    static std::vector<Operation> recorded;
    recorded.clear();
    BoundedRecording canvas(recorded, 15 + 2 * markerBound + 9 * budget, p, w, h);
    plot::render(p, w, h, canvas, budget);
    const std::vector<Operation>& ops = canvas.operations();

    // The frame: fill, two axes, three baselines.
    const std::int32_t base[] = { clamp32(Wide { 2 } * p.unit), clamp32(Wide { 5 } * p.unit),
        clamp32(Wide { 9 } * p.unit) };
    std::vector<Operation> expected { op::BrushColor { p.Color1 }, op::FillRect { 0, 0, w, h },
        op::PenColor { p.Color2 }, op::PenWidth { 2 }, op::MoveTo { 15, clamp32(Wide { h } - 20) },
        op::LineTo { clamp32(Wide { w } - 5), clamp32(Wide { h } - 20) },
        op::MoveTo { 20, clamp32(Wide { h } - 15) }, op::LineTo { 20, 5 }, op::PenWidth { 1 } };
    for (std::int32_t y : base) {
        expected.push_back(op::MoveTo { 15, y });
        expected.push_back(op::LineTo { clamp32(Wide { w } - 5), y });
    }
    const std::size_t frame = expected.size();
    if (ops.size() < frame || !std::equal(expected.begin(), expected.end(), ops.begin()))
        fail("the frame differs from the formulas", p, w, h);

    // How many samples the formulas ask for, and whether they are all drawn.
    const long double bound = formulas::sampleBound<long double>(p);
    const long double wanted = bound > 0 ? ceill(bound) : 0;
    const bool everySample = wanted <= budget;
    const std::size_t samples
        = everySample ? static_cast<std::size_t>(wanted) : static_cast<std::size_t>(budget);

    // Markers: what is left before the samples, two operations each.
    const std::size_t rest = ops.size() - frame;
    if (everySample ? rest < 9 * samples : rest < 9)
        fail("too few operations for the curves", p, w, h);
    std::size_t markerOps = everySample ? rest - 9 * samples : 0;
    if (!everySample) {
        // Markers come first; they all end at y = 5, in the axes' colour at width 1.
        while (frame + markerOps + 1 < ops.size()
            && std::holds_alternative<op::MoveTo>(ops[frame + markerOps])
            && ops[frame + markerOps + 1]
                == Operation(op::LineTo { std::get<op::MoveTo>(ops[frame + markerOps]).x, 5 })
            && std::get<op::MoveTo>(ops[frame + markerOps]).y == clamp32(Wide { h } - 15))
            markerOps += 2;
        const std::size_t curveOps = ops.size() - frame - markerOps;
        if (curveOps % 9 != 0 || curveOps / 9 > static_cast<std::size_t>(budget) || curveOps == 0)
            fail("more samples than the budget, or a broken sample", p, w, h);
    }
    if (markerOps % 2 != 0)
        fail("a marker is not a move and a line", p, w, h);
    const auto markers = static_cast<int64_t>(markerOps / 2);
    if (p.NumP1 <= 20 ? markers != markerBound : markers > markerBound || markers < 1)
        fail("markers: " + std::to_string(markers) + ", bound " + std::to_string(markerBound), p, w,
            h);
    for (int64_t k = 0; k < markers; ++k) {
        const std::int32_t x = markerX(p, k);
        if (ops[frame + 2 * k] != Operation(op::MoveTo { x, clamp32(Wide { h } - 15) })
            || ops[frame + 2 * k + 1] != Operation(op::LineTo { x, 5 }))
            fail("marker " + std::to_string(k) + " differs from the formulas", p, w, h);
        // A trimmed series stops at the first marker past the edge on its side, and not before,
        // unless it ends at k = NumP1 first.
        if (p.NumP1 > 20) {
            const bool past
                = p.period1 == 0 || (p.period1 > 0 && x >= w) || (p.period1 < 0 && x < 0);
            const bool last = k == markers - 1;
            if (last ? !past && k != p.NumP1 : past)
                fail("the markers do not stop at the first past the edge", p, w, h);
        }
    }
    if (!everySample)
        return 0;

    // Every sample as the formulas give it: each one's operations, its x and that it starts where
    // the last one ended; its y worked out again (three sines in extended precision, as costly as
    // the paint) for the first and last 16 and for 64 spread over the rest, at an offset the
    // parameters choose, so that over many inputs every index is reached.
    constexpr std::size_t ends = 16;
    constexpr std::size_t spread = 64;
    const std::size_t stride = samples > 2 * ends + spread ? samples / spread : 1;
    const auto offset = static_cast<std::size_t>(
        (static_cast<std::uint32_t>(p.Amplitud1) ^ static_cast<std::uint32_t>(p.Amplitud2))
        % stride);
    const auto worked
        = [&](std::size_t i) { return i < ends || i + ends >= samples || i % stride == offset; };
    const long double s = formulas::startPhase<long double>(p);
    const long double startMiddle = formulas::middleStart(p, s);
    op::MoveTo upper { 20, base[0] };
    op::MoveTo middle { 20, clamp32(base[1] + truncl(startMiddle)) };
    op::MoveTo lower { 20, clamp32(base[2] + truncl(startMiddle)) };
    std::size_t at = frame + markerOps;
    auto segment = [&](op::MoveTo& previous, plot::Rgb colour, std::int32_t x, std::int32_t y,
                       std::size_t i) {
        const Operation want[] = { previous, op::PenColor { colour }, op::LineTo { x, y } };
        for (const Operation& o : want)
            if (ops[at++] != o)
                fail("sample " + std::to_string(i) + ": " + plot::toText(ops[at - 1])
                        + " where the formulas give " + plot::toText(o),
                    p, w, h);
        previous = op::MoveTo { x, y };
    };
    // The same without the y, which is taken from the line as drawn.
    auto shape = [&](op::MoveTo& previous, plot::Rgb colour, std::int32_t x, std::size_t i) {
        const auto* line = std::get_if<op::LineTo>(&ops[at + 2]);
        if (ops[at] != Operation(previous) || ops[at + 1] != Operation(op::PenColor { colour })
            || line == nullptr || line->x != x)
            fail("sample " + std::to_string(i)
                    + " is not a move from the last point, the curve's"
                      " colour and a line to its x",
                p, w, h);
        at += 3;
        previous = op::MoveTo { x, line->y };
    };
    for (std::size_t i = 0; i < samples; ++i) {
        const auto index = static_cast<long double>(i);
        const std::int32_t x = clamp32(20 + Wide { p.period1 } * static_cast<Wide>(i) / p.Detail1);
        if (!worked(i)) {
            shape(upper, p.Color3, x, i);
            shape(middle, p.Color4, x, i);
            shape(lower, p.Color5, x, i);
            continue;
        }
        const long double a = formulas::upperOffset(p, index);
        const long double b = formulas::middleOffset(p, index, s);
        segment(upper, p.Color3, x, clamp32(base[0] + truncl(a)), i);
        segment(middle, p.Color4, x, clamp32(base[1] + truncl(b)), i);
        segment(lower, p.Color5, x, clamp32(base[2] + truncl(a + b)), i);
    }
    return 0;
}
