#include "plot/widestores.h"

#include <algorithm>
#include <cstring>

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

} // namespace plot::widestores
