/*
 * Puts a parameter set into Russian words: describe joins fixed phrases with the numbers, and the
 * local helper periods pairs a count with its word form.
 */
#include "plot/description.h"

#include <cstdlib>

namespace plot {

std::string periodsWord(std::int64_t count)
{
    // Taking the remainder first keeps llabs away from the most negative count, whose magnitude
    // does not fit.
    const std::int64_t last2 = std::llabs(count % 100);
    const std::int64_t last = last2 % 10;
    // Tested before the last digit: 111 leaves 11 here, while 21 falls through to the form for 1.
    if (last2 >= 11 && last2 <= 14)
        return "периодов";
    if (last == 1)
        return "период";
    if (last >= 2 && last <= 4)
        return "периода";
    return "периодов";
}

std::int64_t phaseDegrees(std::int32_t entry)
{
    return std::int64_t { entry } * 90;
}

namespace {

std::string periods(std::int32_t count)
{
    return std::to_string(count) + " " + periodsWord(count);
}

} // namespace

std::string describe(const PlotParams& params)
{
    return "Верхний график: " + periods(params.NumP1) + ", амплитуда "
        + std::to_string(params.Amplitud1) + ". Средний график: " + periods(params.NumP2)
        + ", амплитуда " + std::to_string(params.Amplitud2) + ", начальная фаза "
        + std::to_string(phaseDegrees(params.Phase1))
        + "°. Нижний график: сумма верхнего и среднего.";
}

} // namespace plot
