// The colour's text form "#RRGGBB", as the command line and the operation listings write and read
// it: each row a text and the colour it reads as, or none; then the colours written.
#include "plot/color.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Checks the colour conversions in both directions from two value-parameterized tables. Reading
// rows go through parseHex alone and compare optionals, so one assertion covers accepted and
// refused text alike. Writing rows go through toHex and the stream operator, then back through
// parseHex, so that all three must agree on one spelling.
struct ReadCase {
    const char* name;
    std::string text;
    std::optional<plot::Rgb> color; // nullopt: refused
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; otherwise a failing row would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColorReading : public testing::TestWithParam<ReadCase> { };

TEST_P(ColorReading, ReadsSixHexDigitsAfterAHashOrNothing)
{
    EXPECT_EQ(plot::parseHex(GetParam().text), GetParam().color);
}

// The row with a NUL gives its length, 7, because a string made from the bare literal would end at
// "#12" and be refused for being short, not for the NUL.
INSTANTIATE_TEST_SUITE_P(Table, ColorReading,
    testing::Values(ReadCase { "mixed_case", "#12abEF", plot::Rgb { 0x12, 0xAB, 0xEF } },
        ReadCase { "black", "#000000", plot::clBlack },
        ReadCase { "white", "#FFFFFF", plot::Rgb { 255, 255, 255 } },
        ReadCase { "lower_case", "#ff8000", plot::Rgb { 255, 128, 0 } },
        ReadCase { "empty", "", std::nullopt }, ReadCase { "hash_alone", "#", std::nullopt },
        ReadCase { "no_hash", "12ABEF", std::nullopt },
        ReadCase { "five_digits", "#12ABE", std::nullopt },
        ReadCase { "seven_digits", "#12ABEF0", std::nullopt },
        ReadCase { "not_a_hex_digit", "#12ABEG", std::nullopt },
        ReadCase { "leading_blank", " #12ABEF", std::nullopt },
        ReadCase { "trailing_blank", "#12ABEF ", std::nullopt },
        ReadCase { "sign_inside", "#+2ABEF", std::nullopt },
        ReadCase { "two_hashes", "##12ABE", std::nullopt },
        ReadCase { "nul_inside", std::string("#12\0BEF", 7), std::nullopt },
        ReadCase { "name_of_a_colour", "red", std::nullopt }),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    plot::Rgb color;
    std::string text;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColorWriting : public testing::TestWithParam<WriteCase> { };

TEST_P(ColorWriting, WritesUpperCaseHexAndReadsItBack)
{
    EXPECT_EQ(plot::toHex(GetParam().color), GetParam().text);
    std::ostringstream streamed;
    streamed << GetParam().color;
    EXPECT_EQ(streamed.str(), GetParam().text);
    // Reading accepts lower case too, so this round trip alone would not notice wrong letter case;
    // the text comparisons above do.
    EXPECT_EQ(plot::parseHex(GetParam().text), GetParam().color);
}

// Three different channel values reveal swapped channels, and 0x01 needs its leading zero to keep
// two digits.
INSTANTIATE_TEST_SUITE_P(Table, ColorWriting,
    testing::Values(WriteCase { "gray", plot::clGray, "#808080" },
        WriteCase { "black", plot::clBlack, "#000000" },
        WriteCase { "lime", plot::clLime, "#00FF00" },
        WriteCase { "blue", plot::clBlue, "#0000FF" }, WriteCase { "red", plot::clRed, "#FF0000" },
        WriteCase { "letters_in_upper_case", plot::Rgb { 0x12, 0xAB, 0xEF }, "#12ABEF" },
        WriteCase { "each_channel_apart", plot::Rgb { 0x01, 0x23, 0xFE }, "#0123FE" }),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

} // namespace
