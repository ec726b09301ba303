// The picture the renderer draws: the start-up picture operation for operation, the cases at the
// edges of the boxes' ranges, and absurd typed input that must still end promptly.
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "support/formulas.h"
#include "support/point.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using plot::Operation;
using plot::PlotParams;
namespace op = plot::op;

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// Runs the renderer on a recording canvas and returns everything it issued. The default size is
// the 361 by 361 start-up area, which the literal coordinates in the tests below assume.
std::vector<Operation> record(
    const PlotParams& params, std::int32_t width = 361, std::int32_t height = 361)
{
    plot::RecordingCanvas canvas;
    plot::render(params, width, height, canvas);
    return canvas.operations();
}

// The drawing formulas written out plainly in the floating-point type Real, without any of the
// renderer's care for values outside the boxes' ranges.
template <class Real>
std::vector<Operation> transcription(
    const PlotParams& p, std::int32_t w = 361, std::int32_t h = 361)
{
    namespace formulas = testsupport::formulas;
    // All three baselines hang on this unit: with 30 they lie at y = 60, 150 and 270. A unit of 0
    // puts them at y = 0, so curve coordinates then equal the bare offsets.
    const std::int32_t u = p.unit;
    std::vector<Operation> ops { op::BrushColor { p.Color1 }, op::FillRect { 0, 0, w, h },
        op::PenColor { p.Color2 }, op::PenWidth { 2 }, op::MoveTo { 15, h - 20 },
        op::LineTo { w - 5, h - 20 }, op::MoveTo { 20, h - 15 }, op::LineTo { 20, 5 },
        op::PenWidth { 1 } };
    for (std::int32_t y : { 2 * u, 5 * u, 9 * u }) {
        ops.push_back(op::MoveTo { 15, y });
        ops.push_back(op::LineTo { w - 5, y });
    }
    // The count is inclusive, so 4 periods give 5 markers, 0 periods give the one at x = 20, and a
    // negative count gives none. The offset is truncated before 20 is added, which matters for
    // negative offsets.
    for (std::int32_t k = 0; k <= p.NumP1; ++k) {
        const auto x = 20 + static_cast<std::int32_t>(formulas::markerOffset<Real>(p, k));
        ops.push_back(op::MoveTo { x, h - 15 });
        ops.push_back(op::LineTo { x, 5 });
    }
    const Real s = formulas::startPhase<Real>(p);
    // The bound stays a real number, so the loop below runs up to its ceiling: 125.66 gives 126
    // samples. A zero or negative bound gives none.
    const Real bound = formulas::sampleBound<Real>(p);
    op::MoveTo upper { 20, 2 * u };
    op::MoveTo middle { 20, 5 * u + static_cast<std::int32_t>(formulas::middleStart<Real>(p, s)) };
    // The lower curve starts with the middle curve's offset alone, since the upper curve
    // contributes nothing at the start.
    op::MoveTo lower { 20, 9 * u + static_cast<std::int32_t>(formulas::middleStart<Real>(p, s)) };
    // Adds one piece of a curve as move, pen colour, line, and then remembers the end point for
    // the next piece. The position must be kept per curve, because the three curves take turns and
    // each would otherwise continue from another's end.
    auto segment = [&](op::MoveTo& previous, plot::Rgb color, std::int32_t x, std::int32_t y) {
        ops.push_back(previous);
        ops.push_back(op::PenColor { color });
        ops.push_back(op::LineTo { x, y });
        previous = op::MoveTo { x, y };
    };
    for (std::int32_t i = 0; i < bound; ++i) {
        // Integer arithmetic truncates the column: with scale 13 and detail 5, sample 1 gives 20 +
        // 13 / 5 = 22 and sample 2 gives 20 + 26 / 5 = 25. A detail of 0 never reaches this
        // division, because the bound is then 0. The product is 32 bits wide, so callers must keep
        // the scale times the sample index within that range.
        const std::int32_t x = 20 + (p.period1 * i) / p.Detail1;
        const Real a = formulas::upperOffset<Real>(p, static_cast<Real>(i));
        const Real b = formulas::middleOffset<Real>(p, static_cast<Real>(i), s);
        segment(upper, p.Color3, x, 2 * u + static_cast<std::int32_t>(a));
        segment(middle, p.Color4, x, 5 * u + static_cast<std::int32_t>(b));
        // The sum is truncated once, after adding. In the start-up picture, sample 1 has upper
        // offset 5 and middle offset 7, yet the lower offset is 13, because the fractions dropped
        // from the first two add up to a further pixel.
        segment(lower, p.Color5, x, 9 * u + static_cast<std::int32_t>(a + b));
    }
    return ops;
}

using testsupport::Point;

// What a picture shows, read back from its operations: the period markers (lines of width 1 up
// to the top) and the points of each curve, told apart by the pen colour before each line.
struct CurvesShown {
    std::vector<std::int32_t> markers;
    std::vector<Point> upper, middle, lower;

    explicit CurvesShown(const std::vector<Operation>& ops, const PlotParams& p)
    {
        // Pen width and colour are tracked as state while walking the operations, because a line
        // carries neither itself.
        std::int32_t width = 0;
        plot::Rgb pen {};
        for (const Operation& o : ops) {
            if (const auto* w = std::get_if<op::PenWidth>(&o))
                width = w->width;
            else if (const auto* c = std::get_if<op::PenColor>(&o))
                pen = c->color;
            else if (const auto* line = std::get_if<op::LineTo>(&o)) {
                const Point point { line->x, line->y };
                // All three conditions are needed. The vertical axis also ends at y = 5 in this
                // colour but with width 2, and the baselines have width 1 but end at their own
                // height.
                if (pen == p.Color2 && width == 1 && line->y == 5)
                    markers.push_back(line->x);
                else if (pen == p.Color3)
                    upper.push_back(point);
                else if (pen == p.Color4)
                    middle.push_back(point);
                else if (pen == p.Color5)
                    lower.push_back(point);
            }
        }
    }

    // The upper curve stands for all three, as each sample adds one line to each curve.
    std::size_t samples() const { return upper.size(); }
};

// Returns the smallest and the largest y. The curve must not be empty, since both iterators are
// dereferenced.
std::pair<std::int32_t, std::int32_t> ySpan(const std::vector<Point>& curve)
{
    const auto [low, high] = std::minmax_element(
        curve.begin(), curve.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
    return { low->y, high->y };
}

TEST(StartUpPicture, EqualsTheFormulasOperationForOperation)
{
    const std::vector<Operation> ops = record(PlotParams {});
    // 15 operations for the frame and baselines, 2 for each of 5 markers, and 9 for each of 126
    // samples (3 curves of 3 operations) make 15 + 10 + 1134 = 1159. Asserting the size first
    // stops the test before two long lists of different length are compared.
    ASSERT_EQ(ops.size(), 1159u);
    EXPECT_EQ(ops, transcription<long double>(PlotParams {}));
    // The start-up picture does not depend on the extra precision.
    EXPECT_EQ(ops, transcription<double>(PlotParams {}));
}

TEST(StartUpPicture, FrameAxesAndBaselines)
{
    const std::vector<Operation> ops = record(PlotParams {});
    // Literal coordinates, so this check does not lean on the transcription. The three baselines
    // after the second pen width bring the prefix to 15 operations.
    const std::vector<Operation> frame { op::BrushColor { plot::clBlack },
        op::FillRect { 0, 0, 361, 361 }, op::PenColor { plot::clGray }, op::PenWidth { 2 },
        op::MoveTo { 15, 341 }, op::LineTo { 356, 341 }, op::MoveTo { 20, 346 },
        op::LineTo { 20, 5 }, op::PenWidth { 1 }, op::MoveTo { 15, 60 }, op::LineTo { 356, 60 },
        op::MoveTo { 15, 150 }, op::LineTo { 356, 150 }, op::MoveTo { 15, 270 },
        op::LineTo { 356, 270 } };
    EXPECT_EQ(std::vector<Operation>(ops.begin(), ops.begin() + 15), frame);
}

TEST(StartUpPicture, MarkersAndCurvePoints)
{
    const PlotParams p;
    // The reader needs the same parameters as the picture, since it takes the pen colours from
    // them.
    const CurvesShown picture(record(p), p);
    // 6.28 rather than 2 pi puts the fourth marker at 264, not 265.
    EXPECT_EQ(picture.markers, (std::vector<std::int32_t> { 20, 101, 183, 264, 346 }));
    ASSERT_EQ(picture.samples(), 126u);

    EXPECT_EQ(picture.upper[0], (Point { 20, 60 }));
    EXPECT_EQ(picture.middle[0], (Point { 20, 157 })); // 8 sin 1.57 = 7.9999975 truncates to 7
    EXPECT_EQ(picture.lower[0], (Point { 20, 277 }));
    // Expected values for samples 1 to 5, so entry i - 1 belongs to sample i; sample 0 is checked
    // separately above.
    const std::int32_t xs[] = { 22, 25, 27, 30, 33 };
    const std::int32_t uppers[] = { 65, 71, 76, 81, 85 };
    const std::int32_t middles[] = { 157, 155, 152, 150, 147 };
    const std::int32_t lowers[] = { 283, 287, 289, 291, 291 };
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(picture.upper[i], (Point { xs[i - 1], uppers[i - 1] })) << "sample " << i;
        EXPECT_EQ(picture.middle[i], (Point { xs[i - 1], middles[i - 1] })) << "sample " << i;
        EXPECT_EQ(picture.lower[i], (Point { xs[i - 1], lowers[i - 1] })) << "sample " << i;
    }
    EXPECT_EQ(picture.middle[4].y, 150); // -0.227 truncates to 0
    EXPECT_EQ(picture.middle[7].y, 143); // -7.54 truncates to -7
    EXPECT_EQ(picture.upper[125], (Point { 345, 57 }));
    EXPECT_EQ(picture.middle[125], (Point { 345, 157 }));
    EXPECT_EQ(picture.lower[125], (Point { 345, 273 }));

    // The amplitude is 30, but no sample falls exactly on the peak, so the offset truncates to 29
    // on either side: 60 - 29 = 31 and 60 + 29 = 89.
    EXPECT_EQ(ySpan(picture.upper), std::make_pair(31, 89));
    EXPECT_EQ(ySpan(picture.middle), std::make_pair(143, 157));
    EXPECT_EQ(ySpan(picture.lower), std::make_pair(233, 292));
}

TEST(StartUpPicture, OperationCountsAndFinalState)
{
    const std::vector<Operation> ops = record(PlotParams {});
    // The argument serves only to name the operation type through decltype; its value is never
    // looked at.
    auto count = [&](auto kind) {
        return std::count_if(ops.begin(), ops.end(),
            [](const Operation& o) { return std::holds_alternative<decltype(kind)>(o); });
    };
    EXPECT_EQ(count(op::BrushColor {}), 1);
    EXPECT_EQ(count(op::FillRect {}), 1);
    EXPECT_EQ(count(op::PenWidth {}), 2);
    // One colour for the frame plus one for each of 3 x 126 curve pieces.
    EXPECT_EQ(count(op::PenColor {}), 379);
    // 2 axes, 3 baselines, 5 markers and 378 curve pieces. Every move is paired with one line,
    // hence the same count below.
    EXPECT_EQ(count(op::MoveTo {}), 388);
    EXPECT_EQ(count(op::LineTo {}), 388);
    EXPECT_EQ(ops.back(), Operation(op::LineTo { 345, 273 }));
    // The lower curve is drawn last in each sample, so the picture ends with its colour and then
    // its line.
    EXPECT_EQ(ops[ops.size() - 2], Operation(op::PenColor { plot::clRed }));
}

// Cases at the edges of the boxes' ranges; each is also compared whole with the formulas.
struct EdgeCase {
    const char* name;
    std::function<void(PlotParams&)> change;
    std::size_t markers;
    std::size_t samples;
    std::function<void(const CurvesShown&)> check;
};

void PrintTo(const EdgeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RangeEdges : public testing::TestWithParam<EdgeCase> { };

TEST_P(RangeEdges, DrawsWhatTheFormulasGive)
{
    const EdgeCase& c = GetParam();
    PlotParams p;
    c.change(p);
    const std::vector<Operation> ops = record(p);
    const CurvesShown picture(ops, p);
    EXPECT_EQ(picture.markers.size(), c.markers);
    EXPECT_EQ(picture.samples(), c.samples);
    // An empty std::function must not be called; it would throw std::bad_function_call.
    if (c.check)
        c.check(picture);
    // Comes last, so that the smaller checks above have already named the feature that differs.
    EXPECT_EQ(ops, transcription<long double>(p));
}

// The assertion guards front() on an empty curve. A failed ASSERT returns only from this helper,
// and the test that called it goes on.
void middleStartsAt(const CurvesShown& picture, std::int32_t y)
{
    ASSERT_FALSE(picture.middle.empty());
    EXPECT_EQ(picture.middle.front(), (Point { 20, y }));
}

// Sample counts are the bound rounded up: 20 periods at detail 100 give 2 pi x 2000 = 12566.4,
// hence 12567, whatever the scale. The markers do not depend on the detail, so a detail of 0 or -7
// still shows all 5 of them beside no samples. With both amplitudes at 30 the lower curve spans
// 270 - 52 to 270 + 52, because the two peaks do not coincide.
INSTANTIATE_TEST_SUITE_P(Picture, RangeEdges,
    testing::Values(EdgeCase { "phase_0", [](PlotParams& p) { p.Phase1 = 0; }, 5, 126,
                        [](const CurvesShown& pic) { middleStartsAt(pic, 150); } },
        EdgeCase { "phase_180", [](PlotParams& p) { p.Phase1 = 2; }, 5, 126,
            [](const CurvesShown& pic) { middleStartsAt(pic, 150); } }, // 8 sin 3.14 = 0.013
        EdgeCase { "phase_270", [](PlotParams& p) { p.Phase1 = 3; }, 5, 126,
            [](const CurvesShown& pic) { middleStartsAt(pic, 143); } },
        EdgeCase { "no_phase_entry", [](PlotParams& p) { p.Phase1 = plot::noPhaseEntry; }, 5, 126,
            [](const CurvesShown& pic) { middleStartsAt(pic, 143); } },
        EdgeCase { "middle_without_periods", [](PlotParams& p) { p.NumP2 = 0; }, 5, 126,
            [](const CurvesShown& pic) {
                // Without periods the middle angle never moves on from the start phase, so every
                // point keeps the first offset of 7.
                for (const Point& point : pic.middle)
                    EXPECT_EQ(point.y, 157);
                EXPECT_EQ(pic.lower.back(), (Point { 345, 274 })); // one sum, truncated once
            } },
        EdgeCase { "middle_amplitude_zero", [](PlotParams& p) { p.Amplitud2 = 0; }, 5, 126,
            [](const CurvesShown& pic) {
                // With no middle offset to add, the lower curve must repeat the upper one around
                // its own baseline: 270 against 60.
                for (std::size_t i = 0; i < pic.samples(); ++i) {
                    EXPECT_EQ(pic.middle[i].y, 150);
                    EXPECT_EQ(pic.lower[i].y - 270, pic.upper[i].y - 60);
                }
            } },
        EdgeCase { "bound_uses_two_pi", [](PlotParams& p) { p.NumP1 = 5, p.period1 = 10; }, 6, 158,
            nullptr }, // 6.28 in the bound would give 157 samples
        EdgeCase { "no_periods", [](PlotParams& p) { p.NumP1 = 0; }, 1, 0,
            [](const CurvesShown& pic) { EXPECT_EQ(pic.markers.front(), 20); } },
        EdgeCase { "negative_periods", [](PlotParams& p) { p.NumP1 = -3; }, 0, 0, nullptr },
        EdgeCase { "no_detail", [](PlotParams& p) { p.Detail1 = 0; }, 5, 0, nullptr },
        EdgeCase { "negative_detail", [](PlotParams& p) { p.Detail1 = -7; }, 5, 0, nullptr },
        EdgeCase { "largest_in_range",
            [](PlotParams& p) { p.NumP1 = 20, p.Detail1 = 100, p.period1 = 1; }, 21, 12567,
            nullptr },
        EdgeCase { "largest_in_range_at_scale_2",
            [](PlotParams& p) { p.NumP1 = 20, p.Detail1 = 100, p.period1 = 2; }, 21, 12567,
            nullptr },
        EdgeCase { "widest_span_in_range", [](PlotParams& p) { p.NumP1 = 20, p.period1 = 50; }, 21,
            629, nullptr },
        EdgeCase { "full_amplitudes_in_phase",
            [](PlotParams& p) { p.Amplitud1 = 30, p.Amplitud2 = 30, p.Phase1 = 0; }, 5, 126,
            [](const CurvesShown& pic) {
                EXPECT_EQ(ySpan(pic.middle), std::make_pair(121, 179));
                EXPECT_EQ(ySpan(pic.lower), std::make_pair(218, 322));
            } },
        EdgeCase { "amplitude_typed_beyond_range", [](PlotParams& p) { p.Amplitud1 = 45; }, 5, 126,
            [](const CurvesShown& pic) { EXPECT_EQ(ySpan(pic.upper), std::make_pair(16, 104)); } }),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// The renderer takes a quicker sine where it provably truncates the same; over many parameter
// sets within the ranges its pictures must equal the plain extended-precision formulas.
TEST(RangeSweep, EveryPictureEqualsTheFormulas)
{
    // The fixed seed repeats the same sets on every run with one standard library. The
    // distributions are implementation-defined, so another library may draw different sets.
    std::mt19937 random(20051009);
    auto pick = [&](const plot::SpinRange& range) {
        return std::uniform_int_distribution<std::int32_t>(range.minValue, range.maxValue)(random);
    };
    for (int round = 0; round < 300; ++round) {
        PlotParams p;
        p.NumP1 = pick(plot::ranges::NumP1);
        p.Amplitud1 = pick(plot::ranges::Amplitud1);
        p.NumP2 = pick(plot::ranges::NumP2);
        p.Amplitud2 = pick(plot::ranges::Amplitud2);
        p.period1 = pick(plot::ranges::period1);
        // Detail is held to 30 here, which keeps each of the 300 pictures short: 20 periods give
        // at most 3770 samples.
        p.Detail1 = std::uniform_int_distribution<std::int32_t>(1, 30)(random);
        p.Phase1 = std::uniform_int_distribution<std::int32_t>(-1, 3)(random);
        // Prints the parameters, so a failing round can be turned into a case of its own.
        ASSERT_EQ(record(p), transcription<long double>(p)) << p;
    }
}

// Typed values beyond the ranges but within the sample budget are drawn exactly as well, large
// angles and amplitudes included.
TEST(RangeSweep, TypedValuesWithinTheBudgetEqualTheFormulas)
{
    std::mt19937 random(20260101);
    auto between = [&](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    for (int round = 0; round < 200; ++round) {
        PlotParams p;
        p.NumP1 = between(1, plot::ranges::NumP1.maxValue); // more markers would be trimmed
        // The bound is 2 pi x periods x detail, and 2 pi is below 7, so this limit keeps the
        // sample count within the budget. The period count must be drawn first and be at least 1,
        // because it is a divisor here.
        p.Detail1 = between(1, static_cast<std::int32_t>(plot::sampleBudget / 7 / p.NumP1));
        p.NumP2 = between(-130000, 130000); // NumP2 x i fits the formulas' 32 bits
        // Two amplitudes of 2^24 add up to at most 2^25, which leaves ample room in 32 bits for
        // the baseline.
        p.Amplitud1 = between(-(1 << 24), 1 << 24);
        p.Amplitud2 = between(-(1 << 24), 1 << 24);
        p.period1 = between(-50, 50);
        p.Phase1 = between(-1, 3);
        ASSERT_EQ(record(p), transcription<long double>(p)) << p;
    }
}

// A phase index beyond the four entries (only through the renderer's interface) gives a start
// phase in the billions of radians; where the middle angle's quotient cancels most of it, the
// quicker double-precision sine must still truncate as the extended formulas do.
struct PhaseCase {
    const char* name;
    PlotParams params;
};

void PrintTo(const PhaseCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartPhaseBeyondEntries : public testing::TestWithParam<PhaseCase> { };

TEST_P(StartPhaseBeyondEntries, EqualsTheFormulas)
{
    const PlotParams& p = GetParam().params;
    EXPECT_EQ(record(p), transcription<long double>(p));
}

// Starts from the start-up parameters. The optional change runs after the phase has been set, so
// it could replace the phase as well.
PlotParams withPhase(std::int32_t phase, std::function<void(PlotParams&)> change = {})
{
    PlotParams p;
    p.Phase1 = phase;
    if (change)
        change(p);
    return p;
}

// A large phase cancelled by a large quotient, with an amplitude that magnifies what is left.
const PlotParams cancelledPhase = withPhase(42235, [](PlotParams& p) {
    p.NumP1 = -3, p.Amplitud1 = 56, p.NumP2 = -23328, p.Amplitud2 = -526058528;
    p.period1 = 0, p.Detail1 = -10, p.unit = 0;
});

// The indices just outside the entries, 4 and -2, stand beside the ends of the 32-bit range, so
// both small and huge start phases are compared.
INSTANTIATE_TEST_SUITE_P(Picture, StartPhaseBeyondEntries,
    testing::Values(PhaseCase { "cancelled_by_the_quotient", cancelledPhase },
        PhaseCase { "largest_index", withPhase(int32Max) },
        PhaseCase { "smallest_index", withPhase(int32Min) },
        PhaseCase { "largest_index_large_amplitude",
            withPhase(int32Max, [](PlotParams& p) { p.Amplitud2 = int32Max, p.NumP2 = 20; }) },
        PhaseCase { "index_4", withPhase(4) }, PhaseCase { "index_minus_2", withPhase(-2) }),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

TEST(StartPhaseBeyondEntries, CancelledPhaseSample94IsTheFormulasPixel)
{
    const CurvesShown picture(record(cancelledPhase), cancelledPhase);
    ASSERT_EQ(picture.samples(), 189u); // B = 60 pi = 188.5
    // A literal, so the pixel is pinned even if the renderer and the transcription were to change
    // together.
    EXPECT_EQ(picture.middle[94].y, -200065462);
}

TEST(StartPhaseBeyondEntries, RandomParameterSetsEqualTheFormulas)
{
    std::mt19937 random(20261222);
    auto between = [&](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    for (int round = 0; round < 200; ++round) {
        PlotParams p;
        p.NumP1 = between(-20, 20);
        p.Detail1 = between(-40, 40);
        p.NumP2 = between(-130000, 130000);
        // Amplitudes whose sum stays within 32 bits, as the formulas' coordinates do.
        p.Amplitud1 = between(-(1 << 30), 1 << 30);
        p.Amplitud2 = between(-(1 << 30), 1 << 30);
        p.period1 = between(-50, 50);
        // Any 32-bit index may be drawn, so nearly every round has a huge start phase.
        p.Phase1 = between(int32Min, int32Max);
        // Puts the baselines at 0, so they take none of the 32-bit room that the large amplitudes
        // need.
        p.unit = 0;
        // Folds a negative count to half its size on the positive side: -20 becomes 10 and -1
        // becomes 0, which leaves one marker and no samples.
        if (p.NumP1 < 0 || std::abs(p.NumP1 * p.Detail1) * 7 > plot::sampleBudget)
            p.NumP1 = -p.NumP1 / 2; // no markers to trim, all samples within the budget
        ASSERT_EQ(record(p), transcription<long double>(p)) << p;
    }
}

// A period count beyond its box issues the markers up to the first past the plot area's edge on
// the side they run to, at most max(width, 21) / 6 + 2 of them, whichever the scale's sign.
struct MarkerCase {
    const char* name;
    std::int32_t periods;
    std::int32_t scale;
    std::int32_t width;
    std::vector<std::int32_t> markers;
};

void PrintTo(const MarkerCase& c, std::ostream* out)
{
    *out << c.name;
}

class MarkerTrimming : public testing::TestWithParam<MarkerCase> { };

TEST_P(MarkerTrimming, StopsAtTheEdgeAndWithinTheBound)
{
    const MarkerCase& c = GetParam();
    PlotParams p;
    p.NumP1 = c.periods;
    p.period1 = c.scale;
    const CurvesShown picture(record(p, c.width), p);
    // The exact positions come first; the limit below is the general rule that any further case
    // has to meet too.
    EXPECT_EQ(picture.markers, c.markers);
    // The 21 keeps the limit meaningful on very narrow areas, as leftward markers start at x = 20
    // whatever the width. For width 1 it is 21 / 6 + 2 = 5, which the first case uses up exactly.
    EXPECT_LE(picture.markers.size(), static_cast<std::size_t>(std::max(c.width, 21) / 6 + 2));
}

// Scale -1 steps by -6.28, giving 20 - 6 = 14, then 8, 2 and -5, the first left of the area. Scale
// 50 gives 334 and then 648, past 361. On a one-pixel area the marker at 20 is already past the
// right edge, so it is the only one. With scale 0 every marker would fall on 20, and one is
// enough. The most negative scale must end at the lowest 32-bit value and not wrap around.
INSTANTIATE_TEST_SUITE_P(Picture, MarkerTrimming,
    testing::Values(
        MarkerCase { "leftward_on_a_one_pixel_area", 1000, -1, 1, { 20, 14, 8, 2, -5 } },
        MarkerCase { "leftward_on_the_start_up_area", 1000, -1, 361, { 20, 14, 8, 2, -5 } },
        MarkerCase { "leftward_large_steps", int32Max, -50, 361, { 20, -294 } },
        MarkerCase { "leftward_most_negative_scale", 1000, int32Min, 361, { 20, int32Min } },
        MarkerCase { "rightward_past_a_narrow_area", 1000, 1, 1, { 20 } },
        MarkerCase { "rightward_to_the_far_edge", 21, 50, 361, { 20, 334, 648 } },
        MarkerCase { "no_scale", int32Max, 0, 361, { 20 } }),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

TEST(PlotAreaWidth, AxesAndBaselinesFollowTheWidth)
{
    const std::vector<Operation> ops = record(PlotParams {}, 471);
    // The right ends move with the width, 471 - 5 = 466, while the height and everything measured
    // from it stay the same.
    EXPECT_EQ(ops[1], Operation(op::FillRect { 0, 0, 471, 361 }));
    EXPECT_EQ(ops[5], Operation(op::LineTo { 466, 341 }));
    EXPECT_EQ(ops, transcription<long double>(PlotParams {}, 471));
}

// Absurd values a user can type: every paint must end promptly and stay within the budget.
struct AbsurdCase {
    const char* name;
    std::function<void(PlotParams&)> change;
    std::int32_t width;
    std::function<void(const CurvesShown&)> check;
};

void PrintTo(const AbsurdCase& c, std::ostream* out)
{
    *out << c.name;
}

class AbsurdInput : public testing::TestWithParam<AbsurdCase> { };

TEST_P(AbsurdInput, EndsWithinTheBudget)
{
    const AbsurdCase& c = GetParam();
    PlotParams p;
    c.change(p);
    const std::vector<Operation> ops = record(p, c.width);
    const CurvesShown picture(ops, p);
    // The sample count stands in for the running time, so the result does not depend on the speed
    // of the machine.
    EXPECT_LE(picture.samples(), static_cast<std::size_t>(plot::sampleBudget));
    if (c.check)
        c.check(picture);
}

// For pictures with a positive scale: the upper curve must start at its first point, run without
// turning back, and get past the right edge even when samples were left out. Equal neighbouring x
// values are allowed, since several samples can share a column.
void runsAcrossThePlotArea(const CurvesShown& pic, std::int32_t width)
{
    ASSERT_FALSE(pic.upper.empty());
    EXPECT_EQ(pic.upper.front(), (Point { 20, 60 }));
    EXPECT_GE(pic.upper.back().x, width);
    EXPECT_TRUE(std::is_sorted(pic.upper.begin(), pic.upper.end(),
        [](const Point& a, const Point& b) { return a.x < b.x; }));
}

// Cases with nullptr rely on the budget check alone. Two most negative counts multiply to a
// positive product, so the sample bound is huge and not empty. In the last case 100 periods at
// detail 1000 would need about 628,000 samples, and the curve must still cross the area.
INSTANTIATE_TEST_SUITE_P(Picture, AbsurdInput,
    testing::Values(
        AbsurdCase { "huge_detail", [](PlotParams& p) { p.NumP1 = 20, p.Detail1 = int32Max; }, 361,
            [](const CurvesShown& pic) {
                EXPECT_EQ(pic.markers.size(), 21u);
                // The budget is used up exactly, not merely respected.
                EXPECT_EQ(pic.samples(), static_cast<std::size_t>(plot::sampleBudget));
                runsAcrossThePlotArea(pic, 361);
                // Many samples to a column: the curves still fill their bands.
                EXPECT_EQ(ySpan(pic.upper), std::make_pair(31, 89));
            } },
        AbsurdCase { "huge_periods", [](PlotParams& p) { p.NumP1 = int32Max; }, 361,
            [](const CurvesShown& pic) {
                // Only the markers up to the first one past the right edge.
                EXPECT_EQ(pic.markers, (std::vector<std::int32_t> { 20, 101, 183, 264, 346, 428 }));
                // Every sample up to the first one past the edge, as the formulas give them.
                EXPECT_EQ(pic.samples(), 133u);
                runsAcrossThePlotArea(pic, 361);
                // The same point as in the start-up picture: the period count moves the end of the
                // upper curve, not its shape.
                EXPECT_EQ(pic.upper[5], (Point { 33, 85 }));
            } },
        AbsurdCase { "most_negative_scale", [](PlotParams& p) { p.period1 = int32Min; }, 361,
            [](const CurvesShown& pic) {
                // Few enough samples to draw them all, every one after the first far off the left.
                ASSERT_EQ(pic.samples(), 126u);
                EXPECT_EQ(pic.upper.front().x, 20);
                // Computed wide: -2^31 x 2 does not wrap around to 0.
                EXPECT_EQ(pic.upper[1].x, 20 - 429496729);
                EXPECT_EQ(pic.upper[2].x, 20 - 858993459);
                // The period count is still the start-up one, within its box, so no marker is
                // trimmed even though all but the first lie far to the left.
                EXPECT_EQ(pic.markers.size(), 5u);
            } },
        AbsurdCase { "no_scale_and_huge_detail",
            [](PlotParams& p) { p.period1 = 0, p.Detail1 = int32Max, p.NumP1 = int32Max; }, 361,
            [](const CurvesShown& pic) {
                EXPECT_EQ(pic.markers, (std::vector<std::int32_t> { 20 }));
                // With no scale all samples share the first column, so the curve never reaches the
                // right edge and the crossing check does not apply.
                for (const Point& point : pic.upper)
                    EXPECT_EQ(point.x, 20);
            } },
        AbsurdCase { "both_counts_most_negative",
            [](PlotParams& p) { p.NumP1 = int32Min, p.Detail1 = int32Min; }, 361, nullptr },
        AbsurdCase { "everything_largest",
            [](PlotParams& p) {
                // Sets every count, scale and amplitude to the same extreme, so that products of
                // two or three of them meet the widest intermediate values.
                p.NumP1 = p.NumP2 = p.Detail1 = p.period1 = int32Max;
                p.Amplitud1 = p.Amplitud2 = int32Max;
            },
            361, nullptr },
        AbsurdCase { "everything_smallest",
            [](PlotParams& p) {
                // The phase index goes to its extreme as well, far outside the four entries.
                p.NumP1 = p.NumP2 = p.Detail1 = p.period1 = int32Min;
                p.Amplitud1 = p.Amplitud2 = p.Phase1 = int32Min;
            },
            361, nullptr },
        AbsurdCase { "huge_amplitudes",
            [](PlotParams& p) { p.Amplitud1 = int32Max, p.Amplitud2 = int32Min; }, 361,
            [](const CurvesShown& pic) { EXPECT_EQ(pic.samples(), 126u); } },
        AbsurdCase { "huge_detail_on_the_widest_area",
            [](PlotParams& p) { p.NumP1 = int32Max, p.Detail1 = int32Max, p.period1 = 1; }, 16384,
            [](const CurvesShown& pic) { runsAcrossThePlotArea(pic, 16384); } },
        AbsurdCase { "scale_below_detail_beyond_budget",
            [](PlotParams& p) { p.NumP1 = 100, p.Detail1 = 1000, p.period1 = 1; }, 361,
            [](const CurvesShown& pic) { runsAcrossThePlotArea(pic, 361); } }),
    [](const testing::TestParamInfo<AbsurdCase>& info) { return std::string(info.param.name); });

} // namespace
