#include "plot/renderer.h"

#include "plot/wide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace plot {

namespace {

// The angles are these decimals, not pi/2 and 2 pi; only the sample bound uses 2 pi itself.
constexpr long double quarterTurn = 1.57L;
constexpr long double markerTurn = 6.28L;
constexpr long double twoPi = 6.283185307179586476925286766559L;

constexpr std::int32_t lineStart = 15; // where the horizontal axis and the baselines begin
constexpr std::int32_t rightMargin = 5;
constexpr std::int32_t markerBottomInset = 15;
constexpr std::int32_t markerTop = 5;

std::int32_t saturate(Wide value)
{
    return static_cast<std::int32_t>(std::clamp<Wide>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Truncation toward zero; values beyond any coordinate saturate instead of overflowing.
inline std::int64_t truncate(long double value)
{
    constexpr long double limit = 0x1p62L;
    if (value >= limit)
        return std::int64_t { 1 } << 62;
    if (!(value > -limit))
        return -(std::int64_t { 1 } << 62);
    // A plain conversion (and truncl) switches the x87 rounding mode twice, which costs more than
    // the rest of a sample; rounding to nearest in the current mode and stepping back does not.
    const std::int64_t nearest = std::llrint(value);
    if (value >= 0 && static_cast<long double>(nearest) > value)
        return nearest - 1;
    if (value < 0 && static_cast<long double>(nearest) < value)
        return nearest + 1;
    return nearest;
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

struct Sample {
    std::int32_t x;
    std::int32_t upper;
    std::int32_t middle;
    std::int32_t lower;
};

class PictureDrawer {
public:
    PictureDrawer(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas,
        std::int64_t budget)
        : m_p(params)
        , m_width(width)
        , m_height(height)
        , m_canvas(canvas)
        , m_budget(std::max<std::int64_t>(budget, 2))
        , m_startPhase(static_cast<long double>(params.Phase1) * quarterTurn)
        , m_startPhaseDouble(static_cast<double>(m_startPhase))
        , m_baseline { saturate(Wide { 2 } * params.unit), saturate(Wide { 5 } * params.unit),
            saturate(Wide { 9 } * params.unit) }
    {
    }

    void draw()
    {
        drawFrame();
        drawMarkers();
        drawCurves();
    }

private:
    void horizontalLine(std::int32_t y)
    {
        m_canvas.moveTo(lineStart, y);
        m_canvas.lineTo(saturate(Wide { m_width } - rightMargin), y);
    }

    void verticalLine(std::int32_t x)
    {
        m_canvas.moveTo(x, saturate(Wide { m_height } - markerBottomInset));
        m_canvas.lineTo(x, markerTop);
    }

    void drawFrame()
    {
        m_canvas.setBrushColor(m_p.Color1);
        m_canvas.fillRect(0, 0, m_width, m_height);
        m_canvas.setPenColor(m_p.Color2);
        m_canvas.setPenWidth(2);
        horizontalLine(saturate(Wide { m_height } - axisInset));
        verticalLine(axisInset);
        m_canvas.setPenWidth(1);
        for (std::int32_t y : m_baseline)
            horizontalLine(y);
    }

    // Beyond the box's range a typed count can ask for billions of markers; those past the
    // far edge of the plot area would paint nothing, so they are not issued.
    void drawMarkers()
    {
        if (m_p.NumP1 < 0)
            return;
        const bool trimToVisible = m_p.NumP1 > ranges::NumP1.maxValue;
        const long double step = static_cast<long double>(m_p.period1) * markerTurn;
        for (std::int64_t k = 0; k <= m_p.NumP1; ++k) {
            const std::int32_t x
                = saturate(Wide { axisInset } + truncate(step * static_cast<long double>(k)));
            verticalLine(x);
            if (trimToVisible
                && (m_p.period1 == 0 || (m_p.period1 > 0 && x >= m_width)
                    || (m_p.period1 < 0 && x < 0)))
                break;
        }
    }

    std::int32_t sampleX(std::int64_t i) const
    {
        if (i < (std::int64_t { 1 } << 31)) // the product fits, and 64-bit division is cheap
            return saturate(axisInset + std::int64_t { m_p.period1 } * i / m_p.Detail1);
        return saturate(axisInset + Wide { m_p.period1 } * i / m_p.Detail1);
    }

    struct Offsets {
        std::int64_t upper;
        std::int64_t middle;
        std::int64_t lower;
    };

    Sample sampleAt(std::int64_t i) const
    {
        const std::optional<Offsets> quick = quickOffsets(i);
        const Offsets offsets = quick ? *quick : extendedOffsets(i);
        return Sample { sampleX(i), saturate(Wide { m_baseline[0] } + offsets.upper),
            saturate(Wide { m_baseline[1] } + offsets.middle),
            saturate(Wide { m_baseline[2] } + offsets.lower) };
    }

    Offsets extendedOffsets(std::int64_t i) const
    {
        const auto index = static_cast<long double>(i);
        const long double upperAngle = index / m_p.Detail1;
        const long double middleAngle
            = ((static_cast<long double>(m_p.NumP2) * index) / m_p.Detail1) / m_p.NumP1
            + m_startPhase;
        const long double upper = m_p.Amplitud1 * sinl(upperAngle);
        const long double middle = m_p.Amplitud2 * sinl(middleAngle);
        return Offsets { truncate(upper), truncate(middle), truncate(upper + middle) };
    }

    // The same offsets in double precision, much faster on x86-64 than sinl (README, "Measured
    // choices"), used only where it is certain to truncate the same. Each of its steps
    // lies within 2^-53 of the extended one, relative to the value it rounds: the angle's
    // quotient, the start phase, their sum, the sine or the product. The rounding of the start
    // phase and of the sum scale with the larger of the two terms, not with the sum, which is
    // small where a large quotient cancels a large phase; so the middle angle's error is taken
    // from both terms. All of it together stays below a quarter of errorBound. When a value lies
    // closer than the bound to a whole number, the extended formulas decide.
    std::optional<Offsets> quickOffsets(std::int64_t i) const
    {
        constexpr double largestAngle = 0x1p40;
        const auto index = static_cast<double>(i);
        const double upperAngle = index / m_p.Detail1;
        const double quotient = ((m_p.NumP2 * index) / m_p.Detail1) / m_p.NumP1;
        const double middleAngle = quotient + m_startPhaseDouble;
        const double middleTerms = std::abs(quotient) + std::abs(m_startPhaseDouble);
        if (!(std::abs(upperAngle) < largestAngle && middleTerms < largestAngle))
            return std::nullopt;
        const double upper = m_p.Amplitud1 * std::sin(upperAngle);
        const double middle = m_p.Amplitud2 * std::sin(middleAngle);
        const double upperError = errorBound(m_p.Amplitud1, std::abs(upperAngle));
        const double middleError = errorBound(m_p.Amplitud2, middleTerms);
        const auto upperOffset = certainTruncation(upper, upperError);
        const auto middleOffset = certainTruncation(middle, middleError);
        const auto lowerOffset = certainTruncation(upper + middle, upperError + middleError);
        if (!upperOffset || !middleOffset || !lowerOffset)
            return std::nullopt;
        return Offsets { *upperOffset, *middleOffset, *lowerOffset };
    }

    // angleSize: the sum of the magnitudes of the terms that make up the angle.
    static double errorBound(std::int32_t amplitude, double angleSize)
    {
        return std::abs(static_cast<double>(amplitude)) * (angleSize + 8) * 0x1p-50;
    }

    // The truncation shared by every value within error of value, if there is one. Truncation
    // is monotonic, so the two ends decide.
    static std::optional<std::int64_t> certainTruncation(double value, double error)
    {
        const auto low = static_cast<std::int64_t>(value - error);
        if (static_cast<std::int64_t>(value + error) != low)
            return std::nullopt;
        return low;
    }

    void segment(Point& previous, Rgb color, std::int32_t x, std::int32_t y)
    {
        m_canvas.moveTo(previous.x, previous.y);
        m_canvas.setPenColor(color);
        m_canvas.lineTo(x, y);
        previous = Point { x, y };
    }

    void drawSample(std::int64_t i)
    {
        const Sample s = sampleAt(i);
        segment(m_upper, m_p.Color3, s.x, s.upper);
        segment(m_middle, m_p.Color4, s.x, s.middle);
        segment(m_lower, m_p.Color5, s.x, s.lower);
    }

    // How many of the first `count` samples can show: with a nonzero scale x moves steadily
    // in one direction, and once a sample lies past the far edge every later segment lies
    // wholly outside the plot area. With no scale every sample stands on the vertical axis,
    // and 2^62 of them are as many as can make a difference there.
    std::int64_t visibleSampleCount(long double count) const
    {
        constexpr std::int64_t plenty = std::int64_t { 1 } << 62;
        if (m_p.period1 == 0)
            return count < plenty ? static_cast<std::int64_t>(count) : plenty;
        const std::int64_t scale = std::abs(std::int64_t { m_p.period1 });
        const std::int64_t detail = std::abs(std::int64_t { m_p.Detail1 });
        const bool rightward = (m_p.period1 > 0) == (m_p.Detail1 > 0);
        const std::int64_t reach = rightward
            ? std::max<std::int64_t>(0, std::int64_t { m_width } - axisInset)
            : axisInset + 1;
        const std::int64_t firstBeyond = (reach * detail + scale - 1) / scale;
        return count < firstBeyond + 1 ? static_cast<std::int64_t>(count) : firstBeyond + 1;
    }

    void drawCurves()
    {
        const long double sinStart = m_p.Amplitud2 * sinl(m_startPhase);
        m_upper = Point { axisInset, m_baseline[0] };
        m_middle = Point { axisInset, saturate(Wide { m_baseline[1] } + truncate(sinStart)) };
        m_lower = Point { axisInset, saturate(Wide { m_baseline[2] } + truncate(sinStart)) };

        const long double bound = (static_cast<long double>(m_p.NumP1) * twoPi) * m_p.Detail1;
        if (!(bound > 0))
            return;
        // One sample for every whole i with 0 <= i < bound.
        const long double all = ceill(bound);
        const std::int64_t count
            = all <= m_budget ? static_cast<std::int64_t>(all) : visibleSampleCount(all);
        if (count <= m_budget) {
            for (std::int64_t i = 0; i < count; ++i)
                drawSample(i);
            return;
        }
        // Still too many: sample k of the budget is floor(k (count - 1) / (budget - 1)), an
        // even spread that keeps the first and the last, stepped without overflow.
        const std::int64_t intervals = m_budget - 1;
        const std::int64_t wholeStep = (count - 1) / intervals;
        const std::int64_t partStep = (count - 1) % intervals;
        std::int64_t i = 0;
        std::int64_t part = 0;
        for (std::int64_t k = 0; k < m_budget; ++k) {
            drawSample(i);
            i += wholeStep;
            part += partStep;
            if (part >= intervals) {
                part -= intervals;
                ++i;
            }
        }
    }

    const PlotParams& m_p;
    const std::int32_t m_width;
    const std::int32_t m_height;
    Canvas& m_canvas;
    const std::int64_t m_budget;
    const long double m_startPhase;
    const double m_startPhaseDouble;
    const std::int32_t m_baseline[3];
    Point m_upper {};
    Point m_middle {};
    Point m_lower {};
};

} // namespace

void render(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas,
    std::int64_t budget)
{
    PictureDrawer(params, width, height, canvas, budget).draw();
}

} // namespace plot
