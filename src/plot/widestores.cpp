#include "plot/widestores.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plot::widestores {

namespace {

#if defined(__SSE2__)
constexpr std::uintptr_t vectorBytes = sizeof(__m128i);

// Pixels before the first 16-byte boundary at or after p, at most count.
template <class Pixel> std::size_t headOf(const Pixel* p, std::size_t count)
{
    const auto misaligned = reinterpret_cast<std::uintptr_t>(p) % vectorBytes;
    const std::size_t head = misaligned == 0 ? 0 : (vectorBytes - misaligned) / sizeof(Pixel);
    return std::min(head, count);
}

template <class Pixel> void streamFill(Pixel* row, std::size_t count, Pixel value, __m128i wide)
{
    const std::size_t head = headOf(row, count);
    std::fill(row, row + head, value);
    row += head;
    count -= head;
    constexpr std::size_t perVector = vectorBytes / sizeof(Pixel);
    const std::size_t body = count / perVector * perVector;
    for (std::size_t i = 0; i < body; i += perVector)
        _mm_stream_si128(reinterpret_cast<__m128i*>(row + i), wide);
    std::fill(row + body, row + count, value);
}
#endif

} // namespace

void fill(std::uint32_t* row, std::size_t count, std::uint32_t value, bool streaming)
{
#if defined(__SSE2__)
    if (streaming) {
        streamFill(row, count, value, _mm_set1_epi32(static_cast<int>(value)));
        return;
    }
#else
    (void)streaming;
#endif
    std::fill(row, row + count, value);
}

void fill(std::uint8_t* row, std::size_t count, std::uint8_t value, bool streaming)
{
#if defined(__SSE2__)
    if (streaming) {
        streamFill(row, count, value, _mm_set1_epi8(static_cast<char>(value)));
        return;
    }
#else
    (void)streaming;
#endif
    std::memset(row, value, count);
}

void copy(std::uint32_t* target, const std::uint32_t* source, std::size_t count, bool streaming)
{
#if defined(__SSE2__)
    if (streaming) {
        const std::size_t head = headOf(target, count);
        std::copy(source, source + head, target);
        target += head;
        source += head;
        count -= head;
        const std::size_t body = count / 4 * 4;
        for (std::size_t i = 0; i < body; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(target + i),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)));
        std::copy(source + body, source + count, target + body);
        return;
    }
#else
    (void)streaming;
#endif
    std::memcpy(target, source, count * sizeof(std::uint32_t));
}

void finish()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

namespace {

// More threads than this gain nothing: by then the memory is as busy as it gets.
constexpr std::size_t maximumBands = 6;

// How many bands a large block of height rows and bytes bytes is split into: one for each
// largeBytes, at most one a row, one a core and maximumBands.
std::size_t bandsFor(std::size_t bytes, std::size_t height)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t bands = std::min({ bytes / largeBytes, height, cores, maximumBands });
    return std::max<std::size_t>(bands, 1);
}

// Runs band(begin, end) over height rows split into bands: the first bands each on a thread of its
// own, the last on the caller's. A thread the system refuses, for want of threads or of memory
// for one, leaves its band to the caller.
template <class Band> void inBands(std::size_t height, std::size_t bands, const Band& band)
{
    std::vector<std::thread> helpers;
    helpers.reserve(bands - 1);
    std::size_t begin = 0;
    for (std::size_t i = 1; i < bands; ++i) {
        const std::size_t end = height * i / bands;
        try {
            helpers.emplace_back(band, begin, end);
        } catch (const std::exception&) {
            // No thread (std::system_error) or no memory for one (std::bad_alloc).
            band(begin, end);
        }
        begin = end;
    }
    band(begin, height);
    for (std::thread& helper : helpers)
        helper.join();
}

// Runs row(y, streaming) for each of height rows of a block of bytes bytes: with ordinary stores
// below largeBytes, else with non-temporal ones and in bands, each band finished on its thread.
template <class Row> void eachRow(std::size_t height, std::size_t bytes, const Row& row)
{
    if (bytes < largeBytes) {
        for (std::size_t y = 0; y < height; ++y)
            row(y, false);
        return;
    }
    inBands(height, bandsFor(bytes, height), [&row](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y)
            row(y, true);
        finish();
    });
}

template <class Pixel>
void fillPixels(
    Pixel* first, std::ptrdiff_t stride, std::size_t width, std::size_t height, Pixel value)
{
    eachRow(height, width * height * sizeof(Pixel), [=](std::size_t y, bool streaming) {
        fill(first + static_cast<std::ptrdiff_t>(y) * stride, width, value, streaming);
    });
}

} // namespace

void fillBlock(std::uint32_t* first, std::ptrdiff_t stride, std::size_t width, std::size_t height,
    std::uint32_t value)
{
    fillPixels(first, stride, width, height, value);
}

void fillBlock(std::uint8_t* first, std::ptrdiff_t stride, std::size_t width, std::size_t height,
    std::uint8_t value)
{
    fillPixels(first, stride, width, height, value);
}

void copyBlock(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
    std::ptrdiff_t sourceStride, std::size_t width, std::size_t height)
{
    eachRow(height, width * height * sizeof(std::uint32_t), [=](std::size_t y, bool streaming) {
        const auto at = static_cast<std::ptrdiff_t>(y);
        copy(target + at * targetStride, source + at * sourceStride, width, streaming);
    });
}

} // namespace plot::widestores
