// An RGB colour as the plot uses it, the five stock colours of the start-up picture, and the
// "#RRGGBB" text form used on the command line and in operation listings.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace plot {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb clBlack { 0, 0, 0 };
inline constexpr Rgb clGray { 128, 128, 128 };
inline constexpr Rgb clLime { 0, 255, 0 };
inline constexpr Rgb clBlue { 0, 0, 255 };
inline constexpr Rgb clRed { 255, 0, 0 };

// "#RRGGBB" with upper-case hex digits.
std::string toHex(Rgb color);

// Accepts exactly "#" followed by six hex digits (either case); anything else is nullopt.
std::optional<Rgb> parseHex(std::string_view text);

// Writes toHex(color), so that a failing check shows the colours it compared.
std::ostream& operator<<(std::ostream& out, Rgb color);

} // namespace plot
