// What a message of zelks-render must be, whatever the input: one line a terminal shows as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace fuzzcheck {

// Well-formed UTF-8 with no C0, DEL or C1 control and no line or paragraph separator.
inline bool oneCleanLine(std::string_view text)
{
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7F)
                return false;
            ++k;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || k + length > text.size())
            return false;
        char32_t value = lead & (0x7F >> length);
        for (std::size_t j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[k + j]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)
            || value <= 0x9F || value == 0x2028 || value == 0x2029)
            return false;
        k += length;
    }
    return true;
}

} // namespace fuzzcheck
