// The fit-to-width rule: the upper curve's span, measured as 6 × period1 × NumP1, must not be
// wider than the plot area less 36 pixels. When a change breaks it, the box being edited is
// corrected to the largest value that fits with the other box's value.
#pragma once

#include <cstdint>
#include <optional>

namespace plot {

// The limit is the plot area's width less this margin.
inline constexpr std::int32_t fitMargin = 36;

// own: the value of the box to correct (period1 or NumP1), other: the value of the other one;
// limit: the plot area's width less fitMargin. When 6 × own × other is greater than limit, gives
// limit div (6 × other), the fraction dropped, brought into [minValue, maxValue]; otherwise
// nothing. The products are exact for every 32-bit input, so a huge value is simply too wide and
// a product of 0 or below never is. With a divisor of 0, which only a negative limit could ask
// for, no value fits and nothing is given.
std::optional<std::int32_t> fitToWidth(std::int32_t own, std::int32_t other, std::int32_t limit,
    std::int32_t minValue, std::int32_t maxValue);

} // namespace plot
