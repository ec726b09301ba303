// The picture of one parameter set: background, axes, baselines, period markers and the three
// curves, issued as canvas operations in the order the plot is drawn.
#pragma once

#include "plot/canvas.h"
#include "plot/params.h"

#include <cstdint>

namespace plot {

// Most curve samples one paint computes. A parameter set within the boxes' ranges needs at most
// 12,567, and those are always drawn one by one. Beyond that, samples whose segments lie wholly
// past the plot area's edge are left out, and if still more than this remain, this many are taken
// evenly spread over them, so that a paint costs about as much as the largest in-range one.
inline constexpr std::int64_t sampleBudget = 16384;

// Draws the whole picture on a plot area of width x height pixels. Any 32-bit values are
// accepted; the work done is bounded by sampleBudget samples plus the visible period markers.
void render(const PlotParams& params, std::int32_t width, std::int32_t height, Canvas& canvas);

} // namespace plot
