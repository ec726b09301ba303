// A pixel position in the plot tests' expectations, printed as (x, y) by a failing check.
#pragma once

#include <cstdint>
#include <ostream>

namespace testsupport {

struct Point {
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const Point&, const Point&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Point& p)
{
    return out << '(' << p.x << ", " << p.y << ')';
}

} // namespace testsupport
