// zelks-sweep: renders a fixed list of parameter sets and prints one line per set, its name, the
// set itself, how many operations the renderer issued and a 64-bit hash of them, so that a build
// for another machine (arm64 under qemu, WebAssembly under node) can be compared with the native
// build's lines set by set (tests/sweep/compare.sh). The list is a grid over every sign and zero of
// the period counts, amplitudes 0 and ±30, every phase entry, scales, details and widths at their
// ends and between, then random sets drawn from a fixed seed by a generator of its own, so that the
// list is the same whatever the standard library.
//
//   zelks-sweep                  every set, one line each
//   zelks-sweep NAME             that set's operations, one a line as zelks-render --ops writes
//   zelks-sweep --picture NAME   the hash of that set's picture, its pixels as the raster canvas
//                                paints them
//
// Standard library and the plot library only.
#include "plot/params.h"
#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Set {
    std::string name;
    plot::PlotParams params;
    std::int32_t width;
    std::int32_t height;
};

// FNV-1a, 64 bits; a number is taken as its four bytes, lowest first, so that the hash is the same
// on every machine.
class Fnv {
public:
    std::uint64_t value() const { return m_hash; }

    void add(std::uint8_t byte)
    {
        m_hash ^= byte;
        m_hash *= 0x100000001b3u;
    }
    void add(std::uint32_t bits)
    {
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<std::uint8_t>(bits >> shift));
    }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325u;
};

// Each operation's kind and its fields, hashed as they come.
class HashingCanvas final : public plot::Canvas {
public:
    std::uint64_t hash() const { return m_hash.value(); }
    std::uint64_t count() const { return m_count; }

    void setBrushColor(plot::Rgb color) override { take(1, { packed(color) }); }
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override
    {
        take(2, { left, top, right, bottom });
    }
    void setPenColor(plot::Rgb color) override { take(3, { packed(color) }); }
    void setPenWidth(std::int32_t width) override { take(4, { width }); }
    void moveTo(std::int32_t x, std::int32_t y) override { take(5, { x, y }); }
    void lineTo(std::int32_t x, std::int32_t y) override { take(6, { x, y }); }

private:
    static std::int32_t packed(plot::Rgb color)
    {
        return static_cast<std::int32_t>((std::uint32_t { color.red } << 16)
            | (std::uint32_t { color.green } << 8) | color.blue);
    }

    void take(std::uint8_t kind, std::initializer_list<std::int32_t> fields)
    {
        ++m_count;
        m_hash.add(kind);
        for (const std::int32_t field : fields)
            m_hash.add(static_cast<std::uint32_t>(field));
    }

    Fnv m_hash;
    std::uint64_t m_count = 0;
};

// SplitMix64: a fixed sequence from a fixed seed, the same under every standard library (whose
// distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included (high - low below 2^32).
    std::int32_t between(std::int64_t low, std::int64_t high)
    {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return static_cast<std::int32_t>(low + static_cast<std::int64_t>(next() % span));
    }

    // Mostly a value near the box's range, sometimes any 32-bit value, sometimes one of the
    // 32-bit range's ends.
    std::int32_t value(std::int32_t low, std::int32_t high)
    {
        const std::uint64_t kind = next() % 16;
        if (kind == 0)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(next()));
        if (kind == 1)
            return next() % 2 ? INT32_MAX : INT32_MIN;
        return between(low, high);
    }

    plot::Rgb color()
    {
        const std::uint64_t bits = next();
        return plot::Rgb { static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16) };
    }

private:
    std::uint64_t m_state;
};

std::string describe(const Set& set)
{
    const plot::PlotParams& p = set.params;
    std::string text = set.name;
    for (const auto& [name, value] :
        { std::pair { "NumP1", p.NumP1 }, { "Amplitud1", p.Amplitud1 }, { "NumP2", p.NumP2 },
            { "Amplitud2", p.Amplitud2 }, { "Phase1", p.Phase1 }, { "period1", p.period1 },
            { "Detail1", p.Detail1 }, { "width", set.width }, { "height", set.height } })
        text += std::string(" ") + name + '=' + std::to_string(value);
    if (!(p.Color1 == plot::clBlack && p.Color2 == plot::clGray && p.Color3 == plot::clLime
            && p.Color4 == plot::clBlue && p.Color5 == plot::clRed))
        for (const plot::Rgb color : { p.Color1, p.Color2, p.Color3, p.Color4, p.Color5 })
            text += ' ' + plot::toHex(color);
    return text;
}

std::string numbered(char prefix, std::size_t index)
{
    char text[16];
    std::snprintf(text, sizeof text, "%c%05zu", prefix, index);
    return text;
}

// Every combination of the counts' signs and zero, the amplitudes 0 and ±30 and the phase entries
// (none selected too), at each scale; the details, widths and heights taken in turn, their cycles
// of coprime lengths so that each meets every other.
std::vector<Set> grid()
{
    const std::int32_t counts1[] = { -5, 0, 1, 4, 20 };
    const std::int32_t counts2[] = { -8, 0, 8, 20 };
    const std::int32_t amplitudes[] = { -30, 0, 30 };
    const std::int32_t phases[] = { plot::noPhaseEntry, 0, 1, 2, 3 };
    const std::int32_t scales[] = { 1, 13, 50 };
    const std::int32_t details[] = { 1, 5, 100, 37, 2 };
    const std::int32_t widths[] = { 21, 361, 1283, 4000, 1, 490, 77 };
    const std::int32_t heights[] = { 361, 100, 700 };
    std::vector<Set> sets;
    for (const std::int32_t numP1 : counts1)
        for (const std::int32_t numP2 : counts2)
            for (const std::int32_t amplitude1 : amplitudes)
                for (const std::int32_t amplitude2 : amplitudes)
                    for (const std::int32_t phase : phases)
                        for (const std::int32_t scale : scales) {
                            const std::size_t n = sets.size();
                            Set set { numbered('g', n), {}, widths[n % std::size(widths)],
                                heights[n % std::size(heights)] };
                            set.params.NumP1 = numP1;
                            set.params.NumP2 = numP2;
                            set.params.Amplitud1 = amplitude1;
                            set.params.Amplitud2 = amplitude2;
                            set.params.Phase1 = phase;
                            set.params.period1 = scale;
                            set.params.Detail1 = details[n % std::size(details)];
                            sets.push_back(set);
                        }
    return sets;
}

// Random sets from a fixed seed: mostly near the boxes' ranges, a sixteenth anywhere in 32 bits
// and another at the range's ends; one in four with colours of its own.
std::vector<Set> randomSets(std::size_t count)
{
    Random random(0x5a656c6b73u);
    std::vector<Set> sets;
    for (std::size_t n = 0; n < count; ++n) {
        Set set { numbered('r', n), {}, random.between(1, 2000), random.between(1, 800) };
        plot::PlotParams& p = set.params;
        p.NumP1 = random.value(-25, 25);
        p.Amplitud1 = random.value(-40, 40);
        p.NumP2 = random.value(-25, 25);
        p.Amplitud2 = random.value(-40, 40);
        p.Phase1 = random.between(-2, 4);
        p.period1 = random.value(-60, 60);
        p.Detail1 = random.value(-110, 110);
        if (random.next() % 4 == 0) {
            p.Color1 = random.color();
            p.Color2 = random.color();
            p.Color3 = random.color();
            p.Color4 = random.color();
            p.Color5 = random.color();
        }
        sets.push_back(set);
    }
    return sets;
}

const Set* named(const std::vector<Set>& sets, const std::string& name)
{
    for (const Set& set : sets)
        if (set.name == name)
            return &set;
    std::cerr << "zelks-sweep: no set named " << name << '\n';
    return nullptr;
}

std::uint64_t pictureHash(const Set& set)
{
    std::vector<std::uint32_t> pixels(
        static_cast<std::size_t>(set.width) * static_cast<std::size_t>(set.height));
    plot::RasterCanvas canvas(
        plot::PixelBuffer { pixels.data(), set.width, set.height, set.width });
    plot::render(set.params, set.width, set.height, canvas);
    Fnv hash;
    for (const std::uint32_t pixel : pixels)
        hash.add(pixel);
    return hash.value();
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Set> sets = grid();
    for (Set& set : randomSets(2500))
        sets.push_back(std::move(set));
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1) {
        const Set* set = named(sets, arguments[0]);
        if (!set)
            return 2;
        plot::TextCanvas canvas(std::cout);
        plot::render(set->params, set->width, set->height, canvas);
        return std::cout.flush() ? 0 : 1;
    }
    if (arguments.size() == 2 && arguments[0] == "--picture") {
        const Set* set = named(sets, arguments[1]);
        if (!set)
            return 2;
        std::cout << set->name << " picture=" << hex(pictureHash(*set)) << '\n';
        return std::cout.flush() ? 0 : 1;
    }
    if (!arguments.empty()) {
        std::cerr << "usage: zelks-sweep [NAME | --picture NAME]\n";
        return 2;
    }
    for (const Set& set : sets) {
        HashingCanvas canvas;
        plot::render(set.params, set.width, set.height, canvas);
        std::cout << describe(set) << " ops=" << canvas.count() << " hash=" << hex(canvas.hash())
                  << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
