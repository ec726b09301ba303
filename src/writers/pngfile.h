// PNG encoding of a finished picture. A picture of at most 256 colours (the plot has five at most)
// is written as an 8-bit palette image, which is far less to compress than 24-bit rows: either
// from palette indices as the indexed canvas drew them, with its palette, or from 32-bit pixels,
// their colours then in the order they first appear from the top left; a picture of more colours
// as 8-bit RGB. No row filter, no other chunk: the same pixels always give the same bytes.
//
// Deflate runs with the run-length strategy (Z_RLE), which looks for repeats of the byte before
// only. A plot is long runs of its background along each row, so that is nearly all the default
// search finds too, for far fewer instructions; the lower compression levels that cost as little
// give larger files of the large pictures (the figures are in the README, "Measured choices").
#pragma once

#include "plot/color.h"
#include "plot/pixelbuffer.h"
#include "writers/result.h"

#include <span>
#include <string>

namespace writers {

// The PNG file of image, or why it could not be encoded. Only the 0xRRGGBB part of each pixel is
// written.
Result<std::string> encodePng(const plot::PixelBuffer& image);

// The same for a picture of palette indices: an 8-bit palette image whose palette is palette,
// in its order, and whose rows are image's bytes as they are. Every index in image must be below
// palette.size(), which must be 1 to 256.
Result<std::string> encodePng(const plot::IndexBuffer& image, std::span<const plot::Rgb> palette);

} // namespace writers
