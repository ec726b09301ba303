// What the picture of a parameter set shows, in words, for a screen reader: the three curves with
// their periods, amplitudes and the middle curve's start phase.
#pragma once

#include "plot/params.h"

#include <cstdint>
#include <string>

namespace plot {

// "периодов", "период" or "периода": the form of the word that goes with count, by the Russian
// rule for numbers (the last two digits decide; the sign does not).
std::string periodsWord(std::int64_t count);

// The start phase of a phase entry in whole degrees, as the entries are labelled: 0, 90, 180 and
// 270 for the entries, -90 for no entry (the curve then starts a quarter period back).
std::int64_t phaseDegrees(std::int32_t entry);

// One plain Russian text: the upper curve's periods and amplitude, the middle curve's periods,
// amplitude and start phase, and the lower curve as their sum. The numbers are those the picture
// is drawn with, typed values outside the boxes' ranges included.
std::string describe(const PlotParams& params);

} // namespace plot
