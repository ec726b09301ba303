#include "plot/fitwidth.h"

#include "plot/params.h"

#include <limits>

namespace plot {

namespace {

// 6 × own × other > limit, exactly: own × other fits in 64 bits (its magnitude is at most 2^62),
// and six times it is compared without forming it when it would not fit.
bool tooWide(std::int32_t own, std::int32_t other, std::int32_t limit)
{
    const std::int64_t product = std::int64_t { own } * other;
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max() / 6;
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min() / 6;
    if (product > largest)
        return true;
    if (product < smallest)
        return false;
    return 6 * product > limit;
}

} // namespace

std::optional<std::int32_t> fitToWidth(std::int32_t own, std::int32_t other, std::int32_t limit,
    std::int32_t minValue, std::int32_t maxValue)
{
    if (!tooWide(own, other, limit))
        return std::nullopt;
    const std::int64_t divisor = std::int64_t { 6 } * other;
    if (divisor == 0)
        return std::nullopt;
    // Whole-number division truncates toward zero, as the rule asks.
    const std::int64_t quotient = limit / divisor;
    return clampToRange(quotient, minValue, maxValue);
}

} // namespace plot
