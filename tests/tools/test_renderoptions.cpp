// The command line of zelks-render in process: each row gives the arguments and the one result
// they must parse to, a render job, the help or the exact message.
#include "tools/renderoptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using render::OutputKind;
using render::RenderJob;

// One row of the table: the arguments and the result wanted from them. The builders job, help,
// version and message below fill it by position in braces, so a field moved or put in between must
// be moved in all four as well. The test picks its branch from these fields in the order help,
// version, message, job.
struct ParseCase {
    // Used unchanged as the last part of the GoogleTest name, so it must be unique in the table
    // and hold just ASCII letters, digits and underscores. The pointer owns nothing; the rows give
    // string literals, which live as long as the program.
    const char* name;
    // Arguments without the program's name. The strings are owned here because the test hands the
    // parser views into them.
    std::vector<std::string> args;
    // The job expected, as a change of the default job; unused when help, version or message is
    // given.
    std::function<void(RenderJob&)> job;
    // Tested before the other expectations; while it is true the remaining fields are not looked
    // at.
    bool help = false;
    // Empty means that no message is expected, so a row cannot ask for an empty message: it would
    // fall through to the job branch. The text is compared as a whole, quotes and escapes
    // included.
    std::string message; // the whole message expected
    // Stands last, after the message, which is why the builders give it as the final value in
    // their braces.
    bool version = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failed row would be shown as the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

// What the parser gave, for the message of a check that wanted something else.
std::string describe(const render::ParseResult& result)
{
    // The branches try the alternatives one by one, and the last one takes whatever is left to be
    // a job. If ParseResult gained another alternative without a branch here, std::get would throw
    // std::bad_variant_access instead of describing it.
    std::ostringstream out;
    if (std::holds_alternative<render::ShowHelp>(result))
        out << "help";
    else if (std::holds_alternative<render::ShowVersion>(result))
        out << "version";
    else if (const auto* error = std::get_if<render::UsageError>(&result))
        out << "message \"" << error->message << '"';
    else
        out << "job " << std::get<RenderJob>(result);
    return out.str();
}

// An empty fixture that ties the test body to the rows: GoogleTest makes a new object for each
// row, so nothing carries over from one row to the next.
class ArgumentParsing : public testing::TestWithParam<ParseCase> { };

// The branch is chosen by what the row expects, not by what the parser returned. A result of the
// wrong kind therefore fails in the expected branch, and describe adds what came instead, for
// example a usage message where a job was wanted.
TEST_P(ArgumentParsing, GivesTheJobTheHelpOrTheMessage)
{
    const ParseCase& c = GetParam();
    // The views point into the strings of the row, which GoogleTest keeps for the whole run. The
    // vector itself lives to the end of the test body, past the last use of the result.
    const std::vector<std::string_view> args(c.args.begin(), c.args.end());
    const render::ParseResult result = render::parseArguments(args);
    if (c.help) {
        // EXPECT is enough here and for the version, since nothing is read from the result
        // afterwards.
        EXPECT_TRUE(std::holds_alternative<render::ShowHelp>(result)) << describe(result);
    } else if (c.version) {
        EXPECT_TRUE(std::holds_alternative<render::ShowVersion>(result)) << describe(result);
    } else if (!c.message.empty()) {
        // std::get_if gives null when the variant holds another alternative, so a wrong kind of
        // result becomes a failed check and not an exception.
        const auto* error = std::get_if<render::UsageError>(&result);
        // ASSERT leaves the test body on failure; with EXPECT the next line would dereference a
        // null pointer.
        ASSERT_NE(error, nullptr) << describe(result);
        EXPECT_EQ(error->message, c.message);
    } else {
        // Starts from the default job, so a row states just what its arguments change. The fields
        // it leaves alone are expected at their defaults, and an option that spills over into a
        // neighbouring field is caught, as far as the comparison below covers that field.
        RenderJob expected;
        // Calling an empty std::function throws std::bad_function_call. The rows of help, version
        // and message hold such an empty one, but they have been dealt with in the branches above.
        c.job(expected);
        const auto* job = std::get_if<RenderJob>(&result);
        ASSERT_NE(job, nullptr) << describe(result);
        // Compares with RenderJob's own ==, so a field added to the job is checked here just as
        // far as that operator takes it into account.
        EXPECT_EQ(*job, expected);
    }
}

using Args = std::vector<std::string>;

// The change is stored, not run: the test applies it to a default job when the row's turn comes.
// It can be a plain function such as ops, a lambda, or what png and output return.
ParseCase job(const char* name, Args args, std::function<void(RenderJob&)> change)
{
    // The last three values switch the other expectations off: no help, an empty message, no
    // version.
    return ParseCase { name, std::move(args), std::move(change), false, {}, false };
}

// The null pointer becomes an empty std::function, since no job is built for such a row.
ParseCase help(const char* name, Args args)
{
    return ParseCase { name, std::move(args), nullptr, true, {}, false };
}

// Differs from help just in which of the two flags is set. They are both bool and stand on either
// side of the message, so a mix-up would still compile.
ParseCase version(const char* name, Args args)
{
    return ParseCase { name, std::move(args), nullptr, false, {}, true };
}

// The text must not be empty, because an empty one counts as no message. Taking a std::string lets
// a row join its own beginning with one of the shared endings below.
ParseCase message(const char* name, Args args, std::string text)
{
    return ParseCase { name, std::move(args), nullptr, false, std::move(text), false };
}

// Touches neither path nor pathOption, so a listing is expected to leave both at their defaults.
// Passed to job as it is, or called first in a row's lambda before the other changes.
void ops(RenderJob& j)
{
    j.output = OutputKind::Ops;
}

// Expected change for a PNG named with -o; more adds what the row's other options do. A row that
// spells the option --output cannot use this and writes the fields out itself.
std::function<void(RenderJob&)> png(std::string path, std::function<void(RenderJob&)> more = {})
{
    // Captures by value because the closure runs long after png has returned; references to path
    // and more would dangle by then.
    return [=](RenderJob& j) {
        j.output = OutputKind::Png;
        j.path = path;
        // The job remembers the spelling the option was given in, so -o and --output lead to jobs
        // that differ in this field.
        j.pathOption = "-o";
        // Empty when the row has nothing to add, and calling it then would throw. It runs last, so
        // it may also override the fields set above.
        if (more)
            more(j);
    };
}

// The same as png for a kind given by the row; the path may also be "-" for standard output, where
// the kind comes from --format and not from a file ending.
std::function<void(RenderJob&)> output(
    OutputKind kind, std::string path, std::function<void(RenderJob&)> more = {})
{
    // Copies kind, path and more into the closure, which outlives this call.
    return [=](RenderJob& j) {
        j.output = kind;
        j.path = path;
        j.pathOption = "-o";
        if (more)
            more(j);
    };
}

// Ending shared by the messages about whole numbers; it follows the closing quote of the value, as
// in --scale: '1.5'. The rows wrap their beginning in std::string, since two character pointers
// cannot be added.
constexpr const char* notANumber
    = " — не целое число (необязательный знак, затем десятичные цифры)";
// The same for decimals. A point or comma needs digits on both sides, so "2." and ".5" end in this
// text, and so do "2e0" and "nan". A well-formed number such as -1.5 gets the range message
// instead.
constexpr const char* notADecimal
    = " — не десятичное число (необязательный знак, цифры, затем, если нужно, точка или запятая "
      "и ещё цифры)";

// Rows at a limit come in pairs. A PNG side may be at most 16384 device pixels: 13107 × 1.25 =
// 16383.75 passes, 13108 × 1.25 = 16385 does not. The size is judged on the final values: a height
// of 16384 replaced by 4096 at ratio 4 gives 16384 and passes. A curve must sound below half the
// rate, and half itself is refused: 4000 Hz at rate 8000. The sign of the periods drops out: 2700
// × 9 / 3 = 8100 Hz is too high for rate 16000. Help wins over the version in either order.
INSTANTIATE_TEST_SUITE_P(Table, ArgumentParsing,
    testing::Values(job("listing_of_the_defaults", { "--ops" }, ops),
        job("png_file", { "-o", "a.png" }, png("a.png")),
        job("svg_file_long_form_with_equals", { "--output=b.SVG" },
            [](RenderJob& j) {
                // The ending is matched whatever its case, while the path keeps the case it was
                // given in. Written out because png and output both expect the spelling -o.
                j.output = OutputKind::Svg, j.path = "b.SVG", j.pathOption = "--output";
            }),
        job("every_number_option",
            { "--periods1", "-3", "--amplitude1=45", "--periods2", "+0", "--amplitude2", "-7",
                "--scale", "2147483647", "--detail", "-2147483648", "--ops" },
            [](RenderJob& j) {
                // A value may begin with a dash: -3 after --periods1 is its value and not another
                // option.
                ops(j);
                // A leading plus is accepted too, so +0 gives 0.
                j.params.NumP1 = -3, j.params.Amplitud1 = 45, j.params.NumP2 = 0;
                // The scale goes to period1; its value here is the highest that a 32-bit int
                // holds.
                j.params.Amplitud2 = -7, j.params.period1 = 2147483647;
                // The lowest 32-bit int, written as a difference because 2147483648 itself does
                // not fit an int, and the minus would be applied to a literal of a wider type.
                j.params.Detail1 = -2147483647 - 1;
            }),
        job("phase_none", { "--phase", "none", "--ops" },
            [](RenderJob& j) { ops(j), j.params.Phase1 = -1; }),
        job("phase_270", { "--phase=270", "--ops" },
            [](RenderJob& j) { ops(j), j.params.Phase1 = 3; }),
        job("sizes_at_their_limits", { "--width", "1", "--height", "16384", "-o", "c.png" },
            png("c.png", [](RenderJob& j) { j.width = 1, j.height = 16384; })),
        job("pixel_ratio_with_a_point", { "--pixel-ratio", "1.25", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 1.25; })),
        job("pixel_ratio_with_a_comma", { "--pixel-ratio=1,5", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 1.5; })),
        job("pixel_ratio_at_its_limits",
            { "--pixel-ratio", "4", "--pixel-ratio", "1.000", "--ops" },
            [](RenderJob& j) { ops(j), j.pixelRatio = 1.0; }),
        job("pixel_ratio_highest", { "--pixel-ratio", "4.0", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 4.0; })),
        // A PNG's side is bounded in device pixels; SVG and the listing hold no pixels.
        job("png_of_the_largest_device_size",
            { "--pixel-ratio", "4", "--width", "4096", "--height", "16384", "--height", "4096",
                "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 4, j.width = 4096, j.height = 4096; })),
        job("png_just_below_the_largest_at_an_odd_ratio",
            { "--pixel-ratio", "1.25", "--width", "13107", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 1.25, j.width = 13107; })),
        message("png_past_the_largest_device_size",
            { "--pixel-ratio", "4", "--width", "16384", "--height", "16384", "-o", "a.png" },
            "--pixel-ratio: картинка PNG вышла бы 65536x65536 пикселей, а сторона не больше "
            "16384 (--width и --height × --pixel-ratio)"),
        message("png_one_device_pixel_too_high_at_an_odd_ratio",
            { "--height", "13108", "--pixel-ratio", "1,25", "-o", "-", "--format", "png" },
            "--pixel-ratio: картинка PNG вышла бы 451x16385 пикселей, а сторона не больше 16384 "
            "(--width и --height × --pixel-ratio)"),
        job("svg_of_the_largest_side_at_the_highest_ratio",
            { "--pixel-ratio", "4", "--width", "16384", "--height", "16384", "-o", "a.svg" },
            output(OutputKind::Svg, "a.svg",
                [](RenderJob& j) { j.pixelRatio = 4, j.width = 16384, j.height = 16384; })),
        job("listing_of_the_largest_side_at_the_highest_ratio",
            { "--pixel-ratio", "4", "--width", "16384", "--ops" },
            [](RenderJob& j) { ops(j), j.pixelRatio = 4, j.width = 16384; }),
        job("pixel_ratio_many_digits", { "--pixel-ratio", "1.3333333333333333", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 1.3333333333333333; })),
        job("colours_with_and_without_hash",
            { "--background", "#ff0000", "--axes", "00FF00", "--color1", "#0000Ff", "--color2",
                "123456", "--color3", "#ABCDEF", "--ops" },
            [](RenderJob& j) {
                ops(j);
                // The option numbers and the field numbers are two apart: Color1 is the background
                // and Color2 the axes, so --color1 lands in Color3.
                j.params.Color1 = { 255, 0, 0 }, j.params.Color2 = { 0, 255, 0 };
                // Hexadecimal digits count in either case, #0000Ff giving 255 for blue, and 123456
                // is read without its hash.
                j.params.Color3 = { 0, 0, 255 }, j.params.Color4 = { 0x12, 0x34, 0x56 };
                j.params.Color5 = { 0xAB, 0xCD, 0xEF };
            }),
        job("the_last_of_a_repeated_option_counts", { "--scale", "5", "--scale", "6", "--ops" },
            [](RenderJob& j) { ops(j), j.params.period1 = 6; }),
        job("cyrillic_file_name", { "-o", "зелки.png" }, png("зелки.png")),
        help("help_alone", { "--help" }), help("short_help_alone", { "-h" }),
        help("help_after_a_job", { "--ops", "--scale", "3", "--help" }),
        help("help_after_an_unknown_option", { "--frobnicate", "-h" }),
        help("help_after_a_bad_number", { "--scale", "x", "--help" }),
        help("help_where_a_value_stands", { "--width", "--help" }),
        help("help_after_a_stray_argument", { "stray", "--help" }),
        help("help_with_both_outputs", { "--ops", "-o", "a.png", "-h" }),
        message("help_with_a_value", { "--help=yes" }, "--help не принимает значения"),
        version("version_alone", { "--version" }),
        version("version_after_a_job", { "-o", "a.png", "--version" }),
        version("version_after_an_unknown_option", { "--frobnicate", "--version" }),
        version("version_where_a_value_stands", { "--width", "--version" }),
        help("help_before_the_version", { "--help", "--version" }),
        help("help_after_the_version", { "--version", "-h" }),
        message("version_with_a_value", { "--version=2" }, "--version не принимает значения"),
        message("ops_with_a_value", { "--ops=1" }, "--ops не принимает значения"),
        message("no_output", { "--scale", "3" },
            "не выбран вывод; укажите -o ФАЙЛ.png, -o ФАЙЛ.svg, -o ФАЙЛ.wav, -o ФАЙЛ.flac, "
            "-o ФАЙЛ.ogg или --ops"),
        message("both_outputs", { "--ops", "--output", "a.svg" },
            "--ops и --output исключают друг друга; укажите что-то одно"),
        message("unknown_option", { "--frobnicate" },
            "неизвестный параметр '--frobnicate'; см. --help"),
        message("stray_argument", { "--ops", "extra" },
            "лишний аргумент 'extra'; параметры начинаются с -"),
        message("a_lone_dash", { "-" }, "лишний аргумент '-'; параметры начинаются с -"),
        message("missing_value", { "--ops", "--detail" }, "--detail требует значения"),
        message("not_a_number", { "--scale", "1.5" }, std::string("--scale: '1.5'") + notANumber),
        message("empty_value", { "--periods2=" }, std::string("--periods2: ''") + notANumber),
        message("beyond_32_bits", { "--detail", "2147483648" },
            "--detail: '2147483648' — вне диапазона от -2147483648 до 2147483647"),
        message("width_0", { "--width", "0" }, "--width: '0' — вне диапазона от 1 до 16384"),
        message("height_above_the_limit", { "--height", "16385" },
            "--height: '16385' — вне диапазона от 1 до 16384"),
        message("pixel_ratio_below_1", { "--pixel-ratio", "0.75" },
            "--pixel-ratio: '0.75' — вне диапазона от 1 до 4"),
        message("pixel_ratio_above_4", { "--pixel-ratio", "4.01" },
            "--pixel-ratio: '4.01' — вне диапазона от 1 до 4"),
        message("pixel_ratio_of_many_whole_digits", { "--pixel-ratio", "100000000000000000000000" },
            "--pixel-ratio: '100000000000000000000000' — вне диапазона от 1 до 4"),
        message("pixel_ratio_without_digits_after_the_point", { "--pixel-ratio", "2." },
            std::string("--pixel-ratio: '2.'") + notADecimal),
        message("pixel_ratio_without_a_whole_part", { "--pixel-ratio", ".5" },
            std::string("--pixel-ratio: '.5'") + notADecimal),
        // One rule for signs: a decimal takes one as a whole number does, and a number outside
        // the range is out of range, whatever its sign.
        job("pixel_ratio_with_a_plus", { "--pixel-ratio", "+2", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.pixelRatio = 2; })),
        message("pixel_ratio_negative", { "--pixel-ratio", "-1.5" },
            "--pixel-ratio: '-1.5' — вне диапазона от 1 до 4"),
        message("pixel_ratio_of_more_digits_than_a_double_holds",
            { "--pixel-ratio", "1" + std::string(400, '0') },
            "--pixel-ratio: '1" + std::string(400, '0') + "' — вне диапазона от 1 до 4"),
        message("pixel_ratio_sign_alone", { "--pixel-ratio", "+" },
            std::string("--pixel-ratio: '+'") + notADecimal),
        message("pixel_ratio_two_signs", { "--pixel-ratio", "+-2" },
            std::string("--pixel-ratio: '+-2'") + notADecimal),
        message("pixel_ratio_sign_after_the_point", { "--pixel-ratio", "2.-5" },
            std::string("--pixel-ratio: '2.-5'") + notADecimal),
        message("pixel_ratio_with_an_exponent", { "--pixel-ratio", "2e0" },
            std::string("--pixel-ratio: '2e0'") + notADecimal),
        message("pixel_ratio_with_two_points", { "--pixel-ratio", "1.5.0" },
            std::string("--pixel-ratio: '1.5.0'") + notADecimal),
        message("pixel_ratio_not_a_number", { "--pixel-ratio", "nan" },
            std::string("--pixel-ratio: 'nan'") + notADecimal),
        message("pixel_ratio_empty", { "--pixel-ratio=" },
            std::string("--pixel-ratio: ''") + notADecimal),
        message(
            "pixel_ratio_missing", { "--ops", "--pixel-ratio" }, "--pixel-ratio требует значения"),
        message("phase_not_an_entry", { "--phase", "45" },
            "--phase: '45' — не одно из 0, 90, 180, 270, none"),
        message("colour_name", { "--axes", "red" }, "--axes: 'red' — не цвет вида #RRGGBB"),
        message("file_of_another_kind", { "-o", "a.jpg" },
            "-o: 'a.jpg' — имя файла должно кончаться на .png, .svg, .wav, .flac или .ogg"),
        message("newline_in_a_value", { "--periods1", "1\n2" },
            std::string("--periods1: '1\\n2'") + notANumber),
        message("control_characters_in_an_option", { std::string("--a\tb\r\x1b\x7f") },
            "неизвестный параметр '--a\\tb\\r\\x1B\\x7F'; см. --help"),
        message("file_name_with_a_newline", { "-o", "a\n.jpg" },
            "-o: 'a\\n.jpg' — имя файла должно кончаться на .png, .svg, .wav, .flac или .ogg"),
        // Sound: the files, their options, standard output and what cannot be heard.
        job("sound_files_by_their_endings", { "-o", "a.WAV" }, output(OutputKind::Wav, "a.WAV")),
        job("flac_file", { "-o", "b.flac" }, output(OutputKind::Flac, "b.flac")),
        job("ogg_file_with_a_format_that_agrees", { "--format", "ogg", "-o", "c.ogg" },
            output(OutputKind::Ogg, "c.ogg")),
        job("every_sound_option",
            { "--sound", "upper", "--pitch", "330,5", "--seconds=0.1", "--rate", "192000", "-o",
                "a.wav" },
            output(OutputKind::Wav, "a.wav",
                [](RenderJob& j) {
                    // In the order curve, pitch, seconds, rate. The pitch was given with a comma,
                    // 330,5; the seconds stand at their lower limit and the rate at its upper one.
                    j.sound = { sound::Curve::Upper, 330.5, 0.1, 192000 };
                })),
        job("sound_options_at_their_other_limits",
            { "--sound", "middle", "--pitch", "20", "--seconds", "600", "--rate", "8000", "-o",
                "a.flac" },
            output(OutputKind::Flac, "a.flac",
                [](RenderJob& j) {
                    // The opposite ends: the longest sound at the lowest rate, with the lowest
                    // pitch. All three limits belong to their ranges.
                    j.sound = { sound::Curve::Middle, 20, 600, 8000 };
                })),
        job("sound_options_ignored_by_a_picture", { "--sound", "upper", "--rate", "8000", "-o", "a.png" },
            png("a.png", [](RenderJob& j) { j.sound.curve = sound::Curve::Upper, j.sound.rate = 8000; })),
        job("picture_options_ignored_by_a_sound",
            { "--scale", "0", "--detail", "-1", "--width", "1", "--background", "ffffff", "-o",
                "a.ogg" },
            output(OutputKind::Ogg, "a.ogg",
                [](RenderJob& j) {
                    // Picture options are still parsed and stored when the output is a sound, so
                    // the job must carry them; a scale of 0 and a detail of -1 are no errors here.
                    j.params.period1 = 0, j.params.Detail1 = -1, j.width = 1;
                    j.params.Color1 = { 255, 255, 255 };
                })),
        job("standard_output_with_its_format", { "-o", "-", "--format", "wav" },
            output(OutputKind::Wav, "-")),
        job("standard_output_png", { "--format=png", "--output", "-" },
            [](RenderJob& j) {
                // The dash has no ending to tell the kind, so it comes from --format, which may
                // stand before the output option. Written out for the spelling --output.
                j.output = OutputKind::Png, j.path = "-", j.pathOption = "--output";
            }),
        job("middle_curve_of_no_periods_is_not_checked_against_the_rate",
            { "--periods2", "0", "--pitch", "20000", "--sound", "middle", "-o", "a.wav" },
            output(OutputKind::Wav, "a.wav",
                [](RenderJob& j) {
                    // With no periods the middle curve's frequency works out as 20000 × 0 = 0 Hz,
                    // so there is nothing to hold against the rate. The pitch itself is at its
                    // upper limit and still below 24000 Hz, half the default rate of 48000.
                    j.params.NumP2 = 0, j.sound.pitch = 20000, j.sound.curve = sound::Curve::Middle;
                })),
        job("mirrored_middle_curve_just_below_half_the_rate",
            { "--periods2", "-8", "--pitch", "11999.99", "-o", "a.wav" },
            output(OutputKind::Wav, "a.wav",
                [](RenderJob& j) { j.params.NumP2 = -8, j.sound.pitch = 11999.99; })),
        message("standard_output_without_a_format", { "-o", "-" },
            "-o -: для стандартного вывода укажите --format png, svg, wav, flac или ogg"),
        message("format_that_disagrees_with_the_name", { "-o", "a.png", "--format", "wav" },
            "--format wav не сходится с именем 'a.png', а оно говорит png"),
        message("format_not_known", { "-o", "-", "--format", "mp3" },
            "--format: 'mp3' — не одно из png, svg, wav, flac, ogg"),
        message("format_with_ops", { "--ops", "--format", "svg" },
            "--format относится к -o, не к --ops"),
        message("sound_not_a_curve", { "--sound", "lower", "-o", "a.wav" },
            "--sound: 'lower' — не одно из upper, middle, sum"),
        message("pitch_below_20", { "--pitch", "19.99", "-o", "a.wav" },
            "--pitch: '19.99' — вне диапазона от 20 до 20000"),
        message("pitch_above_20000", { "--pitch", "20000.01", "-o", "a.wav" },
            "--pitch: '20000.01' — вне диапазона от 20 до 20000"),
        message("pitch_negative", { "--pitch", "-5", "-o", "a.wav" },
            "--pitch: '-5' — вне диапазона от 20 до 20000"),
        message("pitch_minus_zero", { "--pitch", "-0", "-o", "a.wav" },
            "--pitch: '-0' — вне диапазона от 20 до 20000"),
        job("pitch_with_a_plus", { "--pitch", "+220", "-o", "a.wav" },
            output(OutputKind::Wav, "a.wav", [](RenderJob& j) { j.sound.pitch = 220; })),
        job("seconds_with_a_plus_and_a_comma", { "--seconds=+0,5", "-o", "a.wav" },
            output(OutputKind::Wav, "a.wav", [](RenderJob& j) { j.sound.seconds = 0.5; })),
        message("seconds_negative", { "--seconds", "-3", "-o", "a.wav" },
            "--seconds: '-3' — вне диапазона от 0.1 до 600"),
        job("rate_with_a_plus", { "--rate", "+44100", "-o", "a.wav" },
            output(OutputKind::Wav, "a.wav", [](RenderJob& j) { j.sound.rate = 44100; })),
        message("rate_negative", { "--rate", "-48000", "-o", "a.wav" },
            "--rate: '-48000' — вне диапазона от 8000 до 192000"),
        message("pitch_not_a_decimal", { "--pitch", "1e3", "-o", "a.wav" },
            std::string("--pitch: '1e3'") + notADecimal),
        message("seconds_below_a_tenth", { "--seconds", "0.09", "-o", "a.wav" },
            "--seconds: '0.09' — вне диапазона от 0.1 до 600"),
        message("seconds_above_600", { "--seconds", "600.5", "-o", "a.wav" },
            "--seconds: '600.5' — вне диапазона от 0.1 до 600"),
        message("rate_below_8000", { "--rate", "7999", "-o", "a.wav" },
            "--rate: '7999' — вне диапазона от 8000 до 192000"),
        message("rate_above_192000", { "--rate", "192001", "-o", "a.wav" },
            "--rate: '192001' — вне диапазона от 8000 до 192000"),
        message("rate_not_whole", { "--rate", "44100.5", "-o", "a.wav" },
            std::string("--rate: '44100.5'") + notANumber),
        message("flac_rate_above_65535_not_in_tens", { "--rate", "88201", "-o", "a.flac" },
            "--rate 88201: FLAC записывает частоту выше 65535 Гц, только если она кратна 10"),
        message("flac_rate_above_65535_not_in_tens_to_a_stream",
            { "--rate", "96001", "-o", "-", "--format", "flac" },
            "--rate 96001: FLAC записывает частоту выше 65535 Гц, только если она кратна 10"),
        message("no_periods_of_the_upper_curve", { "--periods1", "0", "-o", "a.wav" },
            "--periods1 0: у верхнего графика нет высоты звука; для звука число периодов должно "
            "быть больше 0"),
        message("negative_periods_of_the_upper_curve_even_for_the_middle_one",
            { "--periods1", "-4", "--sound", "middle", "-o", "-", "--format", "ogg" },
            "--periods1 -4: у верхнего графика нет высоты звука; для звука число периодов должно "
            "быть больше 0"),
        message("upper_curve_at_half_the_rate", { "--pitch", "4000", "--rate", "8000", "--sound", "upper", "-o", "a.wav" },
            "--rate 8000: звучат только частоты ниже 4000 Гц, а верхний график звучит на 4000 Гц "
            "(--pitch)"),
        message("middle_curve_at_half_the_rate", { "--pitch", "12000", "-o", "a.flac" },
            "--rate 48000: звучат только частоты ниже 24000 Гц, а средний график звучит на 24000 "
            "Гц (--pitch × --periods2 / --periods1)"),
        message("mirrored_middle_curve_above_half_the_rate",
            { "--periods2", "-9", "--periods1", "3", "--pitch", "2700", "--rate", "16000", "-o", "a.ogg" },
            "--rate 16000: звучат только частоты ниже 8000 Гц, а средний график звучит на 8100 "
            "Гц (--pitch × --periods2 / --periods1)")),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

} // namespace
