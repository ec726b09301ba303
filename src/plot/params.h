// The parameter set of one picture: seven inputs, five colours and the vertical unit, with the
// ranges and start-up values of the inputs and the rule by which a spin box reads its text.
#pragma once

#include "plot/color.h"

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace plot {

// Range and start-up value of one numeric input box.
struct SpinRange {
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t initial;
};

namespace ranges {
inline constexpr SpinRange NumP1 { 1, 20, 4 };
inline constexpr SpinRange Amplitud1 { 1, 30, 30 };
inline constexpr SpinRange NumP2 { 0, 20, 8 };
inline constexpr SpinRange Amplitud2 { 1, 30, 8 };
inline constexpr SpinRange period1 { 1, 50, 13 };
inline constexpr SpinRange Detail1 { 1, 100, 5 };
} // namespace ranges

// Index of the selected phase entry ("0", "90", "180", "270"); -1 when none is selected.
inline constexpr std::int32_t noPhaseEntry = -1;
inline constexpr std::int32_t initialPhaseEntry = 1;

// What one paint draws. The numbers are what the boxes read at that moment, so they can lie
// anywhere in the 32-bit range while the user is typing.
struct PlotParams {
    std::int32_t NumP1 = ranges::NumP1.initial; // periods of the upper curve
    std::int32_t Amplitud1 = ranges::Amplitud1.initial; // its amplitude in pixels
    std::int32_t NumP2 = ranges::NumP2.initial; // periods of the middle curve over the same span
    std::int32_t Amplitud2 = ranges::Amplitud2.initial;
    std::int32_t Phase1 = initialPhaseEntry; // start phase entry of the middle curve, or -1
    std::int32_t period1 = ranges::period1.initial; // pixels per radian
    std::int32_t Detail1 = ranges::Detail1.initial; // samples per radian
    // The vertical unit: the largest amplitude the first box allows, never its value.
    std::int32_t unit = ranges::Amplitud1.maxValue;

    Rgb Color1 = clBlack; // background
    Rgb Color2 = clGray; // axes, baselines, period markers
    Rgb Color3 = clLime; // upper curve
    Rgb Color4 = clBlue; // middle curve
    Rgb Color5 = clRed; // lower curve, the sum

    friend bool operator==(const PlotParams&, const PlotParams&) = default;
};

// Every field by its name, "{NumP1 4, Amplitud1 30, ..., Color5 #FF0000}", so that a failing
// check shows both sets it compared.
std::ostream& operator<<(std::ostream& out, const PlotParams& params);

// How a spin box reads its text: optional leading blanks, an optional "+" or "-", then either
// decimal digits within the 32-bit range or a hexadecimal form ("$", "x", "X", "0x" or "0X"
// followed by at most eight significant hex digits, taken as a 32-bit pattern), and nothing
// after. Any other text reads as minValue. The result is never brought into the box's range.
std::int32_t readSpinText(std::string_view text, std::int32_t minValue);

// Brings a value into [minValue, maxValue] as setting a box does: below minValue it becomes
// minValue, else above maxValue it becomes maxValue (so minValue wins when the two cross).
std::int32_t clampToRange(std::int64_t value, std::int32_t minValue, std::int32_t maxValue);
inline std::int32_t clampToRange(std::int64_t value, const SpinRange& range)
{
    return clampToRange(value, range.minValue, range.maxValue);
}

} // namespace plot
