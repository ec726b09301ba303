#include "plot/pixelratio.h"

#include "plot/wide.h"

#include <algorithm>
#include <cmath>

namespace plot {

namespace {

// Every double from 1 to 4 is a whole multiple of 2^-52.
constexpr int fractionBits = 52;

} // namespace

PixelRatio::PixelRatio(double ratio)
    : m_value(std::isnan(ratio) ? 1.0 : std::clamp(ratio, lowest, highest))
    , m_scaled(static_cast<std::int64_t>(std::ldexp(m_value, fractionBits)))
{
}

std::int64_t PixelRatio::blockStart(std::int64_t x) const
{
    // The product is exact in 128 bits; the arithmetic shift rounds it toward minus infinity.
    return static_cast<std::int64_t>((Wide { m_scaled } * x) >> fractionBits);
}

std::int64_t PixelRatio::penWidth(std::int32_t width) const
{
    const Wide half = Wide { 1 } << (fractionBits - 1);
    return static_cast<std::int64_t>(
        (Wide { m_scaled } * std::max<std::int32_t>(width, 1) + half) >> fractionBits);
}

} // namespace plot
