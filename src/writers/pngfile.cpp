#include "writers/pngfile.h"

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <png.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace writers {

namespace {

constexpr std::uint32_t rgbMask = 0x00ffffffu;

// The deflate setting every picture is written with (see pngfile.h for why).
constexpr int compressionLevel = Z_DEFAULT_COMPRESSION;
constexpr int compressionStrategy = Z_RLE;

// The picture's colours, in the order they first appear, when there are at most 256 of them.
struct Palette {
    std::array<std::uint32_t, 256> colours {};
    int size = 0;

    // The index of colour, or -1 when it is not in the palette.
    int find(std::uint32_t colour) const
    {
        for (int i = 0; i < size; ++i)
            if (colours[static_cast<std::size_t>(i)] == colour)
                return i;
        return -1;
    }
};

const std::uint32_t* rowOf(const plot::PixelBuffer& image, std::int32_t y)
{
    return image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
}

// False when the picture has more than 256 colours. Runs of one colour, which make up nearly
// all of a plot, cost one comparison a pixel.
bool collectPalette(const plot::PixelBuffer& image, Palette& palette)
{
    bool any = false;
    std::uint32_t last = 0;
    for (std::int32_t y = 0; y < image.height; ++y) {
        const std::uint32_t* row = rowOf(image, y);
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::uint32_t colour = row[x] & rgbMask;
            if (any && colour == last)
                continue;
            any = true;
            last = colour;
            if (palette.find(colour) >= 0)
                continue;
            if (palette.size == 256)
                return false;
            palette.colours[static_cast<std::size_t>(palette.size++)] = colour;
        }
    }
    return true;
}

void indexRow(
    const std::uint32_t* pixels, std::int32_t width, const Palette& palette, unsigned char* indices)
{
    std::uint32_t last = palette.colours[0];
    unsigned char lastIndex = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t colour = pixels[x] & rgbMask;
        if (colour != last) {
            last = colour;
            lastIndex = static_cast<unsigned char>(palette.find(colour));
        }
        indices[x] = lastIndex;
    }
}

void rgbRow(const std::uint32_t* pixels, std::int32_t width, unsigned char* bytes)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t colour = pixels[x];
        *bytes++ = static_cast<unsigned char>(colour >> 16);
        *bytes++ = static_cast<unsigned char>(colour >> 8);
        *bytes++ = static_cast<unsigned char>(colour);
    }
}

// What libpng's callbacks share with the encoder.
struct Session {
    std::string* bytes;
    char error[200];
};

// libpng's own texts are English; running out of memory, its one common cause of failure here, is
// said in Russian like the rest of the tool's messages.
std::string reason(const char* libpngMessage)
{
    const std::string_view text(libpngMessage);
    if (text.find("memory") != std::string_view::npos
        || text.find("Memory") != std::string_view::npos)
        return "не хватает памяти";
    return "ошибка libpng: " + std::string(text);
}

void onError(png_structp png, png_const_charp message)
{
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    std::strncpy(session->error, message, sizeof session->error - 1);
    session->error[sizeof session->error - 1] = '\0';
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

void appendBytes(png_structp png, png_bytep data, std::size_t length)
{
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        session->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Outside the handler: png_error does not return.
    if (!appended)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) { }

// What the picture is written as: its size, a palette or none (8-bit RGB), and each row's bytes
// in the file's form, which nextRow puts in place or points to.
struct Rows {
    std::int32_t width;
    std::int32_t height;
    std::span<const png_color> palette;
    std::function<const unsigned char*(std::int32_t y)> row;
};

// Everything that libpng can leave by longjmp happens here, with nothing to destroy on the way.
bool writeImage(png_structp png, png_infop info, const Rows& rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const auto width = static_cast<png_uint_32>(rows.width);
    const auto height = static_cast<png_uint_32>(rows.height);
    const bool indexed = !rows.palette.empty();
    png_set_IHDR(png, info, width, height, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, rows.palette.data(), static_cast<int>(rows.palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, compressionLevel);
    png_set_compression_strategy(png, compressionStrategy);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < rows.height; ++y)
        png_write_row(png, rows.row(y));
    png_write_end(png, info);
    return true;
}

Result<std::string> encode(const Rows& rows)
{
    std::string bytes;
    Session session { &bytes, {} };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    if (!png)
        return Failure { "не хватает памяти" };
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Failure { "не хватает памяти" };
    }
    png_set_write_fn(png, &session, appendBytes, flushNothing);
    const bool written = writeImage(png, info, rows);
    png_destroy_write_struct(&png, &info);
    if (!written)
        return Failure { reason(session.error) };
    return bytes;
}

png_color entryOf(std::uint32_t colour)
{
    return { static_cast<png_byte>(colour >> 16), static_cast<png_byte>(colour >> 8),
        static_cast<png_byte>(colour) };
}

} // namespace

Result<std::string> encodePng(const plot::PixelBuffer& image)
{
    if (image.width <= 0 || image.height <= 0)
        return Failure { "в картинке нет ни одной точки" };
    Palette palette;
    const bool indexed = collectPalette(image, palette);
    std::vector<unsigned char> row(static_cast<std::size_t>(image.width) * (indexed ? 1 : 3));
    std::array<png_color, 256> entries {};
    for (int i = 0; i < palette.size; ++i)
        entries[static_cast<std::size_t>(i)]
            = entryOf(palette.colours[static_cast<std::size_t>(i)]);
    const Rows rows { image.width, image.height,
        indexed ? std::span<const png_color>(entries.data(), static_cast<std::size_t>(palette.size))
                : std::span<const png_color>(),
        [&](std::int32_t y) -> const unsigned char* {
            if (indexed)
                indexRow(rowOf(image, y), image.width, palette, row.data());
            else
                rgbRow(rowOf(image, y), image.width, row.data());
            return row.data();
        } };
    return encode(rows);
}

Result<std::string> encodePng(const plot::IndexBuffer& image, std::span<const plot::Rgb> palette)
{
    if (image.width <= 0 || image.height <= 0)
        return Failure { "в картинке нет ни одной точки" };
    if (palette.empty() || palette.size() > 256)
        return Failure { "в палитре должно быть от 1 до 256 цветов" };
    std::array<png_color, 256> entries {};
    for (std::size_t i = 0; i < palette.size(); ++i)
        entries[i] = { palette[i].red, palette[i].green, palette[i].blue };
    const Rows rows { image.width, image.height,
        std::span<const png_color>(entries.data(), palette.size()),
        [&](std::int32_t y) -> const unsigned char* {
            return image.pixels + static_cast<std::ptrdiff_t>(y) * image.stride;
        } };
    return encode(rows);
}

} // namespace writers
