/*
 * Turns the command line into a render job, a request for help or the version, or an error
 * message, and builds the help from the same option table that drives the parsing. parseArguments
 * looks an argument up in that table and apply passes its value to the reader for its kind, which
 * stores it in the job through a reference. A reader returns a message on failure and nullopt on
 * success, and the first failure ends the parse. Checks that compare several settings, such as
 * format with file name or pitch with rate, wait until all arguments are read, so options may come
 * in any order.
 */
#include "tools/renderoptions.h"

#include "plot/color.h"
#include "plot/pixelratio.h"
#include "text/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace render {

using text::Language;

namespace {

// Selects the reader in apply and the default shown by initialValue, so a new kind needs a case in
// both switches. Number, Side, Colour and Decimal also need the matching member pointer in their
// table row, because both functions use it without a null check.
enum class Kind {
    Number,
    Side,
    Ratio,
    Phase,
    Colour,
    Curve,
    Decimal,
    Rate,
    Output,
    Format,
    Ops,
    Help,
    Version
};

// The groups of the help and the manual page, in their order.
enum class Group { Picture, Colours, Sound, Output, Other };

// One row of the option table. Rows are filled by position, so a new field belongs at the end or
// every row after it shifts; the pointers that a kind does not use stay null.
struct Option {
    std::string_view name;
    std::string_view alias; // a second name ("-o" for "--output"), or empty
    // Only the help shows this. Whether the parser expects a value is decided by kind, so the two
    // must agree.
    std::string_view value; // what follows the option ("N"), empty when nothing does
    Group group;
    // What the option sets; a line break marks where the help breaks the line.
    std::string_view meaning;
    // The same in English, for the English manual page.
    std::string_view englishMeaning;
    Kind kind;
    // The three member pointers let one reader serve many settings: number goes with Kind::Number,
    // colour with Kind::Colour and side with Kind::Side.
    std::int32_t plot::PlotParams::*number = nullptr;
    plot::Rgb plot::PlotParams::*colour = nullptr;
    std::int32_t RenderJob::*side = nullptr;
    // A decimal of the sound and its range.
    double sound::SoundSettings::*decimal = nullptr;
    // Both limits are inclusive and count only for Kind::Decimal; the pixel ratio and the sample
    // rate take theirs from constants in apply.
    double lowest = 0;
    double highest = 0;
};

using S = sound::SoundSettings;

using P = plot::PlotParams;

// Every option, in the order the help and the manual page list them.
constexpr std::array options {
    Option { "--periods1", {}, "N", Group::Picture,
        "число периодов верхнего графика,\nв окне «Число пер.» группы «График1»",
        "number of periods of the upper curve, the periods box of the window's first group",
        Kind::Number, &P::NumP1 },
    Option { "--amplitude1", {}, "N", Group::Picture,
        "амплитуда верхнего графика, пиксели,\nв окне «Амплитуда» группы «График1»",
        "amplitude of the upper curve in pixels, the amplitude box of the window's first group",
        Kind::Number, &P::Amplitud1 },
    Option { "--periods2", {}, "N", Group::Picture,
        "число периодов среднего графика,\nв окне «Число пер.» группы «График2»",
        "number of periods of the middle curve, the periods box of the window's second group",
        Kind::Number, &P::NumP2 },
    Option { "--amplitude2", {}, "N", Group::Picture,
        "амплитуда среднего графика, пиксели,\nв окне «Амплитуда» группы «График2»",
        "amplitude of the middle curve in pixels, the amplitude box of the window's second group",
        Kind::Number, &P::Amplitud2 },
    Option { "--phase", {}, "P", Group::Picture,
        "начальная фаза среднего графика: 0, 90, 180, 270 или none,\n"
        "когда не выбрано ни одно значение",
        "start phase of the middle curve: 0, 90, 180, 270, or none when no entry is selected",
        Kind::Phase },
    Option { "--scale", {}, "N", Group::Picture,
        "масштаб: пикселей по горизонтали на радиан верхнего\nграфика, в окне «Масштаб»",
        "scale: horizontal pixels per radian of the upper curve, the window's scale box",
        Kind::Number, &P::period1 },
    Option { "--detail", {}, "N", Group::Picture,
        "деталировка: отсчётов на радиан,\nв окне «Деталировка»",
        "detailing: samples per radian, the window's detailing box", Kind::Number, &P::Detail1 },
    Option { "--width", {}, "N", Group::Picture, "ширина области графика, от 1 до 16384",
        "width of the plot area, 1 to 16384", Kind::Side, nullptr, nullptr, &RenderJob::width },
    Option { "--height", {}, "N", Group::Picture, "высота области графика, от 1 до 16384",
        "height of the plot area, 1 to 16384", Kind::Side, nullptr, nullptr, &RenderJob::height },
    Option { "--pixel-ratio", {}, "K", Group::Picture,
        "пикселей PNG на пиксель области графика, как на экране\n"
        "с таким масштабом: десятичное число от 1 до 4 (1.25 или\n"
        "1,25); сторона PNG не больше 16384 пикселей;\n"
        "рисунок SVG и --ops от него не зависят",
        "PNG pixels per pixel of the plot area, as on a screen of that scale: a decimal from 1 "
        "to 4 (1.25 or 1,25); a side of the PNG is at most 16384 pixels; the SVG drawing and "
        "--ops do not depend on it",
        Kind::Ratio },
    Option { "--background", {}, "C", Group::Colours, "фон, в окне «Цвет фона»",
        "background, the window's background colour", Kind::Colour, nullptr, &P::Color1 },
    Option { "--axes", {}, "C", Group::Colours,
        "оси, базовые линии и отметки периодов,\nв окне «Цвет осей»",
        "axes, baselines and period markers, the window's axes colour", Kind::Colour, nullptr,
        &P::Color2 },
    Option { "--color1", {}, "C", Group::Colours, "верхний график,\nв окне «Цвет» группы «График1»",
        "upper curve, the colour of the window's first group", Kind::Colour, nullptr, &P::Color3 },
    Option { "--color2", {}, "C", Group::Colours, "средний график,\nв окне «Цвет» группы «График2»",
        "middle curve, the colour of the window's second group", Kind::Colour, nullptr,
        &P::Color4 },
    Option { "--color3", {}, "C", Group::Colours,
        "нижний график, сумма двух других,\nв окне «Цвет 3 графика»",
        "lower curve, the sum of the other two, the window's third curve colour", Kind::Colour,
        nullptr, &P::Color5 },
    Option { "--sound", {}, "upper|middle|sum", Group::Sound,
        "что звучит: верхний график,\n"
        "средний или их сумма, как нижний график; все три\n"
        "в одном масштабе, сумма амплитуд — 0.9 полной\n"
        "громкости",
        "what is heard: the upper curve, the middle one or their sum, as the lower curve adds "
        "them; all three on one scale, the sum of the amplitudes at 0.9 of full scale",
        Kind::Curve },
    Option { "--pitch", {}, "HZ", Group::Sound,
        "частота верхнего графика, Гц: десятичное число от 20\n"
        "до 20000 (220.5 или 220,5); средний звучит в\n"
        "--periods2 / --periods1 раз выше",
        "frequency of the upper curve in Hz: a decimal from 20 to 20000 (220.5 or 220,5); the "
        "middle one sounds --periods2 / --periods1 times as high",
        Kind::Decimal, nullptr, nullptr, nullptr, &S::pitch, 20, 20000 },
    Option { "--seconds", {}, "S", Group::Sound,
        "длительность, секунды: десятичное число\nот 0.1 до 600",
        "duration in seconds: a decimal from 0.1 to 600", Kind::Decimal, nullptr, nullptr, nullptr,
        &S::seconds, 0.1, 600 },
    Option { "--rate", {}, "HZ", Group::Sound,
        "отсчётов в секунду, от 8000 до 192000; звучат только\n"
        "частоты ниже её половины",
        "samples a second, 8000 to 192000; only frequencies below half of it can be heard",
        Kind::Rate },
    Option { "--output", "-o", "ФАЙЛ", Group::Output,
        "записать ФАЙЛ: картинку PNG с пикселями окна, если имя\n"
        "кончается на .png, рисунок SVG из тех же линий для .svg,\n"
        "звук графиков для .wav и .flac (16 бит) или .ogg (Vorbis);\n"
        "- пишет в стандартный вывод",
        "write FILE: a PNG picture with the pixels of the window if the name ends in .png, an "
        "SVG drawing of the same lines for .svg, the curves as sound for .wav and .flac (16 "
        "bits) or .ogg (Vorbis); - writes to standard output",
        Kind::Output },
    Option { "--format", {}, "png|svg|wav|flac|ogg", Group::Output,
        "что пишет -o -;\n"
        "с именем файла — то же, что его окончание.\n"
        "Двоичный файл в терминал не пишется",
        "what -o - writes; with a file name, the same as its ending. A binary file is not "
        "written to a terminal",
        Kind::Format },
    Option { "--ops", {}, {}, Group::Output,
        "напечатать операции рисования, по одной в строке\n"
        "(brush #000000, fill 0 0 361 361, pen-color #808080,\n"
        "pen-width 2, move 15 341, line 356 341)",
        "print the drawing operations, one a line (brush #000000, fill 0 0 361 361, pen-color "
        "#808080, pen-width 2, move 15 341, line 356 341)",
        Kind::Ops },
    Option { "--help", "-h", {}, Group::Other, "напечатать эту справку и закончить",
        "print this help and exit", Kind::Help },
    Option { "--version", {}, {}, Group::Other,
        "напечатать название и версию программы и закончить",
        "print the program's name and version and exit", Kind::Version },
};

// A heading of the help. The options below it are found by their group value, not by their place
// in the option table.
struct GroupText {
    Group group;
    std::string_view title; // empty for none
    std::string_view englishTitle;
    std::size_t column; // where the help starts the meanings
};

// The order here is the order of the help. A Group without a row would drop its options from the
// help, though they would still be parsed, and usageText relies on helpGroups giving exactly one
// result per row.
constexpr std::array groupTexts {
    GroupText { Group::Picture, "Параметры графиков", "Curves", 18 },
    GroupText { Group::Colours,
        "Цвета, каждый #RRGGBB (# можно опустить; в оболочке его нужно взять в кавычки)",
        "Colours, each #RRGGBB (the # may be left out; a shell needs it quoted)", 18 },
    GroupText { Group::Sound, "Звук, для -o ФАЙЛ.wav, .flac или .ogg",
        "Sound, for -o FILE.wav, .flac or .ogg", 18 },
    GroupText { Group::Output, "Вывод, ровно одно из", "Output, exactly one of", 21 },
    GroupText { Group::Other, {}, {}, 21 },
};

// The value names of the options that are words, in English.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> englishValues { {
    { "ФАЙЛ", "FILE" },
} };

// usageText prints these texts unchanged, so their line breaks are the ones the user sees and an
// edited paragraph has to be broken again by hand.
constexpr HelpTexts russianTexts {
    "zelks-render [ПАРАМЕТР]... (-o ФАЙЛ | -o - --format ФОРМАТ | --ops)",
    "Рисует картинку программы \"Зелки\" без окна или записывает её графики звуком.",
    "Число N: необязательный знак + или -, затем десятичные цифры. Любое значение из\n"
    "32-битного диапазона рисуется как есть, как если бы его набрали в поле программы,\n"
    "даже за пределами диапазона самого поля. Десятичные K, HZ и S пишутся так же,\n"
    "со знаком или без, и могут продолжаться точкой или запятой и ещё цифрами; число\n"
    "вне диапазона параметра не принимается. Параметр можно записать и как\n"
    "--имя=ЗНАЧЕНИЕ; если он указан дважды, действует последний.",
    "Код возврата: 0, когда картинка или звук записаны; 2 при любой ошибке, о которой\n"
    "сообщает одна строка в стандартном потоке ошибок, и тогда файл не пишется.",
};

// Handed out by helpTexts only, since usageText prints the Russian ones. The paragraphs carry no
// line breaks, so wrapping is left to whoever lays them out.
constexpr HelpTexts englishTexts {
    "zelks-render [OPTION]... (-o FILE | -o - --format FORMAT | --ops)",
    "Draws the picture of the program zelks without a window, or writes its curves as sound.",
    "A number N: an optional sign + or -, then decimal digits. Any value of the 32-bit range is "
    "drawn as it is, as if it had been typed into the program's box, even beyond the range of "
    "the box itself. The decimals K, HZ and S are written the same, with a sign or without, and "
    "may go on with a point or a comma and more digits; a number outside the option's range is "
    "refused. An option can also be written as --name=VALUE; when it is given twice, the last "
    "one counts.",
    "Exit status: 0 when the picture or the sound has been written; 2 on any error, which one "
    "line on "
    "standard error reports, and then no file is written.",
};

// The phase entries in list order; "none" stands for no entry selected.
constexpr std::array<std::string_view, 4> phaseEntries { "0", "90", "180", "270" };

// Read in both directions: readCurve goes from name to curve, initialValue from curve to name. The
// names also stand in the --sound row and in readCurve's message, which must change along with
// this table.
constexpr std::array<std::pair<std::string_view, sound::Curve>, 3> curveNames { {
    { "upper", sound::Curve::Upper },
    { "middle", sound::Curve::Middle },
    { "sum", sound::Curve::Sum },
} };

// The outputs by name, as --format and a file's ending give them.
constexpr std::array<std::pair<std::string_view, OutputKind>, 5> formatNames { {
    { "png", OutputKind::Png },
    { "svg", OutputKind::Svg },
    { "wav", OutputKind::Wav },
    { "flac", OutputKind::Flac },
    { "ogg", OutputKind::Ogg },
} };

// Both limits of --rate are inclusive. The meanings in the option table repeat the two numbers in
// words, so they have to be changed together.
constexpr std::int32_t lowestRate = 8000;
constexpr std::int32_t highestRate = 192000;

// A decimal as a message and the help write it: at most two digits after the point, no trailing
// zeros.
std::string decimalText(double value)
{
    // snprintf cuts a longer text off at the buffer's size and still ends it with a zero, so the
    // string made from it is well formed.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown(text);
    // The two digits after the point are there even for a whole number, so the loop stops at the
    // point and leaves the zeros before it alone: 20000.00 becomes "20000." here and "20000"
    // below, while 0.10 becomes "0.1".
    while (shown.ends_with('0'))
        shown.pop_back();
    if (shown.ends_with('.'))
        shown.pop_back();
    return shown;
}

// Matches the whole name or alias exactly, with no abbreviations. The result points into the
// constant table, so it stays valid for the whole run; null means that no option has this name.
const Option* findOption(std::string_view name)
{
    const auto found = std::find_if(options.begin(), options.end(), [name](const Option& option) {
        // Without the test for an empty alias, an empty argument would match the first row that
        // has none.
        return option.name == name || (!option.alias.empty() && option.alias == name);
    });
    return found == options.end() ? nullptr : &*found;
}

// Text typed by the user goes through shownArgument before it enters a message, as the paths do
// when a job is printed.
std::string quoted(std::string_view text)
{
    return "'" + shownArgument(text) + "'";
}

// Every number, whole or decimal, may start with a sign, + or -; a value that reads as a number
// but lies outside the option's range is said to be out of range, never malformed.
// Takes the sign off text; true when it was a minus.
bool takeSign(std::string_view& text)
{
    const bool negative = text.starts_with('-');
    // Just one sign is removed. "+-5" leaves "-5", which then fails the digit test in
    // readDecimalNumber.
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    return negative;
}

// An optional sign, then decimal digits, nothing else. Magnitudes beyond 32 bits are capped at a
// value that is out of every range checked here.
std::optional<std::int64_t> readDecimal(std::string_view text)
{
    const bool negative = takeSign(text);
    const std::optional<std::int64_t> magnitude = text::readDecimalDigits(text);
    if (!magnitude)
        return std::nullopt;
    // The sign is applied in 64 bits, so the lowest 32-bit number can be read: 2147483648 does not
    // fit a positive 32-bit integer, but its negative does.
    return negative ? -*magnitude : *magnitude;
}

// The limits arrive as text so that whole and decimal numbers share one wording. value is the
// argument as typed, sign included, not the number read from it.
std::string outOfRange(std::string_view name, std::string_view value, std::string_view lowest,
    std::string_view highest)
{
    return std::string(name) + ": " + quoted(value) + " — вне диапазона от " + std::string(lowest)
        + " до " + std::string(highest);
}

// Both limits are inclusive, and target is written only on success. Text that is no number and a
// number outside the limits get different messages.
std::optional<std::string> readNumber(std::string_view name, std::string_view value,
    std::int64_t low, std::int64_t high, std::int32_t& target)
{
    const std::optional<std::int64_t> number = readDecimal(value);
    if (!number)
        return std::string(name) + ": " + quoted(value)
            + " — не целое число (необязательный знак, затем десятичные цифры)";
    // The comparison comes before the narrowing below. 3000000000 is refused here, while a cast
    // alone would turn it into -1294967296. The cast keeps the value as long as low and high
    // themselves fit in 32 bits.
    if (*number < low || *number > high)
        return outOfRange(name, value, std::to_string(low), std::to_string(high));
    target = static_cast<std::int32_t>(*number);
    return std::nullopt;
}

// An optional sign, digits, then optionally a point (or a comma, as Russian writes it) and more
// digits.
std::optional<std::string> readDecimalNumber(
    std::string_view name, std::string_view value, double lowest, double highest, double& target)
{
    // The sign is taken from a copy of the view, so that value still holds what was typed when a
    // message quotes it.
    std::string_view digits = value;
    const bool negative = takeSign(digits);
    // An own string is needed because a comma is replaced in it. whole and fraction below are
    // views into this string, so it must not change once they are made.
    std::string text(digits);
    // Finds the first separator only. With "1,25" the text becomes "1.25", with whole "1" and
    // fraction "25"; with "1.2.3" the fraction is "2.3", whose point fails the digit test.
    const std::size_t separator = text.find_first_of(".,");
    if (separator != std::string::npos)
        text[separator] = '.';
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // With no separator the length is npos, and substr then yields the whole text.
    const std::string_view whole = std::string_view(text).substr(0, separator);
    const std::string_view fraction = separator == std::string::npos
        ? std::string_view()
        : std::string_view(text).substr(separator + 1);
    // Digits are required on both sides of a separator, so ".5" and "5." are refused. The test
    // also keeps out forms that from_chars would accept, such as "1e3", "inf" and "nan".
    const bool wellFormed = !whole.empty() && std::all_of(whole.begin(), whole.end(), isDigit)
        && (separator == std::string::npos
            || (!fraction.empty() && std::all_of(fraction.begin(), fraction.end(), isDigit)));
    double magnitude = 0;
    // from_chars expects a point whatever the locale, which is why the comma was replaced.
    // Malformed text is given the same error code as an unreadable one, so a single test below
    // covers both.
    const std::errc read = wellFormed
        ? std::from_chars(text.data(), text.data() + text.size(), magnitude).ec
        : std::errc::invalid_argument;
    // result_out_of_range is let through on purpose: such text is a proper number and gets the
    // range message instead.
    if (read != std::errc() && read != std::errc::result_out_of_range)
        return std::string(name) + ": " + quoted(value)
            + " — не десятичное число (необязательный знак, цифры, затем, если нужно, точка или "
              "запятая и ещё цифры)";
    // When from_chars reports a value out of range, it leaves magnitude at 0, so number means
    // nothing in that case. The condition below therefore looks at read before it compares number
    // with the limits.
    const double number = negative ? -magnitude : magnitude;
    // Digits too many for a double are a number far beyond, or far within, every range here.
    if (read != std::errc() || !(number >= lowest && number <= highest))
        return outOfRange(name, value, decimalText(lowest), decimalText(highest));
    target = number;
    return std::nullopt;
}

// Stores the position in phaseEntries, not the angle: "180" gives 2. The text must match an entry
// exactly, so "+90" or "090" is refused although it reads as a number.
std::optional<std::string> readPhase(
    std::string_view name, std::string_view value, std::int32_t& target)
{
    if (value == "none") {
        target = plot::noPhaseEntry;
        return std::nullopt;
    }
    const auto entry = std::find(phaseEntries.begin(), phaseEntries.end(), value);
    if (entry == phaseEntries.end())
        return std::string(name) + ": " + quoted(value) + " — не одно из 0, 90, 180, 270, none";
    target = static_cast<std::int32_t>(entry - phaseEntries.begin());
    return std::nullopt;
}

// "#RRGGBB", or the same without "#" so that an unquoted value survives a shell.
std::optional<std::string> readColour(
    std::string_view name, std::string_view value, plot::Rgb& target)
{
    // parseHex gets the text with its # in either case, so "ff8000" is read as "#ff8000". The
    // message below still quotes the value as it was typed.
    const std::optional<plot::Rgb> colour
        = value.starts_with('#') ? plot::parseHex(value) : plot::parseHex("#" + std::string(value));
    if (!colour)
        return std::string(name) + ": " + quoted(value) + " — не цвет вида #RRGGBB";
    target = *colour;
    return std::nullopt;
}

// Only text is lowered for the comparison, so suffix must be given in lower case; a capital letter
// in it could not match.
bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    // Without this test a text shorter than the suffix would make the comparison start before the
    // beginning of text.
    if (text.size() < suffix.size())
        return false;
    // The cast to unsigned char is required because tolower is undefined for negative values,
    // which the bytes of a Cyrillic file name can have where char is signed.
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Names are compared exactly, capitals included, so "Sum" is refused.
std::optional<std::string> readCurve(
    std::string_view name, std::string_view value, sound::Curve& target)
{
    for (const auto& [curveName, curve] : curveNames)
        if (value == curveName) {
            target = curve;
            return std::nullopt;
        }
    return std::string(name) + ": " + quoted(value) + " — не одно из upper, middle, sum";
}

// The point is part of what is compared, so "photo.PNG" is a PNG but "photopng" has no known
// ending and gives nullopt.
std::optional<OutputKind> outputOfName(std::string_view path)
{
    for (const auto& [format, output] : formatNames)
        if (endsWithNoCase(path, "." + std::string(format)))
            return output;
    return std::nullopt;
}

// The inverse of the format table. OutputKind::Ops has no row there, because --format cannot ask
// for it, and is covered by the last return. The view refers to a string literal, so it may be
// kept.
std::string_view formatName(OutputKind output)
{
    for (const auto& [format, kind] : formatNames)
        if (kind == output)
            return format;
    return "ops";
}

// Unlike a file's ending, the name is compared with its capitals, so "PNG" is refused here. target
// stays empty until a name matches, which is how resolveFormat knows whether --format was given.
std::optional<std::string> readFormat(
    std::string_view name, std::string_view value, std::optional<OutputKind>& target)
{
    for (const auto& [format, output] : formatNames)
        if (value == format) {
            target = output;
            return std::nullopt;
        }
    return std::string(name) + ": " + quoted(value) + " — не одно из png, svg, wav, flac, ogg";
}

// Sets output, path and pathOption together, so a repeated -o replaces the earlier one. For
// standard output the path names no format, and job.output keeps its old value until resolveFormat
// sets it. A refused name leaves the job as it was.
std::optional<std::string> readOutput(std::string_view name, std::string_view value, RenderJob& job)
{
    if (value != RenderJob::standardOutputPath) {
        const std::optional<OutputKind> output = outputOfName(value);
        if (!output)
            return std::string(name) + ": " + quoted(value)
                + " — имя файла должно кончаться на .png, .svg, .wav, .flac или .ogg";
        job.output = *output;
    }
    job.path = value;
    // Keeps the spelling used, "-o" or "--output", for later messages.
    job.pathOption = name;
    return std::nullopt;
}

// What the options said that the job itself does not keep.
struct Choices {
    // Empty when --format was not given; resolveFormat and the --ops check both depend on that
    // difference.
    std::optional<OutputKind> format;
    std::string formatOption; // --format as typed
};

// name is the option as typed, which the messages repeat.
std::optional<std::string> apply(const Option& option, std::string_view name,
    std::string_view value, RenderJob& job, Choices& choices)
{
    constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when Kind grows.
    switch (option.kind) {
    case Kind::Number:
        // The limits are those of the type itself, so the only well-formed numbers refused are
        // those that do not fit in 32 bits.
        return readNumber(name, value, int32Min, int32Max, job.params.*option.number);
    case Kind::Side:
        return readNumber(name, value, 1, maxSide, job.*option.side);
    case Kind::Ratio:
        return readDecimalNumber(
            name, value, plot::PixelRatio::lowest, plot::PixelRatio::highest, job.pixelRatio);
    case Kind::Phase:
        return readPhase(name, value, job.params.Phase1);
    case Kind::Colour:
        return readColour(name, value, job.params.*option.colour);
    case Kind::Curve:
        return readCurve(name, value, job.sound.curve);
    case Kind::Decimal:
        return readDecimalNumber(
            name, value, option.lowest, option.highest, job.sound.*option.decimal);
    case Kind::Rate:
        return readNumber(name, value, lowestRate, highestRate, job.sound.rate);
    case Kind::Output:
        return readOutput(name, value, job);
    case Kind::Format:
        choices.formatOption = name;
        return readFormat(name, value, choices.format);
    // parseArguments deals with these three itself and does not pass them on to this function.
    case Kind::Ops:
    case Kind::Help:
    case Kind::Version:
        break;
    }
    return std::nullopt;
}

// The output standard output gets from --format, or a file's ending, which --format must then
// name if it is given.
std::optional<std::string> resolveFormat(const Choices& choices, RenderJob& job)
{
    // Must run after the last argument, since -o and --format may come in either order. "-o -"
    // alone is an error, "-o a.png --format png" passes, and "-o a.png --format svg" is refused
    // because the two disagree.
    if (job.toStandardOutput()) {
        if (!choices.format)
            return job.pathOption
                + " -: для стандартного вывода укажите --format png, svg, wav, flac или ogg";
        job.output = *choices.format;
    } else if (choices.format && *choices.format != job.output) {
        return choices.formatOption + " " + std::string(formatName(*choices.format))
            + " не сходится с именем " + quoted(job.path) + ", а оно говорит "
            + std::string(formatName(job.output));
    }
    return std::nullopt;
}

// Why a PNG of the job's size is refused, if it is: its pixels must be held in memory at once, a
// byte each, so no side may pass the largest a plot area has, in device pixels too. The SVG
// drawing and the listing hold no pixels and keep any ratio.
std::optional<std::string> pictureTooLarge(const RenderJob& job)
{
    // Each side has passed its own limit by now, but the product can still be too large: --width
    // 10000 with --pixel-ratio 2 makes a PNG 20000 pixels wide, beyond the 16384 allowed.
    const plot::PixelRatio ratio(job.pixelRatio);
    const std::int32_t width = ratio.deviceSize(job.width);
    const std::int32_t height = ratio.deviceSize(job.height);
    if (width <= maxSide && height <= maxSide)
        return std::nullopt;
    return "--pixel-ratio: картинка PNG вышла бы " + std::to_string(width) + "x"
        + std::to_string(height) + " пикселей, а сторона не больше " + std::to_string(maxSide)
        + " (--width и --height × --pixel-ratio)";
}

// Why the curves cannot be heard as the options set them, if they cannot.
std::optional<std::string> soundProblem(const RenderJob& job)
{
    // Tested before any frequency is computed, because the middle curve sounds at --pitch ×
    // --periods2 / --periods1, which has no value for 0 periods. It applies even when only the
    // middle curve is heard.
    if (job.params.NumP1 <= 0)
        return "--periods1 " + std::to_string(job.params.NumP1)
            + ": у верхнего графика нет высоты звука; для звука число периодов должно быть "
              "больше 0";
    // FLAC's frame header names a rate from 65536 Hz on in tens of hertz only; libFLAC refuses
    // to encode another.
    if (job.output == OutputKind::Flac && job.sound.rate > 65535 && job.sound.rate % 10 != 0)
        return "--rate " + std::to_string(job.sound.rate)
            + ": FLAC записывает частоту выше 65535 Гц, только если она кратна 10";
    // Dividing by 2.0 keeps the half of an odd rate: 11025 gives 5512.5, where integer division
    // would give 5512.
    const double half = job.sound.rate / 2.0;
    const std::string limit = "--rate " + std::to_string(job.sound.rate)
        + ": звучат только частоты ниже " + decimalText(half) + " Гц, а ";
    const double upper = sound::upperFrequency(job.sound);
    // The middle curve matters for Middle and Sum. With 0 periods its frequency is 0, which is
    // below half of any accepted rate.
    if (job.sound.curve != sound::Curve::Upper && job.params.NumP2 != 0) {
        // A negative number of periods is allowed and makes the frequency negative; what the limit
        // applies to is its size.
        const double middle = std::abs(sound::middleFrequency(job.params, job.sound));
        // A frequency of exactly half the rate is refused too: at --rate 8000 the limit is 4000,
        // which --pitch 1000 with four times as many middle periods as upper ones just reaches.
        if (middle >= half)
            return limit + "средний график звучит на " + decimalText(middle)
                + " Гц (--pitch × --periods2 / --periods1)";
    }
    // Checked after the middle curve, so when both are too high in a sum, the message names the
    // middle one.
    if (job.sound.curve != sound::Curve::Middle && upper >= half)
        return limit + "верхний график звучит на " + decimalText(upper) + " Гц (--pitch)";
    return std::nullopt;
}

// The start-up value the help names, empty for an option without one.
std::string initialValue(const Option& option)
{
    // Most of the values below are read from default-constructed objects, so the help follows when
    // a start value in those types changes.
    const plot::PlotParams defaults;
    switch (option.kind) {
    case Kind::Number:
        return std::to_string(defaults.*option.number);
    case Kind::Side:
        return std::to_string(RenderJob {}.*option.side);
    case Kind::Ratio:
        // A fixed text, not read from a RenderJob like the others, so it has to be kept equal to
        // the start value of pixelRatio there.
        return "1";
    case Kind::Phase:
        // Phase1 is a position in the list, so this needs the default to be one of the four
        // entries; the index is not checked.
        return std::string(phaseEntries[static_cast<std::size_t>(defaults.Phase1)]);
    case Kind::Colour:
        return plot::toHex(defaults.*option.colour);
    case Kind::Curve:
        // Finds the name that belongs to the default curve. If no row had it, the result would be
        // empty and the help would show no default.
        for (const auto& [name, curve] : curveNames)
            if (curve == sound::SoundSettings {}.curve)
                return std::string(name);
        break;
    case Kind::Decimal:
        return decimalText(sound::SoundSettings {}.*option.decimal);
    case Kind::Rate:
        return std::to_string(sound::SoundSettings {}.rate);
    case Kind::Output:
    case Kind::Format:
    case Kind::Ops:
    case Kind::Help:
    case Kind::Version:
        break;
    }
    return {};
}

// Builds the left column of the help, such as "-o, --output FILE" in English. A value name missing
// from englishValues, such as "N", is shown unchanged in both languages.
std::string synopsisOf(const Option& option, Language language)
{
    std::string text = option.alias.empty() ? "" : std::string(option.alias) + ", ";
    text += option.name;
    std::string_view value = option.value;
    if (language == Language::English)
        for (const auto& [russian, english] : englishValues)
            if (value == russian)
                value = english;
    if (!value.empty())
        text += " " + std::string(value);
    return text;
}

} // namespace

// Decides whether parseArguments runs soundProblem, so a new sound format must be added here for
// its frequencies to be checked.
bool isSound(OutputKind output)
{
    return output == OutputKind::Wav || output == OutputKind::Flac || output == OutputKind::Ogg;
}

std::ostream& operator<<(std::ostream& out, OutputKind output)
{
    return out << formatName(output);
}

std::ostream& operator<<(std::ostream& out, const RenderJob& job)
{
    return out << "{params " << job.params << ", width " << job.width << ", height " << job.height
               << ", pixelRatio " << job.pixelRatio << ", sound " << job.sound << ", output "
               << job.output << ", path '" << shownArgument(job.path) << "', pathOption '"
               << shownArgument(job.pathOption) << "'}";
}

// args must not include the program's name, which would be refused as an extra argument. Help wins
// over the version even when it comes later, and "--width --help" shows the help instead of
// complaining about the width.
ParseResult parseArguments(std::span<const std::string_view> args)
{
    // Asking for help, and then for the version, is answered whatever else the command line
    // holds, even where the option stands as another option's value or after a mistake.
    for (const Kind asked : { Kind::Help, Kind::Version })
        for (const std::string_view arg : args)
            if (const Option* option = findOption(arg); option != nullptr && option->kind == asked)
                return asked == Kind::Help ? ParseResult { ShowHelp {} }
                                           : ParseResult { ShowVersion {} };
    RenderJob job;
    Choices choices;
    // These two record which outputs were asked for. job.output cannot tell, because it has a
    // value even before an option sets it.
    bool ops = false;
    bool toFile = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        std::string_view name = arg;
        // An optional keeps "--width=" apart from "--width": the first has an empty value, which
        // goes to the reader, while the second takes the next argument.
        std::optional<std::string_view> attached;
        if (arg.starts_with("--")) {
            // Only the first = separates, so "--output=a=b.png" writes to a=b.png. Options with a
            // single dash are not split, and "-o=a.png" is looked up whole and not found.
            const std::size_t equals = arg.find('=');
            if (equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                attached = arg.substr(equals + 1);
            }
        } else if (!arg.starts_with('-') || arg == "-") {
            // A lone - ends up here as well. As the value of -o it has already been consumed
            // together with that option.
            return UsageError { "лишний аргумент " + quoted(arg) + "; параметры начинаются с -" };
        }
        const Option* option = findOption(name);
        if (option == nullptr)
            return UsageError { "неизвестный параметр " + quoted(name) + "; см. --help" };
        if (option->kind == Kind::Help || option->kind == Kind::Version
            || option->kind == Kind::Ops) {
            // A bare help or version option has been answered above; here it carries a value.
            if (attached || option->kind != Kind::Ops)
                return UsageError { std::string(name) + " не принимает значения" };
            ops = true;
            continue;
        }
        // The next argument is taken as it stands, even if it starts with a dash, so that
        // "--amplitude1 -5" works. "--width --height 5" thus offers "--height" as the width, which
        // is refused as not a number.
        std::string_view value;
        if (attached)
            value = *attached;
        else if (k + 1 < args.size())
            value = args[++k];
        else
            return UsageError { std::string(name) + " требует значения" };
        // The readers may have filled part of the job by now, but an error returns without it, so
        // no half-read job gets out.
        if (std::optional<std::string> error = apply(*option, name, value, job, choices))
            return UsageError { *error };
        // True for "-o -" as well, since standard output is chosen through the same option.
        toFile = toFile || option->kind == Kind::Output;
    }
    // Checked after the loop so that it holds for either order. pathOption is set by then, because
    // toFile implies that readOutput succeeded.
    if (ops && toFile)
        return UsageError { "--ops и " + job.pathOption
            + " исключают друг друга; укажите что-то одно" };
    if (!ops && !toFile)
        return UsageError { "не выбран вывод; укажите -o ФАЙЛ.png, -o ФАЙЛ.svg, "
                            "-o ФАЙЛ.wav, -o ФАЙЛ.flac, -o ФАЙЛ.ogg или --ops" };
    // Returns before the size and sound checks, so a ratio or pitch that those would refuse is
    // accepted with --ops.
    if (ops) {
        if (choices.format)
            return UsageError { choices.formatOption + " относится к -o, не к --ops" };
        job.output = OutputKind::Ops;
        return job;
    }
    // Has to come before the next two checks: they depend on job.output, which for standard output
    // is settled only here.
    if (std::optional<std::string> error = resolveFormat(choices, job))
        return UsageError { *error };
    if (job.output == OutputKind::Png)
        if (std::optional<std::string> error = pictureTooLarge(job))
            return UsageError { *error };
    if (isSound(job.output))
        if (std::optional<std::string> error = soundProblem(job))
            return UsageError { *error };
    return job;
}

// Gives one group for each row of groupTexts, in the same order and even if it has no options.
// Within a group the options keep the order of the option table.
std::vector<HelpGroup> helpGroups(Language language)
{
    const bool english = language == Language::English;
    std::vector<HelpGroup> groups;
    for (const GroupText& groupText : groupTexts) {
        HelpGroup group { std::string(english ? groupText.englishTitle : groupText.title), {} };
        for (const Option& option : options)
            if (option.group == groupText.group) {
                std::string meaning(english ? option.englishMeaning : option.meaning);
                // The default is appended to the meaning, for example " (default 1)" for the pixel
                // ratio. Options without a start value, such as --output, get nothing rather than
                // empty brackets.
                if (const std::string initial = initialValue(option); !initial.empty())
                    meaning += (english ? " (default " : " (по умолчанию ") + initial + ")";
                group.options.push_back({ synopsisOf(option, language), std::move(meaning) });
            }
        groups.push_back(std::move(group));
    }
    return groups;
}

HelpTexts helpTexts(Language language)
{
    return language == Language::English ? englishTexts : russianTexts;
}

// Lays out the Russian help only; other layouts and the English text can be built from helpGroups
// and helpTexts.
std::string usageText()
{
    const std::vector<HelpGroup> groups = helpGroups(Language::Russian);
    std::string text = "Запуск: " + std::string(russianTexts.synopsis) + "\n"
        + std::string(russianTexts.purpose) + "\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        text += "\n";
        // The last group has no title and is set off by the blank line alone.
        if (!groups[g].title.empty())
            text += groups[g].title + ":\n";
        // The column comes from groupTexts by position, which works because helpGroups keeps its
        // rows in step with that table. Leaving out or sorting groups there would pair them with
        // the wrong columns.
        const std::size_t column = groupTexts[g].column;
        for (const text::OptionHelp& option : groups[g].options)
            text::appendOptionHelp(text, option.synopsis, option.meaning, column);
    }
    for (std::string_view note : { russianTexts.numbers, russianTexts.exitStatus })
        text += "\n" + std::string(note) + "\n";
    return text;
}

} // namespace render
