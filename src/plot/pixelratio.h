// A device pixel ratio k: how many device pixels a screen (or a picture file) has along each
// logical pixel. On an ordinary screen k is 1; a high-density screen or a desktop scale gives 1.25,
// 1.5, 2 and so on. The plot is still computed in logical pixels; this maps them to device pixels.
//
// Logical coordinate x owns the device coordinates floor(k * x) .. floor(k * (x + 1)) - 1, its
// block, so that the blocks of consecutive coordinates tile the device axis without gaps or
// overlaps. At k = 2 every block is two device pixels wide; at k = 1.5 they alternate 1, 2, 1, 2.
// floor(k * x) is computed exactly, from the binary value of k, for any 32-bit x or sum of two.
#pragma once

#include <cstdint>

namespace plot {

class PixelRatio {
public:
    static constexpr double lowest = 1.0;
    static constexpr double highest = 4.0;

    // k brought into lowest .. highest; anything that is not a number counts as 1.
    explicit PixelRatio(double ratio = 1.0);

    double value() const { return m_value; }
    bool isOne() const { return m_value == 1.0; }

    // floor(k * x), the first device coordinate of x's block. |x| must stay below 2^40.
    std::int64_t blockStart(std::int64_t x) const;
    // The middle of x's block: blockStart(x) + (block size) / 2, so that a pen as wide as the
    // block drawn through it covers exactly the block.
    std::int64_t blockMiddle(std::int64_t x) const
    {
        const std::int64_t start = blockStart(x);
        return start + (blockStart(x + 1) - start) / 2;
    }
    // The device width of a pen of logical width w: k * max(w, 1) rounded to the nearest whole
    // number, half-way rounding up.
    std::int64_t penWidth(std::int32_t width) const;
    // floor(k * n): how many device pixels the blocks of n logical pixels from 0 take.
    std::int32_t deviceSize(std::int32_t logical) const
    {
        return static_cast<std::int32_t>(blockStart(logical));
    }

private:
    double m_value;
    std::int64_t m_scaled; // k * 2^fractionBits, a whole number for every k from 1 to 4
};

} // namespace plot
