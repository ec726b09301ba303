#include "plot/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace plot {

namespace {

// Products of a 32-bit scale and a sample index can need up to 77 bits.
__extension__ typedef __int128 Wide;

// The angles are these decimals, not pi/2 and 2 pi; only the sample bound uses 2 pi itself.
constexpr long double quarterTurn = 1.57L;
constexpr long double markerTurn = 6.28L;
constexpr long double twoPi = 6.283185307179586476925286766559L;

constexpr std::int32_t axisInset
    = 20; // x of the vertical axis, y of the horizontal one from the bottom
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
    PictureDrawer(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas)
        : p_(params)
        , width_(width)
        , height_(height)
        , canvas_(canvas)
        , startPhase_(static_cast<long double>(params.Phase1) * quarterTurn)
        , baseline_ { saturate(Wide { 2 } * params.unit), saturate(Wide { 5 } * params.unit),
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
        canvas_.moveTo(lineStart, y);
        canvas_.lineTo(saturate(Wide { width_ } - rightMargin), y);
    }

    void verticalLine(std::int32_t x)
    {
        canvas_.moveTo(x, saturate(Wide { height_ } - markerBottomInset));
        canvas_.lineTo(x, markerTop);
    }

    void drawFrame()
    {
        canvas_.setBrushColor(p_.Color1);
        canvas_.fillRect(0, 0, width_, height_);
        canvas_.setPenColor(p_.Color2);
        canvas_.setPenWidth(2);
        horizontalLine(saturate(Wide { height_ } - axisInset));
        verticalLine(axisInset);
        canvas_.setPenWidth(1);
        for (std::int32_t y : baseline_)
            horizontalLine(y);
    }

    // Beyond the box's range a typed count can ask for billions of markers; those past the
    // far edge of the plot area would paint nothing, so they are not issued.
    void drawMarkers()
    {
        if (p_.NumP1 < 0)
            return;
        const bool trimToVisible = p_.NumP1 > ranges::NumP1.maxValue;
        const long double step = static_cast<long double>(p_.period1) * markerTurn;
        for (std::int64_t k = 0; k <= p_.NumP1; ++k) {
            const std::int32_t x
                = saturate(Wide { axisInset } + truncate(step * static_cast<long double>(k)));
            verticalLine(x);
            if (trimToVisible
                && (p_.period1 == 0 || (p_.period1 > 0 && x >= width_)
                    || (p_.period1 < 0 && x < 0)))
                break;
        }
    }

    std::int32_t sampleX(long double i) const
    {
        if (p_.period1 == 0)
            return axisInset;
        // With a nonzero scale the index stays below 2^46 (see visibleSampleCount).
        const std::int64_t index = std::llrint(i);
        if (index < (std::int64_t { 1 } << 31)) // the product fits, and 64-bit division is cheap
            return saturate(axisInset + std::int64_t { p_.period1 } * index / p_.Detail1);
        const Wide product = Wide { p_.period1 } * index;
        return saturate(axisInset + product / p_.Detail1);
    }

    Sample sampleAt(long double i) const
    {
        const long double upperAngle = i / p_.Detail1;
        const long double middleAngle
            = ((static_cast<long double>(p_.NumP2) * i) / p_.Detail1) / p_.NumP1 + startPhase_;
        if (const auto quick = quickOffsets(upperAngle, middleAngle))
            return sampleWith(i, *quick);
        const long double upper = p_.Amplitud1 * sinl(upperAngle);
        const long double middle = p_.Amplitud2 * sinl(middleAngle);
        return sampleWith(
            i, Offsets { truncate(upper), truncate(middle), truncate(upper + middle) });
    }

    struct Offsets {
        std::int64_t upper;
        std::int64_t middle;
        std::int64_t lower;
    };

    Sample sampleWith(long double i, const Offsets& offsets) const
    {
        return Sample { sampleX(i), saturate(Wide { baseline_[0] } + offsets.upper),
            saturate(Wide { baseline_[1] } + offsets.middle),
            saturate(Wide { baseline_[2] } + offsets.lower) };
    }

    // sinl costs about 200 ns here, the double sine about 15 ns, and only the truncated
    // offsets matter. So the double sine is tried first with a generous bound on how far
    // it can be from the extended one (argument rounding |x| 2^-53, sine error 2^-53, the
    // products' rounding far below); when every truncation is the same at both ends of
    // that bound it is the truncation of the extended value, otherwise sinl decides.
    std::optional<Offsets> quickOffsets(long double upperAngle, long double middleAngle) const
    {
        constexpr long double largestAngle = 0x1p20L;
        constexpr long double largestAmplitude = 0x1p24L;
        if (!(fabsl(upperAngle) < largestAngle && fabsl(middleAngle) < largestAngle
                && std::abs(p_.Amplitud1) < largestAmplitude
                && std::abs(p_.Amplitud2) < largestAmplitude))
            return std::nullopt;
        const long double upper
            = p_.Amplitud1 * static_cast<long double>(std::sin(static_cast<double>(upperAngle)));
        const long double middle
            = p_.Amplitud2 * static_cast<long double>(std::sin(static_cast<double>(middleAngle)));
        const long double upperError = errorBound(p_.Amplitud1, upperAngle);
        const long double middleError = errorBound(p_.Amplitud2, middleAngle);
        const auto upperOffset = certainTruncation(upper, upperError);
        const auto middleOffset = certainTruncation(middle, middleError);
        const auto lowerOffset = certainTruncation(upper + middle, upperError + middleError);
        if (!upperOffset || !middleOffset || !lowerOffset)
            return std::nullopt;
        return Offsets { *upperOffset, *middleOffset, *lowerOffset };
    }

    static long double errorBound(std::int32_t amplitude, long double angle)
    {
        return std::abs(static_cast<long double>(amplitude)) * (fabsl(angle) + 4) * 0x1p-50L;
    }

    // The truncation of every value within error of value, if they all share one: trunc jumps only
    // at nonzero whole numbers.
    static std::optional<std::int64_t> certainTruncation(long double value, long double error)
    {
        const std::int64_t nearest = std::llrint(value);
        if (nearest != 0 && fabsl(value - static_cast<long double>(nearest)) <= error)
            return std::nullopt;
        return truncate(value);
    }

    void segment(Point& previous, Rgb color, std::int32_t x, std::int32_t y)
    {
        canvas_.moveTo(previous.x, previous.y);
        canvas_.setPenColor(color);
        canvas_.lineTo(x, y);
        previous = Point { x, y };
    }

    void drawSample(long double i)
    {
        const Sample s = sampleAt(i);
        segment(upper_, p_.Color3, s.x, s.upper);
        segment(middle_, p_.Color4, s.x, s.middle);
        segment(lower_, p_.Color5, s.x, s.lower);
    }

    // How many of the first `count` samples can show: with a nonzero scale x moves steadily
    // in one direction, and once a sample lies past the far edge every later segment lies
    // wholly outside the plot area.
    long double visibleSampleCount(long double count) const
    {
        if (p_.period1 == 0)
            return count;
        const std::int64_t scale = std::abs(std::int64_t { p_.period1 });
        const std::int64_t detail = std::abs(std::int64_t { p_.Detail1 });
        const bool rightward = (p_.period1 > 0) == (p_.Detail1 > 0);
        const std::int64_t reach = rightward
            ? std::max<std::int64_t>(0, std::int64_t { width_ } - axisInset)
            : axisInset + 1;
        const std::int64_t firstBeyond = (reach * detail + scale - 1) / scale;
        return std::min(count, static_cast<long double>(firstBeyond + 1));
    }

    void drawCurves()
    {
        const long double sinStart = p_.Amplitud2 * sinl(startPhase_);
        upper_ = Point { axisInset, baseline_[0] };
        middle_ = Point { axisInset, saturate(Wide { baseline_[1] } + truncate(sinStart)) };
        lower_ = Point { axisInset, saturate(Wide { baseline_[2] } + truncate(sinStart)) };

        const long double bound = (static_cast<long double>(p_.NumP1) * twoPi) * p_.Detail1;
        if (!(bound > 0))
            return;
        // One sample for every whole i with 0 <= i < bound.
        long double count = ceill(bound);
        if (count > sampleBudget)
            count = visibleSampleCount(count);
        if (count <= sampleBudget) {
            const auto samples = static_cast<std::int64_t>(count);
            for (std::int64_t i = 0; i < samples; ++i)
                drawSample(static_cast<long double>(i));
            return;
        }
        // Still too many: an even spread that keeps the first and the last.
        const long double stride = (count - 1) / (sampleBudget - 1);
        for (std::int64_t k = 0; k < sampleBudget; ++k)
            drawSample(floorl(static_cast<long double>(k) * stride));
    }

    const PlotParams& p_;
    const std::int32_t width_;
    const std::int32_t height_;
    Canvas& canvas_;
    const long double startPhase_;
    const std::int32_t baseline_[3];
    Point upper_ {};
    Point middle_ {};
    Point lower_ {};
};

} // namespace

void render(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas)
{
    PictureDrawer(params, width, height, canvas).draw();
}

} // namespace plot
