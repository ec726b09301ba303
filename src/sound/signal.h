// The curves as sound. With F the pitch: the upper curve is a sine of F Hz and amplitude
// Amplitud1; the middle one a sine of F * NumP2 / NumP1 Hz, the ratio of periods the picture
// shows, with amplitude Amplitud2 and the start phase of the phase box (entry * 90 degrees, -90
// for none); the sum adds the two sample by sample, as the lower curve adds them. A negative
// count is the mirrored sine; a middle curve of no periods is a constant offset, which is no
// sound, and is left out.
//
// One scale for the command, so that its three sounds can be compared: |Amplitud1| +
// |Amplitud2|, the most the sum can reach, is 0.9 of full scale (both zero: silence), and 10 ms
// fade in and out so that the edges do not click.
#pragma once

#include "plot/params.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>

namespace sound {

enum class Curve { Upper, Middle, Sum };

struct SoundSettings {
    Curve curve = Curve::Sum;
    double pitch = 220; // Hz, of the upper curve
    double seconds = 3;
    std::int32_t rate = 48000; // samples a second

    friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

std::ostream& operator<<(std::ostream& out, Curve curve);
std::ostream& operator<<(std::ostream& out, const SoundSettings& settings);

// The frequencies of the two curves in Hz; the middle one negative for a negative count, 0 for
// none. Both need NumP1 > 0.
double upperFrequency(const SoundSettings& settings);
double middleFrequency(const plot::PlotParams& params, const SoundSettings& settings);

// One sine, amplitude * sin(2 pi * cycles * n + phase) at sample n.
class Sine {
public:
    Sine(double amplitude, long double cyclesPerSample, long double phase);

    // Adds the samples first, first + 1, ... to block.
    void addTo(std::span<double> block, std::int64_t first) const;

private:
    double m_amplitude;
    long double m_cyclesPerSample;
    long double m_phase;
    double m_stepCos;
    double m_stepSin;
};

// The 16-bit samples of one sound, computed block by block on request, so that a sound of any
// length takes the same memory.
class Signal {
public:
    Signal(const plot::PlotParams& params, const SoundSettings& settings);

    std::int64_t sampleCount() const { return m_sampleCount; }
    std::int32_t rate() const { return m_rate; }

    // Writes the samples first, first + 1, ... into block, as many as fit and there are; returns
    // how many.
    std::size_t fill(std::span<std::int16_t> block, std::int64_t first) const;

private:
    double gainAt(std::int64_t sample) const;

    std::int64_t m_sampleCount;
    std::int32_t m_rate;
    std::int64_t m_fadeSamples;
    double m_scale; // full-scale units per unit of amplitude
    bool m_hasUpper;
    bool m_hasMiddle;
    Sine m_upper;
    Sine m_middle;
};

} // namespace sound
