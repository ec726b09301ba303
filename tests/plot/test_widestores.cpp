// Filling and copying rows with and without non-temporal stores, and blocks of rows in bands:
// exactly the pixels asked for, whatever the row's alignment and length and however the block is
// split, nothing before or after them and nothing between the rows.
#include "plot/widestores.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace ws = plot::widestores;

struct RowCase {
    std::size_t offset; // pixels from a 16-byte boundary
    std::size_t count;
    bool streaming;
};

std::string nameOf(const ::testing::TestParamInfo<RowCase>& info)
{
    return "at" + std::to_string(info.param.offset) + "count" + std::to_string(info.param.count)
        + (info.param.streaming ? "streaming" : "cached");
}

// Guard pixels around the row, each side.
constexpr std::size_t guard = 40;

template <class Pixel> struct Row {
    explicit Row(const RowCase& c, Pixel before)
        : memory(c.offset + c.count + 2 * guard + 16, before)
    {
        // Memory from std::vector is aligned for std::max_align_t, 16 bytes here.
        first = memory.data() + guard + c.offset;
    }
    std::vector<Pixel> memory;
    Pixel* first;
};

class Rows : public ::testing::TestWithParam<RowCase> { };

TEST_P(Rows, fill32PaintsExactlyTheRow)
{
    const RowCase& c = GetParam();
    Row<std::uint32_t> row(c, 0x11111111u);
    ws::fill(row.first, c.count, 0xff00ff00u, c.streaming);
    ws::finish();
    for (std::size_t i = 0; i < row.memory.size(); ++i) {
        const bool inside = &row.memory[i] >= row.first && &row.memory[i] < row.first + c.count;
        ASSERT_EQ(row.memory[i], inside ? 0xff00ff00u : 0x11111111u) << "pixel " << i;
    }
}

TEST_P(Rows, fill8PaintsExactlyTheRow)
{
    const RowCase& c = GetParam();
    Row<std::uint8_t> row(c, 0x11);
    ws::fill(row.first, c.count, std::uint8_t { 0xa5 }, c.streaming);
    ws::finish();
    for (std::size_t i = 0; i < row.memory.size(); ++i) {
        const bool inside = &row.memory[i] >= row.first && &row.memory[i] < row.first + c.count;
        ASSERT_EQ(row.memory[i], inside ? 0xa5 : 0x11) << "pixel " << i;
    }
}

TEST_P(Rows, copyCopiesExactlyTheRow)
{
    const RowCase& c = GetParam();
    Row<std::uint32_t> row(c, 0x11111111u);
    // The source at another alignment than the target.
    std::vector<std::uint32_t> source(c.count + 3);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    ws::copy(row.first, source.data() + 3, c.count, c.streaming);
    ws::finish();
    for (std::size_t i = 0; i < row.memory.size(); ++i) {
        const std::uint32_t* p = &row.memory[i];
        const bool inside = p >= row.first && p < row.first + c.count;
        ASSERT_EQ(row.memory[i],
            inside ? source[static_cast<std::size_t>(p - row.first) + 3] : 0x11111111u)
            << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, Rows,
    ::testing::Values(RowCase { 0, 0, true }, RowCase { 1, 1, true }, RowCase { 3, 2, true },
        RowCase { 0, 4, true }, RowCase { 1, 7, true }, RowCase { 2, 33, true },
        RowCase { 3, 1000, true }, RowCase { 0, 1031, true }, RowCase { 1, 1000, false },
        RowCase { 0, 0, false }),
    nameOf);

// A block of rows inside a larger buffer: the pixels between the rows (stride minus width) and
// the rows before and after belong to somebody else.
struct BlockCase {
    std::size_t width;
    std::size_t height;
    std::size_t gap; // pixels from the end of one row to the start of the next
    const char* name;
};

std::string blockName(const ::testing::TestParamInfo<BlockCase>& info)
{
    return info.param.name;
}

template <class Pixel> struct Block {
    Block(const BlockCase& c, Pixel before)
        : width(c.width)
        , height(c.height)
        , stride(c.width + c.gap)
        , memory((c.height + 2) * stride + 1, before)
        , first(memory.data() + stride + 1)
    {
    }
    bool inside(std::size_t i) const
    {
        const auto at = static_cast<std::ptrdiff_t>(i) - (first - memory.data());
        if (at < 0 || stride == 0)
            return false;
        const auto offset = static_cast<std::size_t>(at);
        return offset / stride < height && offset % stride < width;
    }
    std::size_t width;
    std::size_t height;
    std::size_t stride;
    std::vector<Pixel> memory;
    Pixel* first;
};

class Blocks : public ::testing::TestWithParam<BlockCase> { };

TEST_P(Blocks, fillPaintsExactlyTheBlock)
{
    const BlockCase& c = GetParam();
    Block<std::uint32_t> block(c, 0x11111111u);
    ws::fillBlock(
        block.first, static_cast<std::ptrdiff_t>(block.stride), c.width, c.height, 0xff0000ffu);
    for (std::size_t i = 0; i < block.memory.size(); ++i)
        ASSERT_EQ(block.memory[i], block.inside(i) ? 0xff0000ffu : 0x11111111u) << "pixel " << i;

    Block<std::uint8_t> indices(c, 0x11);
    ws::fillBlock(indices.first, static_cast<std::ptrdiff_t>(indices.stride), c.width, c.height,
        std::uint8_t { 0x5a });
    for (std::size_t i = 0; i < indices.memory.size(); ++i)
        ASSERT_EQ(indices.memory[i], indices.inside(i) ? 0x5a : 0x11) << "index " << i;
}

TEST_P(Blocks, copyCopiesExactlyTheBlock)
{
    const BlockCase& c = GetParam();
    Block<std::uint32_t> block(c, 0x11111111u);
    // The source rows at another stride than the target's, every pixel of them different.
    const std::size_t sourceStride = c.width + 3;
    std::vector<std::uint32_t> source(c.height * sourceStride + 1);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint32_t>(i * 2654435761u);
    ws::copyBlock(block.first, static_cast<std::ptrdiff_t>(block.stride), source.data() + 1,
        static_cast<std::ptrdiff_t>(sourceStride), c.width, c.height);
    const std::ptrdiff_t start = block.first - block.memory.data();
    for (std::size_t i = 0; i < block.memory.size(); ++i) {
        if (!block.inside(i)) {
            ASSERT_EQ(block.memory[i], 0x11111111u) << "pixel " << i;
            continue;
        }
        const auto offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) - start);
        const std::size_t y = offset / block.stride;
        const std::size_t x = offset % block.stride;
        ASSERT_EQ(block.memory[i], source[1 + y * sourceStride + x]) << "row " << y << " x " << x;
    }
}

// largeBytes is 2^20: 2^18 32-bit pixels, 2^20 indices. The large blocks are split into bands;
// their heights divide into none of the band counts evenly.
INSTANTIATE_TEST_SUITE_P(Shapes, Blocks,
    ::testing::Values(BlockCase { 0, 5, 2, "noWidth" }, BlockCase { 9, 0, 2, "noRows" },
        BlockCase { 17, 5, 3, "small" }, BlockCase { 1024, 255, 0, "justBelowLargeNoGap" },
        BlockCase { 1025, 257, 7, "justAboveLarge" },
        BlockCase { (1u << 20) + 5, 1, 1, "oneLargeRow" },
        BlockCase { 4099, 1031, 5, "severalBands" }, BlockCase { 1 << 18, 7, 1, "sevenLargeRows" },
        BlockCase { 3, (1u << 20) / 3 + 11, 2, "manyNarrowRows" }),
    blockName);

} // namespace
