// Filling and copying rows with and without non-temporal stores: exactly the pixels asked for,
// whatever the row's alignment and length, nothing before or after them.
#include "plot/widestores.h"

#include <cstdint>
#include <gtest/gtest.h>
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

} // namespace
