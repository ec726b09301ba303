/*
 * Computes the two curves as sampled sines and mixes them into 16-bit sound. A Signal fixes
 * length, fade, scale and the choice of curves when it is built; fill then clears a buffer of
 * doubles, lets the chosen Sine objects add into it, applies the gain and rounds. Phases and gains
 * come from the absolute sample number and nothing is carried between calls, so blocks may be
 * requested in any order and still join without a jump.
 */
#include "sound/signal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>

namespace sound {

namespace {

constexpr long double twoPi = 2 * std::numbers::pi_v<long double>;
constexpr double fullScale = 32767;
constexpr double loudest = 0.9; // of full scale, for |Amplitud1| + |Amplitud2|
constexpr double fadeSeconds = 0.01;

// The start phase of the middle curve: entry * 90 degrees, exactly, so that equal curves in
// opposite phase cancel to the last bit; "none" (-1) is -90 degrees.
long double middlePhase(std::int32_t phaseEntry)
{
    return phaseEntry * (std::numbers::pi_v<long double> / 2);
}

// Kept in long double because addTo multiplies it by the sample number, which magnifies its
// rounding error late in a long sound.
long double cyclesPerSample(double frequency, std::int32_t rate)
{
    return static_cast<long double>(frequency) / rate;
}

} // namespace

std::ostream& operator<<(std::ostream& out, Curve curve)
{
    switch (curve) {
    case Curve::Upper:
        return out << "upper";
    case Curve::Middle:
        return out << "middle";
    case Curve::Sum:
        return out << "sum";
    }
    return out << "curve " << static_cast<int>(curve);
}

std::ostream& operator<<(std::ostream& out, const SoundSettings& settings)
{
    return out << "{curve " << settings.curve << ", pitch " << settings.pitch << ", seconds "
               << settings.seconds << ", rate " << settings.rate << "}";
}

double upperFrequency(const SoundSettings& settings)
{
    return settings.pitch;
}

double middleFrequency(const plot::PlotParams& params, const SoundSettings& settings)
{
    // Evaluated from the left in double, so no whole-number division occurs: pitch 220 with NumP2
    // = 3 and NumP1 = 2 gives 330.
    return settings.pitch * params.NumP2 / params.NumP1;
}

Sine::Sine(double amplitude, long double cyclesPerSample, long double phase)
    : m_amplitude(amplitude)
    , m_cyclesPerSample(cyclesPerSample)
    , m_phase(phase)
    , m_stepCos(static_cast<double>(std::cos(twoPi * cyclesPerSample)))
    , m_stepSin(static_cast<double>(std::sin(twoPi * cyclesPerSample)))
{
}

// Adds to what block holds, so the caller must clear it before the first sine.
void Sine::addTo(std::span<double> block, std::int64_t first) const
{
    // The phase of the first sample exactly, from its whole number of cycles taken away; the rest
    // by turning phasors, which stays within rounding over a block. Eight phasors, each for every
    // eighth sample, turn at once, instead of one waiting for the last turn of the other.
    constexpr std::size_t lanes = 8;
    const long double cycles = m_cyclesPerSample * first;
    // floor leaves a fraction from 0 up to 1 for negative frequencies too: 4.69 cycles leave 0.69,
    // -4.69 leave 0.31, the same angle.
    const long double start = twoPi * (cycles - std::floor(cycles)) + m_phase;
    std::array<double, lanes> s;
    std::array<double, lanes> c;
    s[0] = static_cast<double>(std::sin(start));
    c[0] = static_cast<double>(std::cos(start));
    for (std::size_t lane = 1; lane < lanes; ++lane) {
        // Angle addition: each lane starts one sample's turn after the lane before it.
        s[lane] = s[lane - 1] * m_stepCos + c[lane - 1] * m_stepSin;
        c[lane] = c[lane - 1] * m_stepCos - s[lane - 1] * m_stepSin;
    }
    const double turnCos = static_cast<double>(std::cos(twoPi * m_cyclesPerSample * lanes));
    const double turnSin = static_cast<double>(std::sin(twoPi * m_cyclesPerSample * lanes));
    std::size_t at = 0;
    for (; at + lanes <= block.size(); at += lanes)
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            block[at + lane] += m_amplitude * s[lane];
            // Held back in next because the cosine line below still needs the old sine.
            const double next = s[lane] * turnCos + c[lane] * turnSin;
            c[lane] = c[lane] * turnCos - s[lane] * turnSin;
            s[lane] = next;
        }
    // The phasors already stand at sample at, so the fewer than eight samples left need no further
    // turn: of 1003, the last three read lanes 0 to 2.
    for (std::size_t lane = 0; at < block.size(); ++at, ++lane)
        block[at] += m_amplitude * s[lane];
}

// The fade is capped at half the sound, so that the two fades never overlap: at 48000 samples a
// second it is 480 samples, but 240 for a sound of 480.
Signal::Signal(const plot::PlotParams& params, const SoundSettings& settings)
    : m_sampleCount(std::llround(settings.seconds * settings.rate))
    , m_rate(settings.rate)
    , m_fadeSamples(std::min<std::int64_t>(std::llround(fadeSeconds * settings.rate),
          std::llround(settings.seconds * settings.rate) / 2))
    , m_scale(0)
    , m_hasUpper(settings.curve != Curve::Middle)
    , m_hasMiddle(settings.curve != Curve::Upper && params.NumP2 != 0)
    , m_upper(params.Amplitud1, cyclesPerSample(upperFrequency(settings), settings.rate), 0)
    , m_middle(params.Amplitud2, cyclesPerSample(middleFrequency(params, settings), settings.rate),
          middlePhase(params.Phase1))
{
    // Both amplitudes count even when one curve is chosen: with 3 and 1 the scale is 29490.3 / 4,
    // and the upper curve alone peaks near 22118.
    const double reach = std::abs(static_cast<double>(params.Amplitud1))
        + std::abs(static_cast<double>(params.Amplitud2));
    if (reach > 0)
        m_scale = loudest * fullScale / reach;
}

double Signal::gainAt(std::int64_t sample) const
{
    const std::int64_t fromEdge = std::min(sample, m_sampleCount - 1 - sample);
    // With no fade samples this returns for every sample of the sound, which keeps the division
    // below from dividing by zero.
    if (fromEdge >= m_fadeSamples)
        return m_scale;
    // A raised cosine from 0 at the edge to 1 where the fade ends.
    const double rise = static_cast<double>(fromEdge) / static_cast<double>(m_fadeSamples);
    return m_scale * 0.5 * (1 - std::cos(std::numbers::pi * rise));
}

std::size_t Signal::fill(std::span<std::int16_t> block, std::int64_t first) const
{
    constexpr std::size_t chunk = 1024;
    std::array<double, chunk> sum;
    // Clamped while still signed: a first past the end gives 0, not a huge unsigned count.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(
        m_sampleCount - first, 0, static_cast<std::int64_t>(block.size())));
    for (std::size_t done = 0; done < wanted; done += chunk) {
        const std::size_t count = std::min(chunk, wanted - done);
        const std::span<double> part(sum.data(), count);
        std::fill(part.begin(), part.end(), 0.0);
        const std::int64_t at = first + static_cast<std::int64_t>(done);
        if (m_hasUpper)
            m_upper.addTo(part, at);
        if (m_hasMiddle)
            m_middle.addTo(part, at);
        // True when any part of the chunk touches a fade; gainAt returns the plain scale for its
        // other samples. Of 144000 samples with a fade of 480, the chunk at 143360 reaches past
        // 143520 and is faded.
        const bool faded = at < m_fadeSamples
            || at + static_cast<std::int64_t>(count) > m_sampleCount - m_fadeSamples;
        if (faded)
            for (std::size_t k = 0; k < count; ++k)
                part[k] *= gainAt(at + static_cast<std::int64_t>(k));
        else
            for (double& sample : part)
                sample *= m_scale;
        // Rounded half away from zero; every sample is within 0.9 of full scale.
        for (std::size_t k = 0; k < count; ++k)
            block[done + k] = static_cast<std::int16_t>(part[k] + (part[k] < 0 ? -0.5 : 0.5));
    }
    return wanted;
}

} // namespace sound
