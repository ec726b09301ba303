// A picture's pixels as the raster canvases draw them and the PNG writer reads them: 32-bit
// pixels or 8-bit palette indices.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plot {

// Rows of 32-bit pixels, 0xffRRGGBB, top row first: pixel (x, y) is pixels[y * stride + x]. The
// memory belongs to whoever made the buffer. A QImage in Format_RGB32 has this layout.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::ptrdiff_t stride = 0; // pixels from the start of one row to the start of the next
};

// Rows of 8-bit palette indices, top row first: pixel (x, y) is pixels[y * stride + x].
struct IndexBuffer {
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::ptrdiff_t stride = 0; // bytes from the start of one row to the start of the next
};

} // namespace plot
