// The raster canvas's line rule applied straight from its definition, for the tests and the fuzz
// target to compare the canvas with: at each main coordinate between the ends (except the
// destination's) the owned pixel has the minor coordinate nearest to the ideal line, half-way
// going to the smaller one, and the pen paints -(w / 2) .. (w - 1) / 2 across it. Exact rational
// arithmetic, no stepping; main coordinates outside the image are simply skipped, which is what
// drawing on an unbounded buffer and looking at the image's window of it gives.
#pragma once

#include "plot/wide.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace linerule {

using plot::Wide;

inline Wide floorDiv(Wide numerator, Wide denominator)
{
    const Wide quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                  : quotient;
}

// Calls paint(x, y) for every pixel of the width x height image that a line from (fromX, fromY)
// to (toX, toY) drawn with pen width penWidth paints.
// The ends may be device points beyond the 32-bit range (up to 2^40 away).
template <class Paint>
void paintLine(std::int64_t fromX, std::int64_t fromY, std::int64_t toX, std::int64_t toY,
    std::int64_t penWidth, std::int64_t width, std::int64_t height, Paint paint)
{
    if (fromX == toX && fromY == toY)
        return;
    const std::int64_t dx = toX - fromX;
    const std::int64_t dy = toY - fromY;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t fromMain = xMajor ? fromX : fromY;
    const std::int64_t fromMinor = xMajor ? fromY : fromX;
    const std::int64_t toMain = xMajor ? toX : toY;
    const std::int64_t toMinor = xMajor ? toY : toX;
    const std::int64_t mainSize = xMajor ? width : height;
    const std::int64_t minorSize = xMajor ? height : width;
    const std::int64_t thickness = std::max<std::int64_t>(penWidth, 1);
    const std::int64_t lo = std::max<std::int64_t>(std::min(fromMain, toMain), 0);
    const std::int64_t hi = std::min<std::int64_t>(std::max(fromMain, toMain), mainSize - 1);
    for (std::int64_t m = lo; m <= hi; ++m) {
        if (m == toMain)
            continue;
        // ideal minor = fromMinor + rise * (m - fromMain) / run
        Wide numerator = Wide { toMinor - fromMinor } * (m - fromMain);
        Wide run = toMain - fromMain;
        if (run < 0) {
            numerator = -numerator;
            run = -run;
        }
        // nearest with half-way going down: ceil(q - 1/2) = floor((2 numerator + run - 1) / 2 run)
        const Wide owned = fromMinor + floorDiv(2 * numerator + run - 1, 2 * run);
        // Only the part of the cross-section inside the image, so that huge widths stay cheap.
        const Wide first = std::max<Wide>(owned - thickness / 2, 0);
        const Wide last = std::min<Wide>(owned + (thickness - 1) / 2, minorSize - 1);
        for (Wide minor = first; minor <= last; ++minor) {
            const auto across = static_cast<std::int64_t>(minor);
            if (xMajor)
                paint(m, across);
            else
                paint(across, m);
        }
    }
}

} // namespace linerule
