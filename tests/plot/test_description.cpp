// The picture in words: the Russian form of "period" for every kind of number, the start phase
// of each entry, and the whole text for the start-up set and for values typed past the ranges.
#include "plot/description.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

// Checks the wording functions behind the picture's description with tables of cases: each row
// holds an input and the exact result expected of it. GoogleTest runs the one test body of a suite
// once per row, and the row reaches it through GetParam. The word and the phase are checked apart
// first, then inside whole texts, so a failure in the small suites tells which part of a text is
// wrong.
struct WordCase {
    std::int64_t count;
    const char* word;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failure would show the row as raw bytes.
void PrintTo(const WordCase& c, std::ostream* out)
{
    *out << c.count;
}

class PeriodsWord : public testing::TestWithParam<WordCase> { };

TEST_P(PeriodsWord, AgreesWithTheNumber)
{
    EXPECT_EQ(plot::periodsWord(GetParam().count), GetParam().word);
}

// The last two digits decide before the last one: 21 and 101 take the form of 1, but 11 and 111 do
// not. The sign is ignored, so -3 reads like 3. The smallest 64-bit value has no positive
// counterpart, so negating it before taking the digits would overflow; it ends in 08 and takes the
// form of 8.
INSTANTIATE_TEST_SUITE_P(Russian, PeriodsWord,
    testing::Values(WordCase { 0, "периодов" }, WordCase { 1, "период" }, WordCase { 2, "периода" },
        WordCase { 4, "периода" }, WordCase { 5, "периодов" }, WordCase { 11, "периодов" },
        WordCase { 12, "периодов" }, WordCase { 14, "периодов" }, WordCase { 20, "периодов" },
        WordCase { 21, "период" }, WordCase { 22, "периода" }, WordCase { 111, "периодов" },
        WordCase { 112, "периодов" }, WordCase { 101, "период" }, WordCase { -1, "период" },
        WordCase { -3, "периода" }, WordCase { -12, "периодов" },
        WordCase { std::numeric_limits<std::int32_t>::min(), "периодов" },
        WordCase { std::numeric_limits<std::int64_t>::min(), "периодов" }));

struct PhaseCase {
    std::int32_t entry;
    std::int64_t degrees;
};

void PrintTo(const PhaseCase& c, std::ostream* out)
{
    *out << "entry " << c.entry;
}

class PhaseDegrees : public testing::TestWithParam<PhaseCase> { };

TEST_P(PhaseDegrees, AreTheEntrysLabel)
{
    EXPECT_EQ(plot::phaseDegrees(GetParam().entry), GetParam().degrees);
}

// Entries 0 to 3 step by 90 degrees, and the value for no entry has a result of its own, -90.
INSTANTIATE_TEST_SUITE_P(Entries, PhaseDegrees,
    testing::Values(PhaseCase { 0, 0 }, PhaseCase { 1, 90 }, PhaseCase { 2, 180 },
        PhaseCase { 3, 270 }, PhaseCase { plot::noPhaseEntry, -90 }));

struct DescribeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    plot::PlotParams params;
    std::string text;
};

void PrintTo(const DescribeCase& c, std::ostream* out)
{
    *out << c.name;
}

class Describe : public testing::TestWithParam<DescribeCase> { };

TEST_P(Describe, NamesEveryCurveWithItsValues)
{
    EXPECT_EQ(plot::describe(GetParam().params), GetParam().text);
}

// Starts from the default parameters, so a row lists only what it changes. The argument is a plain
// function pointer, which a lambda converts to only while it captures nothing.
plot::PlotParams with(void (*change)(plot::PlotParams&))
{
    plot::PlotParams params;
    change(params);
    return params;
}

INSTANTIATE_TEST_SUITE_P(Sets, Describe,
    testing::Values(
        DescribeCase { "start_up", {},
            "Верхний график: 4 периода, амплитуда 30. Средний график: 8 периодов, амплитуда 8, "
            "начальная фаза 90°. Нижний график: сумма верхнего и среднего." },
        DescribeCase { "one_period_each_no_phase_entry", with([](plot::PlotParams& p) {
                          p.NumP1 = 1;
                          p.NumP2 = 21;
                          p.Amplitud1 = 1;
                          p.Amplitud2 = 30;
                          p.Phase1 = plot::noPhaseEntry;
                      }),
            "Верхний график: 1 период, амплитуда 1. Средний график: 21 период, амплитуда 30, "
            "начальная фаза -90°. Нижний график: сумма верхнего и среднего." },
        DescribeCase { "typed_past_the_ranges", with([](plot::PlotParams& p) {
                          // Values outside the ranges are told as they are, neither clamped nor
                          // refused: -2 keeps its sign and still picks the word by its 2.
                          p.NumP1 = 0;
                          p.NumP2 = -2;
                          p.Amplitud1 = 45;
                          p.Amplitud2 = -7;
                          p.Phase1 = 3;
                      }),
            "Верхний график: 0 периодов, амплитуда 45. Средний график: -2 периода, "
            "амплитуда -7, начальная фаза 270°. Нижний график: сумма верхнего и среднего." },
        DescribeCase { "scale_detail_and_colours_are_not_told", with([](plot::PlotParams& p) {
                          // These three must leave the text as in start_up; only the phase
                          // differs, 0° in place of 90°.
                          p.period1 = 50;
                          p.Detail1 = 100;
                          p.Color3 = plot::clRed;
                          p.Phase1 = 0;
                      }),
            "Верхний график: 4 периода, амплитуда 30. Средний график: 8 периодов, амплитуда 8, "
            "начальная фаза 0°. Нижний график: сумма верхнего и среднего." }),
    [](const testing::TestParamInfo<DescribeCase>& info) { return std::string(info.param.name); });

} // namespace
