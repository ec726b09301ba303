// Filling and copying rows of pixels too large for the processor's caches. Written the ordinary
// way, every cache line is first read from memory and then written back; non-temporal stores
// write it without the read, which for the background of a picture tens of megabytes large is
// close to half the memory traffic. Below largeBytes the ordinary stores are used, since the
// pixels then stay in the cache for what comes next.
//
// One core alone cannot keep the memory busy either: a large block of rows is therefore filled or
// copied in bands, by a few threads at once, each band at least largeBytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plot::widestores {

// From this many bytes on, a fill or copy is large.
inline constexpr std::size_t largeBytes = std::size_t { 1 } << 20;

// Fills count pixels from row with value, non-temporally when streaming is true. After the
// streaming calls of one task, finish() makes their stores visible before anything else runs.
void fill(std::uint32_t* row, std::size_t count, std::uint32_t value, bool streaming);
void fill(std::uint8_t* row, std::size_t count, std::uint8_t value, bool streaming);
// Copies count pixels from source to target (not overlapping), the same way.
void copy(std::uint32_t* target, const std::uint32_t* source, std::size_t count, bool streaming);
void finish();

// Fills width pixels in each of height rows, the first at first and each stride pixels after the
// one before; a block of largeBytes or more non-temporally and in bands. The stores are visible
// when it returns.
void fillBlock(std::uint32_t* first, std::ptrdiff_t stride, std::size_t width, std::size_t height,
    std::uint32_t value);
void fillBlock(std::uint8_t* first, std::ptrdiff_t stride, std::size_t width, std::size_t height,
    std::uint8_t value);
// Copies a block of width x height pixels from source to target (not overlapping), the same way.
void copyBlock(std::uint32_t* target, std::ptrdiff_t targetStride, const std::uint32_t* source,
    std::ptrdiff_t sourceStride, std::size_t width, std::size_t height);

} // namespace plot::widestores
