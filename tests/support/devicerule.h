// The raster canvas's device rule read from its words, in exact fractions, for the tests and the
// fuzz target to compare the canvas with: at ratio k = num / den logical coordinate x owns the
// device coordinates floor(k x) .. floor(k (x + 1)) - 1; a slanted line runs between the middle
// pixels of its ends' blocks with a pen of k times its width, rounded to the nearest whole number
// (half-way up, at least 1). Shares no arithmetic with plot::PixelRatio.
#pragma once

#include "support/linerule.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace devicerule {

struct Ratio {
    std::int64_t num;
    std::int64_t den;
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

// For test frameworks, which find it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& out, const Ratio& r)
{
    return out << r.num << "/" << r.den;
}

inline std::int64_t blockStart(Ratio r, std::int64_t x)
{
    return static_cast<std::int64_t>(linerule::floorDiv(linerule::Wide { r.num } * x, r.den));
}

inline std::int64_t blockMiddle(Ratio r, std::int64_t x)
{
    return blockStart(r, x) + (blockStart(r, x + 1) - blockStart(r, x)) / 2;
}

inline std::int64_t penWidth(Ratio r, std::int64_t width)
{
    const linerule::Wide logical = std::max<std::int64_t>(width, 1);
    return std::max<std::int64_t>(
        static_cast<std::int64_t>(linerule::floorDiv(2 * r.num * logical + r.den, 2 * r.den)), 1);
}

} // namespace devicerule
