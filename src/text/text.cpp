/*
 * Makes text fit for a terminal: strings escaped onto one line, numbers read with a cap, help laid
 * out in two columns. shownArgument works from the front of its input, taking off one character
 * per pass; ASCII is decided byte by byte, anything higher goes through utf8Sequence, and
 * appendHex writes the escapes. appendOptionHelp pads by displayWidth, not by byte count, so
 * Cyrillic synopses line up. No state is kept between calls.
 */
#include "text/text.h"

#include <algorithm>

namespace text {

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, and its code point; 0 when
// the bytes there are not one (a stray continuation byte, an overlong or truncated form, a
// surrogate, a value beyond U+10FFFF).
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint)
{
    // Reads the first byte unchecked, so text must not be empty; shownArgument calls it only while
    // bytes remain.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
        value = (value << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90
    // 80 80 to 0x110000.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

void appendHex(std::string& out, unsigned value, int digits)
{
    // Highest digit first: for two digits the shifts are 4 and 0, so 0x1B gives "1", then "B".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += hexDigit(value >> shift);
}

std::string shownArgument(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte < 0x80) {
            switch (byte) {
            case '\\':
                shown += "\\\\";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    shown += "\\x";
                    appendHex(shown, byte, 2);
                } else {
                    shown += static_cast<char>(byte);
                }
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        if (length == 0) {
            shown += "\\x";
            appendHex(shown, byte, 2);
            // Only one byte is dropped, so a valid character right after a broken one survives: D0
            // 41 becomes \xD0A.
            text.remove_prefix(1);
        } else if ((codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028
            || codePoint == 0x2029) {
            // C1 controls and the Unicode line and paragraph separators.
            shown += "\\u";
            appendHex(shown, static_cast<unsigned>(codePoint), 4);
            text.remove_prefix(length);
        } else {
            shown += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return shown;
}

std::optional<std::int64_t> readDecimalDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at each step keeps the product far inside 64 bits however long the input is,
        // while the loop still goes on to reject a later non-digit.
        magnitude = std::min(magnitude * 10 + (c - '0'), decimalCap);
    }
    return magnitude;
}

std::size_t displayWidth(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void appendOptionHelp(
    std::string& out, std::string_view synopsis, std::string_view meaning, std::size_t column)
{
    std::string line = "  " + std::string(synopsis);
    for (;;) {
        const std::size_t end = meaning.find('\n');
        const std::size_t width = displayWidth(line);
        line.append(column > width ? column - width : 1, ' ');
        out += line;
        out += meaning.substr(0, end);
        out += '\n';
        if (end == std::string_view::npos)
            return;
        meaning.remove_prefix(end + 1);
        line.clear();
    }
}

} // namespace text
