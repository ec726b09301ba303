// The picture of one parameter set: background, axes, baselines, period markers and the three
// curves, issued as canvas operations in the order the plot is drawn.
#pragma once

#include "plot/canvas.h"
#include "plot/params.h"

#include <cstdint>

namespace plot {

// Most curve samples one paint computes. While the user types, a box can hold any 32-bit number,
// and the curves would then ask for up to some 2.9e19 samples. A parameter set within the boxes'
// ranges needs at most 12,567, and up to this budget every sample is drawn one by one, exactly as
// the formulas give it. Beyond it, samples whose segments lie wholly past the plot area's far edge
// are left out (they would paint nothing), and if still more than the budget remain, this many are
// taken evenly spread over them, first and last included, so that a paint costs about as much as
// the largest in-range one.
inline constexpr std::int64_t sampleBudget = 16384;

// The x of the vertical axis, and how far the horizontal one lies above the bottom edge.
inline constexpr std::int32_t axisInset = 20;

// Draws the whole picture on a plot area of width x height pixels. Any 32-bit values are
// accepted, with no overflow: products and sums that can leave 32 bits are computed wide and
// coordinates beyond the 32-bit range saturate. The work is bounded by budget samples (the
// program's sampleBudget; a test that draws many pictures may ask for fewer, at least 2) and,
// for a period count beyond its box's range, by the period markers up to the first one past the
// plot area's edge on the side they run to: right of the vertical axis for a positive scale, left
// of it (x below 0) for a negative one. A marker step is at least 6 pixels, so that is at most
// max(width, 21) / 6 + 2 markers.
void render(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas,
    std::int64_t budget = sampleBudget);

} // namespace plot
