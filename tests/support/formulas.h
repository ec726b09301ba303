// The renderer's drawing formulas written out plainly, in a floating-point type Real, for the
// renderer's tests and its fuzz target to compare the picture with: how many samples, where each
// period marker stands, the start phase and each curve's offset from its baseline at a sample.
// No care for values outside the boxes' ranges; the callers clamp where they allow those.
#pragma once

#include "plot/params.h"

#include <cmath>
#include <cstdint>

namespace testsupport::formulas {

template <class Real> constexpr Real twoPi = static_cast<Real>(6.283185307179586476925286766559L);

// The samples are those i with i < bound: NumP1 periods of Detail1 samples per radian.
template <class Real> Real sampleBound(const plot::PlotParams& p)
{
    return (static_cast<Real>(p.NumP1) * twoPi<Real>)*p.Detail1;
}

// Marker k's x before it is truncated to a whole pixel: period1 × 6.28 (the rounded 2π) × k.
template <class Real> Real markerOffset(const plot::PlotParams& p, std::int64_t k)
{
    return (static_cast<Real>(p.period1) * static_cast<Real>(6.28L)) * k;
}

// The middle curve's start phase: the phase entry times 1.57 (the rounded π/2).
template <class Real> Real startPhase(const plot::PlotParams& p)
{
    return p.Phase1 * static_cast<Real>(1.57L);
}

// Where the middle curve (and the sum) starts, off its baseline: Amplitud2 × sin(s).
template <class Real> Real middleStart(const plot::PlotParams& p, Real s)
{
    return p.Amplitud2 * std::sin(s);
}

// The upper curve's offset from its baseline at sample i.
template <class Real> Real upperOffset(const plot::PlotParams& p, Real i)
{
    return p.Amplitud1 * std::sin(i / p.Detail1);
}

// The middle curve's offset from its baseline at sample i, s being startPhase.
template <class Real> Real middleOffset(const plot::PlotParams& p, Real i, Real s)
{
    return p.Amplitud2 * std::sin(((static_cast<Real>(p.NumP2) * i) / p.Detail1) / p.NumP1 + s);
}

} // namespace testsupport::formulas
