// The spin box's reading rule on any bytes, against a second reading written independently: the
// text is checked as a whole and converted by std::from_chars. The first four bytes are the box's
// minimum, the rest the text.
#include "plot/params.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

bool decimal(char c)
{
    return c >= '0' && c <= '9';
}

bool hexadecimal(char c)
{
    return decimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::int32_t model(std::string_view text, std::int32_t minValue)
{
    // For empty or all-blank text the search gives npos, which substr would reject by throwing;
    // min turns it into the size. Only spaces are skipped, so a leading tab ends in minValue.
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    std::string_view rest = text.substr(start);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    // At most one prefix is removed, after the sign: "-$10" is -16, while "$x1" leaves "x1" and
    // fails the digit check.
    for (std::string_view prefix : { "0x", "0X", "$", "x", "X" }) {
        if (rest.starts_with(prefix)) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    // Needed before from_chars, which would stop at the first bad character and accept "12a" as
    // 12. A lone sign or prefix ends here too.
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), base == 10 ? decimal : hexadecimal))
        return minValue;
    if (base == 16) {
        // Leading zeros do not count, so "$000000001" is 1. Eight significant digits fill 32 bits,
        // so the conversion cannot overflow.
        const std::size_t significant = std::min(rest.find_first_not_of('0'), rest.size());
        if (rest.size() - significant > 8)
            return minValue;
        std::uint32_t pattern = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), pattern, 16);
        // Negation wraps modulo 2^32: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    if (error != std::errc {} || end != rest.data() + rest.size())
        return minValue;
    // The sign goes on before the range check, so "-2147483648" is accepted and "2147483648" gives
    // minValue.
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        return minValue;
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Returning -1 tells libFuzzer to keep this input out of the corpus.
    if (size < sizeof(std::int32_t))
        return -1;
    std::int32_t minValue = 0;
    std::memcpy(&minValue, data, sizeof minValue);
    const std::string_view text(
        reinterpret_cast<const char*>(data) + sizeof minValue, size - sizeof minValue);
    const std::int32_t read = plot::readSpinText(text, minValue);
    const std::int32_t expected = model(text, minValue);
    if (read != expected) {
        std::fprintf(stderr, "text \"%.*s\", minimum %d: read %d, expected %d\n",
            static_cast<int>(text.size()), text.data(), minValue, read, expected);
        std::abort();
    }
    return 0;
}
