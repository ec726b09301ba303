/*
 * Converts a colour to its hex text and back, using the digit helpers from text; the stream
 * operator goes through toHex, so both give the same form.
 */
#include "plot/color.h"

#include "text/text.h"

#include <ostream>

namespace plot {

std::string toHex(Rgb color)
{
    std::string hex = "#";
    for (std::uint8_t channel : { color.red, color.green, color.blue })
        text::appendHex(hex, channel, 2);
    return hex;
}

std::optional<Rgb> parseHex(std::string_view text)
{
    // The exact length is settled before the loop, whose highest index is 6, so no read can leave
    // the view.
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint8_t channels[3];
    for (int k = 0; k < 3; ++k) {
        const int high = text::hexDigitValue(text[1 + 2 * k]);
        const int low = text::hexDigitValue(text[2 + 2 * k]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[k] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb { channels[0], channels[1], channels[2] };
}

std::ostream& operator<<(std::ostream& out, Rgb color)
{
    return out << toHex(color);
}

} // namespace plot
