// The fit-to-width rule: which changes it corrects, to what, and that no 32-bit input wraps a
// product or divides by zero.
#include "plot/fitwidth.h"
#include "plot/params.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Pins down the fit-to-width rule through a table of cases. The expected values follow from one
// formula: the span is 6 * own * other, and when it exceeds the limit the corrected box becomes
// limit / (6 * other), truncated and then clamped to its range. Otherwise the result is empty and
// the box stays as it is. The two extreme constants feed the rows where such a product would leave
// 32 or even 64 bits.
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// The smallest window leaves a plot area 361 pixels wide.
constexpr std::int32_t smallest = 361 - plot::fitMargin;

struct FitCase {
    const char* name;
    std::int32_t own; // the box the rule corrects
    std::int32_t other;
    std::int32_t limit;
    plot::SpinRange range; // of the box the rule corrects
    std::optional<std::int32_t> expected;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << "own " << c.own << ", other " << c.other << ", limit " << c.limit;
}

class FitToWidth : public testing::TestWithParam<FitCase> { };

// The same body serves both boxes, since the rule is symmetric: a row chooses the box to correct
// by the order of its numbers and by the range it passes.
TEST_P(FitToWidth, CorrectsOnlyASpanWiderThanTheLimit)
{
    const FitCase& c = GetParam();
    const std::optional<std::int32_t> corrected
        = plot::fitToWidth(c.own, c.other, c.limit, c.range.minValue, c.range.maxValue);
    EXPECT_EQ(corrected, c.expected);
    // The range binds only a corrected value. A box that fits is left alone even outside its
    // range, as NumP1 54 with period1 1 is.
    if (corrected) {
        EXPECT_GE(*corrected, c.range.minValue);
        EXPECT_LE(*corrected, c.range.maxValue);
    }
}

using plot::ranges::NumP1;
using plot::ranges::period1;
constexpr std::nullopt_t none = std::nullopt;

// With own 14 and other 4 the span is 336, too wide for the smallest window, and the quotient by
// 24 gives 13, whose span of 312 fits. Two negative boxes give a positive span, but the quotient
// is negative and clamps to 1. A zero in the other box must return before the division, even when
// a negative limit makes a span of 0 too wide. For two boxes of 1'000'000'000 the span is 6e18,
// still within 64 bits; for two of the largest 32-bit value it is about 2.8e19 and is not, yet the
// result must still be 1.
INSTANTIATE_TEST_SUITE_P(Rule, FitToWidth,
    testing::Values(FitCase { "defaults_fit", 13, 4, smallest, period1, none },
        FitCase { "period1_up_from_13_comes_back", 14, 4, smallest, period1, 13 },
        FitCase { "NumP1_up_from_4_comes_back", 5, 13, smallest, NumP1, 4 },
        FitCase { "NumP1_54_with_period1_1_fits", 54, 1, smallest, NumP1, none },
        FitCase { "NumP1_60_with_period1_1_is_54_clamped_to_20", 60, 1, smallest, NumP1, 20 },
        FitCase { "period1_3_with_NumP1_20_becomes_2", 3, 20, smallest, period1, 2 },
        FitCase { "period1_2_with_NumP1_20_fits", 2, 20, smallest, period1, none },
        FitCase { "period1_20_typed_becomes_13", 20, 4, smallest, period1, 13 },
        FitCase { "span_equal_to_the_limit_fits", 54, 1, 324, NumP1, none },
        FitCase { "span_one_above_the_limit", 54, 1, 323, NumP1, 20 },
        FitCase { "quotient_truncated", 54, 1, 323, { 1, 100, 1 }, 53 },
        FitCase { "zero_in_the_corrected_box", 0, 4, smallest, period1, none },
        FitCase { "zero_in_the_other_box", 13, 0, smallest, period1, none },
        FitCase { "negative_corrected_box", -14, 4, smallest, period1, none },
        FitCase { "negative_other_box", 14, -4, smallest, period1, none },
        FitCase { "both_negative_is_wide_and_the_quotient_below_the_minimum", -14, -4, smallest,
            period1, 1 },
        FitCase { "widened_window_fits", 10, 13, 835, NumP1, none },
        FitCase { "narrowed_window_corrects_NumP1", 10, 13, smallest, NumP1, 4 },
        FitCase { "narrowed_window_corrects_period1", 13, 10, smallest, period1, 5 },
        FitCase { "quotient_above_the_maximum", 200, 1, 835, NumP1, 20 },
        FitCase { "largest_32_bit_period1", int32Max, 4, smallest, period1, 13 },
        FitCase { "largest_32_bit_NumP1", int32Max, 13, smallest, NumP1, 4 },
        FitCase { "largest_32_bit_with_1", int32Max, 1, smallest, period1, 50 },
        FitCase { "both_largest_32_bit", int32Max, int32Max, smallest, period1, 1 },
        FitCase { "both_smallest_32_bit", int32Min, int32Min, smallest, period1, 1 },
        FitCase { "smallest_times_largest", int32Min, int32Max, smallest, period1, none },
        FitCase { "smallest_32_bit_with_1", int32Min, 1, smallest, period1, none },
        FitCase { "six_times_the_product_still_in_64_bits", 1'000'000'000, 1'000'000'000, int32Max,
            period1, 1 },
        FitCase { "largest_limit", int32Max, 1, int32Max, { 1, int32Max, 1 }, 357913941 },
        FitCase { "negative_limit_with_a_zero_divisor", 5, 0, -1, period1, none },
        FitCase { "negative_limit", 5, 1, -1, period1, 1 }),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
