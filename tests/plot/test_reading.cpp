// How a spin box reads its text.
#include "plot/params.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Checks two separate steps: turning typed text into a 32-bit number, and bringing a number into a
// range. The table pairs each text with a minimum, which is the result when the text cannot be
// read; a readable number comes back unchanged even when it lies below that minimum. Limiting is
// left to clampToRange, tested on its own with 64-bit input.
struct ReadingCase {
    const char* name;
    std::string text;
    // The fallback for unreadable text, not a lower bound: "0" with a minimum of 1 still reads as
    // 0.
    std::int32_t minValue;
    std::int32_t expected;
};

// The quotes make leading and trailing blanks visible in a failure.
void PrintTo(const ReadingCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class SpinTextReading : public testing::TestWithParam<ReadingCase> { };

TEST_P(SpinTextReading, ReadsTheTextOrFallsBackToTheMinimum)
{
    const ReadingCase& c = GetParam();
    EXPECT_EQ(plot::readSpinText(c.text, c.minValue), c.expected) << "text: \"" << c.text << '"';
}

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

// Hex counts significant digits: "$000000001F" has ten digits but two significant ones and gives
// 31, while "$123456789" has nine and falls back to 1. Eight digits fill the 32 bits as they are,
// so "$FFFFFFFF" is -1. Decimal text past either limit falls back, neither wrapping nor stopping
// at the limit. The rows with minimum 0 show that the fallback follows the argument.
INSTANTIATE_TEST_SUITE_P(Rule, SpinTextReading,
    testing::Values(ReadingCase { "plain", "7", 1, 7 }, ReadingCase { "plus_sign", "+7", 1, 7 },
        ReadingCase { "minus_sign", "-7", 1, -7 }, ReadingCase { "one_leading_blank", " 7", 1, 7 },
        ReadingCase { "several_leading_blanks", "   42", 1, 42 },
        ReadingCase { "blanks_then_sign", "  -3", 1, -3 },
        ReadingCase { "leading_zeros", "007", 1, 7 },
        ReadingCase { "zero_below_the_minimum_is_kept", "0", 1, 0 },
        ReadingCase { "above_the_maximum_is_kept", "45", 1, 45 },
        ReadingCase { "largest_32_bit", "2147483647", 1, int32Max },
        ReadingCase { "smallest_32_bit", "-2147483648", 1, int32Min },
        ReadingCase { "hex_dollar", "$1F", 1, 31 }, ReadingCase { "hex_x", "x1f", 1, 31 },
        ReadingCase { "hex_capital_x", "X1F", 1, 31 }, ReadingCase { "hex_0x", "0x1F", 1, 31 },
        ReadingCase { "hex_0X", "0X1f", 1, 31 },
        ReadingCase { "hex_after_blank_and_sign", " -$10", 1, -16 },
        ReadingCase { "hex_eight_digits_is_a_bit_pattern", "$FFFFFFFF", 1, -1 },
        ReadingCase { "hex_top_bit", "$80000000", 1, int32Min },
        ReadingCase { "hex_leading_zeros_are_not_significant", "$000000001F", 1, 31 },
        ReadingCase { "empty", "", 1, 1 }, ReadingCase { "empty_in_a_box_from_zero", "", 0, 0 },
        ReadingCase { "minus_alone", "-", 1, 1 },
        ReadingCase { "minus_alone_in_a_box_from_zero", "-", 0, 0 },
        ReadingCase { "plus_alone", "+", 1, 1 }, ReadingCase { "blanks_only", "   ", 1, 1 },
        ReadingCase { "trailing_blank", "7 ", 1, 1 },
        ReadingCase { "blank_after_sign", "- 7", 1, 1 }, ReadingCase { "two_signs", "+-7", 1, 1 },
        ReadingCase { "decimal_point", "7.5", 1, 1 }, ReadingCase { "decimal_comma", "7,5", 1, 1 },
        ReadingCase { "letters", "abc", 1, 1 }, ReadingCase { "digits_then_letter", "12a", 1, 1 },
        ReadingCase { "one_past_largest", "2147483648", 1, 1 },
        ReadingCase { "one_past_smallest", "-2147483649", 1, 1 },
        ReadingCase { "eleven_digits", "12345678901", 1, 1 },
        ReadingCase { "eleven_digits_in_a_box_from_zero", "99999999999", 0, 0 },
        ReadingCase { "hex_nine_significant_digits", "$123456789", 1, 1 },
        ReadingCase { "hex_prefix_alone", "$", 1, 1 }, ReadingCase { "hex_0x_alone", "0x", 1, 1 },
        ReadingCase { "hex_bad_digit", "$1G", 1, 1 },
        ReadingCase { "hex_trailing_blank", "$1F ", 1, 1 },
        ReadingCase { "non_ascii", "\xD0\xA7", 1, 1 }),
    [](const testing::TestParamInfo<ReadingCase>& info) { return std::string(info.param.name); });

TEST(SpinRange, ClampingBringsAnyValueIntoTheRange)
{
    constexpr plot::SpinRange range { 1, 30, 30 };
    EXPECT_EQ(plot::clampToRange(45, range), 30);
    EXPECT_EQ(plot::clampToRange(0, range), 1);
    EXPECT_EQ(plot::clampToRange(17, range), 17);
    // The low 32 bits of 2^40 are all zero, so narrowing before the comparison would turn it into
    // 0 and give 1 instead of 30.
    EXPECT_EQ(plot::clampToRange(std::int64_t { 1 } << 40, range), 30);
    EXPECT_EQ(plot::clampToRange(-(std::int64_t { 1 } << 40), range), 1);
}

} // namespace
