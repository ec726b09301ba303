// The signal's samples against the sound's formula, computed here directly for every sample: the
// two sines on one scale, the raised-cosine fades, rounding to 16 bits. Each row also reads its
// samples in blocks of an odd size, so that where a block starts changes nothing, and reaches
// the end of a long sound, where the phase has run furthest from its start.
#include "sound/signal.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct SignalCase {
    std::string name;
    plot::PlotParams params;
    sound::SoundSettings settings;
    std::int64_t firstChecked = 0; // the samples checked, from here to the end
};

void PrintTo(const SignalCase& c, std::ostream* out)
{
    *out << c.name;
}

// What sample n must be, from the formula alone.
std::int16_t expectedSample(const SignalCase& c, std::int64_t n)
{
    const long double pi = std::numbers::pi_v<long double>;
    const plot::PlotParams& p = c.params;
    const sound::SoundSettings& s = c.settings;
    const std::int64_t count = std::llround(s.seconds * s.rate);
    const long double t = static_cast<long double>(n) / s.rate;
    long double sum = 0;
    if (s.curve != sound::Curve::Middle)
        sum += p.Amplitud1 * std::sin(2 * pi * std::fmod(s.pitch * t, 1.0L));
    if (s.curve != sound::Curve::Upper && p.NumP2 != 0) {
        const long double frequency = static_cast<long double>(s.pitch) * p.NumP2 / p.NumP1;
        sum += p.Amplitud2 * std::sin(2 * pi * std::fmod(frequency * t, 1.0L) + p.Phase1 * pi / 2);
    }
    const long double reach = std::fabs(static_cast<long double>(p.Amplitud1))
        + std::fabs(static_cast<long double>(p.Amplitud2));
    if (reach == 0)
        return 0;
    const std::int64_t fade = std::llround(0.01 * s.rate);
    const std::int64_t fromEdge = std::min(n, count - 1 - n);
    const long double gain
        = fromEdge >= fade ? 1 : (1 - std::cos(pi * fromEdge / static_cast<long double>(fade))) / 2;
    return static_cast<std::int16_t>(std::lround(0.9L * 32767 * gain * sum / reach));
}

class SignalSamples : public testing::TestWithParam<SignalCase> { };

TEST_P(SignalSamples, FollowTheFormulaInBlocksOfAnySize)
{
    const SignalCase& c = GetParam();
    const sound::Signal signal(c.params, c.settings);
    const std::int64_t count = std::llround(c.settings.seconds * c.settings.rate);
    ASSERT_EQ(signal.sampleCount(), count);
    ASSERT_EQ(signal.rate(), c.settings.rate);
    int worst = 0;
    std::int64_t worstAt = 0;
    for (const std::size_t blockSize : { std::size_t { 4096 }, std::size_t { 997 } }) {
        std::vector<std::int16_t> block(blockSize);
        for (std::int64_t first = c.firstChecked; first < count;) {
            const std::size_t got = signal.fill(block, first);
            ASSERT_EQ(got, std::min<std::int64_t>(count - first, blockSize)) << first;
            for (std::size_t k = 0; k < got; ++k) {
                const std::int64_t n = first + static_cast<std::int64_t>(k);
                const int off = std::abs(block[k] - expectedSample(c, n));
                if (off > worst)
                    worst = off, worstAt = n;
            }
            first += static_cast<std::int64_t>(got);
        }
    }
    // A sample may round the other way: within one step of 16 bits.
    EXPECT_LE(worst, 1) << "at sample " << worstAt;
    // Nothing is given past the end.
    std::vector<std::int16_t> beyond(8);
    EXPECT_EQ(signal.fill(beyond, count), 0u);
}

plot::PlotParams params(std::int32_t numP1, std::int32_t amplitude1, std::int32_t numP2,
    std::int32_t amplitude2, std::int32_t phase)
{
    plot::PlotParams p;
    p.NumP1 = numP1, p.Amplitud1 = amplitude1, p.NumP2 = numP2, p.Amplitud2 = amplitude2;
    p.Phase1 = phase;
    return p;
}

using sound::Curve;

INSTANTIATE_TEST_SUITE_P(Table, SignalSamples,
    testing::Values(SignalCase { "defaults_sum", plot::PlotParams {}, {} },
        SignalCase { "upper_alone", {}, { Curve::Upper, 220, 3, 48000 } },
        SignalCase { "middle_alone", {}, { Curve::Middle, 220, 3, 48000 } },
        SignalCase { "phase_none_and_a_fractional_pitch", params(4, 30, 7, 8, -1),
            { Curve::Sum, 261.63, 0.5, 44100 } },
        SignalCase {
            "mirrored_middle_curve", params(4, 30, -8, 8, 2), { Curve::Sum, 220, 1, 8000 } },
        SignalCase { "negative_amplitudes_phase_270", params(3, -5, 2, -20, 3),
            { Curve::Sum, 1000, 0.1, 96000 } },
        SignalCase { "middle_of_no_periods_is_left_out", params(4, 30, 0, 8, 1),
            { Curve::Sum, 220, 0.2, 48000 } },
        SignalCase {
            "silence_of_no_amplitude", params(4, 0, 8, 0, 1), { Curve::Sum, 220, 0.2, 48000 } },
        SignalCase { "largest_amplitudes", params(1, -2147483647 - 1, 3, 2147483647, 0),
            { Curve::Sum, 440, 0.2, 48000 } },
        SignalCase { "end_of_600_s_at_192_kHz_near_its_highest_pitch", params(4, 30, 7, 8, 1),
            { Curve::Sum, 13000, 600, 192000 }, 115200000 - 200000 }),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

} // namespace
