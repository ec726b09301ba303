// PNG encoding of a finished picture. A picture of at most 256 colours (the plot has five at most)
// is written as an 8-bit palette image, its colours in the order they first appear from the top
// left, which is far less to compress than 24-bit rows; any other as 8-bit RGB. No row filter,
// zlib's default compression level, no other chunk: the same pixels always give the same bytes.
#pragma once

#include "plot/pixelbuffer.h"

#include <optional>
#include <string>

namespace render {

// Appends the PNG file of image to bytes. Returns why encoding failed (bytes then holds a partial
// file), or nullopt. Only the 0xRRGGBB part of each pixel is written.
std::optional<std::string> encodePng(const plot::PixelBuffer& image, std::string& bytes);

} // namespace render
