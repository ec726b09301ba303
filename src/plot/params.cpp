/*
 * Turns the text of a spin box into a number, limits numbers to a range and prints a parameter
 * set. readSpinText strips blanks and one sign, withoutHexPrefix settles the notation, and readHex
 * or readDecimal converts what is left. Both report unusable text as an empty optional, which
 * becomes minValue in a single place at the end.
 */
#include "plot/params.h"

#include "text/text.h"

#include <limits>
#include <optional>
#include <ostream>

namespace plot {

namespace {

std::string_view withoutHexPrefix(std::string_view rest, bool& isHex)
{
    isHex = true;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        return rest.substr(1);
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        return rest.substr(2);
    isHex = false;
    return rest;
}

std::optional<std::int32_t> readHex(std::string_view digits, bool negative)
{
    // A prefix alone, such as "$", would otherwise pass the loop untouched and read as 0.
    if (digits.empty())
        return std::nullopt;
    std::uint32_t pattern = 0;
    int significant = 0;
    for (char c : digits) {
        const int value = text::hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        // Leading zeros are not counted, so "$000000001" reads as 1; a ninth significant digit
        // would push the top bits out of pattern.
        if (significant > 0 || value != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
    }
    // Unsigned negation wraps instead of overflowing: "-$1" becomes 0xFFFFFFFF, which the cast
    // turns into -1, and "-$FFFFFFFF" becomes 1.
    if (negative)
        pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> readDecimal(std::string_view digits, bool negative)
{
    // The magnitude of the most negative number is one more than the largest positive one.
    const std::int64_t limit = negative ? std::int64_t { 1 } << 31 : (std::int64_t { 1 } << 31) - 1;
    const std::optional<std::int64_t> magnitude = text::readDecimalDigits(digits);
    if (!magnitude || *magnitude > limit)
        return std::nullopt;
    // The sign is applied in 64 bits, since 2147483648, allowed only when negative, has no
    // positive 32-bit form.
    return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
}

} // namespace

std::int32_t readSpinText(std::string_view text, std::int32_t minValue)
{
    std::string_view rest = text;
    while (rest.starts_with(' '))
        rest.remove_prefix(1);
    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    bool isHex = false;
    const std::string_view digits = withoutHexPrefix(rest, isHex);
    const std::optional<std::int32_t> value
        = isHex ? readHex(digits, negative) : readDecimal(digits, negative);
    return value.value_or(minValue);
}

std::int32_t clampToRange(std::int64_t value, std::int32_t minValue, std::int32_t maxValue)
{
    if (value < minValue)
        return minValue;
    if (value > maxValue)
        return maxValue;
    // Both bounds are 32-bit, so a value that passed the two tests is converted without loss.
    return static_cast<std::int32_t>(value);
}

std::ostream& operator<<(std::ostream& out, const PlotParams& p)
{
    return out << "{NumP1 " << p.NumP1 << ", Amplitud1 " << p.Amplitud1 << ", NumP2 " << p.NumP2
               << ", Amplitud2 " << p.Amplitud2 << ", Phase1 " << p.Phase1 << ", period1 "
               << p.period1 << ", Detail1 " << p.Detail1 << ", unit " << p.unit << ", Color1 "
               << p.Color1 << ", Color2 " << p.Color2 << ", Color3 " << p.Color3 << ", Color4 "
               << p.Color4 << ", Color5 " << p.Color5 << '}';
}

} // namespace plot
