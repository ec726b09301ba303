#include "plot/color.h"

#include "plot/hexdigit.h"

namespace plot {

std::string toHex(Rgb color)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t channel : { color.red, color.green, color.blue }) {
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

std::optional<Rgb> parseHex(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint8_t channels[3];
    for (int k = 0; k < 3; ++k) {
        const int high = hexDigitValue(text[1 + 2 * k]);
        const int low = hexDigitValue(text[2 + 2 * k]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb { channels[0], channels[1], channels[2] };
}

} // namespace plot
