// Small pieces of text handling that the program, zelks-render and the manual pages share: hex
// digits, an argument shown on one line, decimal digits read with a cap, and the two-column layout
// of an option list in --help. Standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// 0 to 15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The upper-case hex digit of the low four bits of value.
constexpr char hexDigit(unsigned value)
{
    return "0123456789ABCDEF"[value & 0xFu];
}

// Appends the low digits * 4 bits of value as that many upper-case hex digits.
void appendHex(std::string& out, unsigned value, int digits);

// Text as a message shows it, on one line whatever it holds: control characters (C0, DEL, C1 and
// the Unicode line separators) as \n, \r, \t, \xHH or \uHHHH, a backslash doubled, and bytes that
// are not UTF-8 as \xHH. Everything else, Cyrillic included, is kept.
std::string shownArgument(std::string_view text);

// The value of a string of decimal digits, nothing else in it; nullopt when it is empty or holds
// another character. Values beyond decimalCap are given as decimalCap, which is out of every
// 32-bit range.
inline constexpr std::int64_t decimalCap = std::int64_t { 1 } << 40;
std::optional<std::int64_t> readDecimalDigits(std::string_view digits);

// Columns on a terminal: the letters of Russian words take two bytes in UTF-8.
std::size_t displayWidth(std::string_view text);

// The language of a help text: the programs' own Russian, or English for the English manual
// pages, the ones a terminal without Cyrillic can show.
enum class Language { Russian, English };

// One option as a help and a manual page list it, in one language.
struct OptionHelp {
    std::string synopsis; // "-o, --output ФАЙЛ"
    // What it does or sets; a line break marks where the help breaks the line.
    std::string meaning;
};

// Appends one option's lines of a --help: two blanks and the synopsis ("-o, --output ФАЙЛ"), then
// each line of the meaning (a line break in it starts the next) from column on, or one blank after
// a synopsis that reaches it.
void appendOptionHelp(
    std::string& out, std::string_view synopsis, std::string_view meaning, std::size_t column);

} // namespace text
