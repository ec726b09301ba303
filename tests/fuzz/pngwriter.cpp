// The PNG writer of zelks-render on random pixel buffers: small pictures of any size up to 96 x 96,
// rows with unused pixels past their end, a few colours or many, any top byte. Every picture must
// decode with libpng to exactly its 0xRRGGBB pixels, as an 8-bit palette image while it has at
// most 256 colours (in the order they first appear) and as 8-bit RGB beyond, and encoding it again
// must give the same bytes. A picture of at most 256 colours is also encoded from palette indices,
// as zelks-render draws it, with a palette in a given order, and must decode to the same pixels.
#include "writers/pngfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <png.h>
#include <string>
#include <variant>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, int width, int height, int colours)
{
    std::fprintf(stderr, "%s (%d x %d, %d colours)\n", what, width, height, colours);
    std::abort();
}

std::uint32_t readBigEndian(const std::string& bytes, std::size_t at)
{
    return std::uint32_t { static_cast<unsigned char>(bytes[at]) } << 24
        | std::uint32_t { static_cast<unsigned char>(bytes[at + 1]) } << 16
        | std::uint32_t { static_cast<unsigned char>(bytes[at + 2]) } << 8
        | std::uint32_t { static_cast<unsigned char>(bytes[at + 3]) };
}

// The PLTE chunk's colours as 0xRRGGBB, or an empty list when the file has none.
std::vector<std::uint32_t> paletteOf(const std::string& bytes)
{
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = readBigEndian(bytes, at);
        if (bytes.compare(at + 4, 4, "PLTE") == 0) {
            std::vector<std::uint32_t> colours;
            for (std::size_t i = at + 8; i + 3 <= at + 8 + length; i += 3)
                colours.push_back(readBigEndian(bytes, i - 1) & 0xffffffu);
            return colours;
        }
        at += 12 + length;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange(1, 96);
    const int height = input.ConsumeIntegralInRange(1, 96);
    const int stride = width + input.ConsumeIntegralInRange(0, 3);
    // A palette of up to 300 colours drawn from, so that both sides of 256 are reached; the pixels
    // pick from it, and their top byte is noise the file must not show.
    const int colourCount = input.ConsumeIntegralInRange(1, 300);
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(colourCount));
    for (std::uint32_t& colour : colours)
        colour = input.ConsumeIntegral<std::uint32_t>();
    const bool spread = input.ConsumeBool(); // every colour once before any repeats
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(stride) * height, 0xff5a5a5au);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto n = static_cast<std::size_t>(y) * width + x;
            const std::size_t pick = spread
                ? n % colours.size()
                : input.ConsumeIntegralInRange<std::size_t>(0, colours.size() - 1);
            memory[static_cast<std::size_t>(y) * stride + x]
                = (colours[pick] & 0xffffffu) | (input.ConsumeIntegral<std::uint8_t>() << 24);
        }
    const plot::PixelBuffer image { memory.data(), width, height, stride };

    const writers::Result<std::string> encoded = writers::encodePng(image);
    if (!std::holds_alternative<std::string>(encoded))
        fail("encoding failed", width, height, colourCount);
    const std::string& bytes = std::get<std::string>(encoded);
    if (writers::encodePng(image) != encoded)
        fail("the same pixels gave other bytes", width, height, colourCount);

    // The colours in the order they first appear.
    std::vector<std::uint32_t> distinct;
    for (int y = 0; y < height && distinct.size() <= 256; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour
                = memory[static_cast<std::size_t>(y) * stride + x] & 0xffffffu;
            bool known = false;
            for (std::uint32_t seen : distinct)
                known = known || seen == colour;
            if (!known)
                distinct.push_back(colour);
        }
    const bool indexed = distinct.size() <= 256;
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0
        || bytes.compare(12, 4, "IHDR") != 0)
        fail("no PNG signature and header", width, height, colourCount);
    if (bytes[24] != 8 || bytes[25] != (indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB))
        fail(indexed ? "not an 8-bit palette image" : "not an 8-bit RGB image", width, height,
            colourCount);
    if (indexed && paletteOf(bytes) != distinct)
        fail("the palette is not the colours in the order they appear", width, height, colourCount);

    // Decodes a file and compares every pixel with the picture's.
    const auto decodesToThePicture = [&](const std::string& file, const char* which) {
        png_image decoded;
        std::memset(&decoded, 0, sizeof decoded);
        decoded.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&decoded, file.data(), file.size()))
            fail(decoded.message, width, height, colourCount);
        if (decoded.width != static_cast<png_uint_32>(width)
            || decoded.height != static_cast<png_uint_32>(height))
            fail("the decoded size differs", width, height, colourCount);
        decoded.format = PNG_FORMAT_RGB;
        std::vector<png_byte> rgb(PNG_IMAGE_SIZE(decoded));
        if (!png_image_finish_read(&decoded, nullptr, rgb.data(), 0, nullptr))
            fail(decoded.message, width, height, colourCount);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t want = memory[static_cast<std::size_t>(y) * stride + x];
                const png_byte* got = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                if (got[0] != ((want >> 16) & 0xff) || got[1] != ((want >> 8) & 0xff)
                    || got[2] != (want & 0xff))
                    fail(which, width, height, colourCount);
            }
    };
    decodesToThePicture(bytes, "a decoded pixel differs");
    if (!indexed)
        return 0;

    // The same picture as the indexed canvas draws it: palette indices, rows with unused bytes
    // past their end, and a palette in an order of the input's choosing (as found or reversed).
    std::vector<std::uint32_t> palette = distinct;
    if (input.ConsumeBool())
        std::reverse(palette.begin(), palette.end());
    std::vector<plot::Rgb> entries;
    for (std::uint32_t colour : palette)
        entries.push_back({ static_cast<std::uint8_t>(colour >> 16),
            static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour) });
    const int indexStride = width + input.ConsumeIntegralInRange(0, 5);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(indexStride) * height, 0xa5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour
                = memory[static_cast<std::size_t>(y) * stride + x] & 0xffffffu;
            indices[static_cast<std::size_t>(y) * indexStride + x] = static_cast<std::uint8_t>(
                std::find(palette.begin(), palette.end(), colour) - palette.begin());
        }
    const writers::Result<std::string> encodedIndices = writers::encodePng(
        plot::IndexBuffer { indices.data(), width, height, indexStride }, entries);
    if (!std::holds_alternative<std::string>(encodedIndices))
        fail("encoding the indices failed", width, height, colourCount);
    const std::string& fromIndices = std::get<std::string>(encodedIndices);
    if (fromIndices.size() < 33 || fromIndices[24] != 8
        || fromIndices[25] != PNG_COLOR_TYPE_PALETTE)
        fail("the indices did not give an 8-bit palette image", width, height, colourCount);
    if (paletteOf(fromIndices) != palette)
        fail("the palette is not the one given, in its order", width, height, colourCount);
    decodesToThePicture(fromIndices, "a pixel decoded from the indices differs");
    return 0;
}
