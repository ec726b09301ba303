// Filling and copying rows of pixels too large for the processor's caches. Written the ordinary
// way, every cache line is first read from memory and then written back; non-temporal stores
// write it without the read, which for the background of a picture tens of megabytes large is
// close to half the memory traffic. Below largeBytes the ordinary stores are used, since the
// pixels then stay in the cache for what comes next.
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

} // namespace plot::widestores
