// An argument as a message shows it, on one line whatever it holds: each row gives the bytes and
// the text shown for them.
#include "text/text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct ShownCase {
    const char* name;
    // A std::string and not a pointer, since a row may hold a NUL: std::string("1\0", 2) keeps
    // both bytes.
    std::string text;
    std::string shown;
};

// GoogleTest finds this overload by the argument's type and prints a row as its name, not as raw
// bytes.
void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShownArgument : public testing::TestWithParam<ShownCase> { };

TEST_P(ShownArgument, IsOneLineOfItsText)
{
    EXPECT_EQ(text::shownArgument(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ShownArgument,
    testing::Values(ShownCase { "empty", "", "" },
        ShownCase { "plain_ascii_kept", "--periods1=5 a.png", "--periods1=5 a.png" },
        ShownCase { "newline", "1\n2", "1\\n2" },
        ShownCase {
            "tab_carriage_return_escape_and_delete", "--a\tb\r\x1b\x7f", "--a\\tb\\r\\x1B\\x7F" },
        ShownCase { "nul", std::string("1\0", 2), "1\\x00" },
        ShownCase { "other_c0_controls", "\x01\x1f", "\\x01\\x1F" },
        ShownCase { "backslash_doubled", "--a\\n", "--a\\\\n" },
        ShownCase { "cyrillic_kept", "--цвет", "--цвет" },
        ShownCase { "four_byte_character_kept", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" },
        ShownCase {
            "c1_control_and_line_separator", "--x\xc2\x85\xe2\x80\xa8", "--x\\u0085\\u2028" },
        ShownCase { "first_and_last_c1_control_and_paragraph_separator",
            "\xc2\x80\xc2\x9f\xe2\x80\xa9", "\\u0080\\u009F\\u2029" },
        ShownCase { "no_break_space_after_c1_kept", "\xc2\xa0", "\xc2\xa0" },
        ShownCase { "bytes_that_are_not_utf8", "--x\xff\xc3", "--x\\xFF\\xC3" },
        ShownCase { "stray_continuation_byte", "a\x80z", "a\\x80z" },
        ShownCase { "overlong_form", "\xc0\xaf", "\\xC0\\xAF" },
        ShownCase { "truncated_sequence", "\xe2\x80", "\\xE2\\x80" },
        ShownCase { "surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80" },
        ShownCase { "beyond_u10ffff", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80" }),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

} // namespace
