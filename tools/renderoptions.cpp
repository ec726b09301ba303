#include "renderoptions.h"

#include "plot/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <optional>

namespace render {

namespace {

enum class Kind { Number, Side, Phase, Colour, Output, Ops, Help };

struct Option {
    std::string_view name;
    Kind kind;
    std::int32_t plot::PlotParams::*number = nullptr;
    plot::Rgb plot::PlotParams::*colour = nullptr;
    std::int32_t RenderJob::*side = nullptr;
};

using P = plot::PlotParams;

constexpr std::array options {
    Option { "--periods1", Kind::Number, &P::NumP1 },
    Option { "--amplitude1", Kind::Number, &P::Amplitud1 },
    Option { "--periods2", Kind::Number, &P::NumP2 },
    Option { "--amplitude2", Kind::Number, &P::Amplitud2 },
    Option { "--scale", Kind::Number, &P::period1 },
    Option { "--detail", Kind::Number, &P::Detail1 },
    Option { "--phase", Kind::Phase },
    Option { "--width", Kind::Side, nullptr, nullptr, &RenderJob::width },
    Option { "--height", Kind::Side, nullptr, nullptr, &RenderJob::height },
    Option { "--background", Kind::Colour, nullptr, &P::Color1 },
    Option { "--axes", Kind::Colour, nullptr, &P::Color2 },
    Option { "--color1", Kind::Colour, nullptr, &P::Color3 },
    Option { "--color2", Kind::Colour, nullptr, &P::Color4 },
    Option { "--color3", Kind::Colour, nullptr, &P::Color5 },
    Option { "-o", Kind::Output },
    Option { "--output", Kind::Output },
    Option { "--ops", Kind::Ops },
    Option { "--help", Kind::Help },
    Option { "-h", Kind::Help },
};

// The phase entries in list order; "none" stands for no entry selected.
constexpr std::array<std::string_view, 4> phaseEntries { "0", "90", "180", "270" };

const Option* findOption(std::string_view name)
{
    const auto found = std::find_if(options.begin(), options.end(),
        [name](const Option& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// An optional sign, then decimal digits, nothing else. Magnitudes beyond 64 bits are capped
// at a value that is out of every range checked here.
std::optional<std::int64_t> readDecimal(std::string_view text)
{
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    constexpr std::int64_t cap = std::int64_t { 1 } << 40;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = std::min(magnitude * 10 + (c - '0'), cap);
    }
    return negative ? -magnitude : magnitude;
}

std::optional<std::string> readNumber(std::string_view name, std::string_view value,
    std::int64_t low, std::int64_t high, std::int32_t& target)
{
    const std::optional<std::int64_t> number = readDecimal(value);
    if (!number)
        return std::string(name) + ": " + quoted(value)
            + " is not a whole number (an optional sign, then decimal digits)";
    if (*number < low || *number > high)
        return std::string(name) + ": " + quoted(value) + " lies outside " + std::to_string(low)
            + " to " + std::to_string(high);
    target = static_cast<std::int32_t>(*number);
    return std::nullopt;
}

std::optional<std::string> readPhase(
    std::string_view name, std::string_view value, std::int32_t& target)
{
    if (value == "none") {
        target = plot::noPhaseEntry;
        return std::nullopt;
    }
    const auto entry = std::find(phaseEntries.begin(), phaseEntries.end(), value);
    if (entry == phaseEntries.end())
        return std::string(name) + ": " + quoted(value) + " is not one of 0, 90, 180, 270, none";
    target = static_cast<std::int32_t>(entry - phaseEntries.begin());
    return std::nullopt;
}

// "#RRGGBB", or the same without "#" so that an unquoted value survives a shell.
std::optional<std::string> readColour(
    std::string_view name, std::string_view value, plot::Rgb& target)
{
    const std::optional<plot::Rgb> colour
        = value.starts_with('#') ? plot::parseHex(value) : plot::parseHex("#" + std::string(value));
    if (!colour)
        return std::string(name) + ": " + quoted(value) + " is not a colour #RRGGBB";
    target = *colour;
    return std::nullopt;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::optional<std::string> readOutput(std::string_view name, std::string_view value, RenderJob& job)
{
    if (endsWithNoCase(value, ".png"))
        job.output = OutputKind::Png;
    else if (endsWithNoCase(value, ".svg"))
        job.output = OutputKind::Svg;
    else
        return std::string(name) + ": " + quoted(value) + " does not end in .png or .svg";
    job.path = value;
    job.pathOption = name;
    return std::nullopt;
}

std::optional<std::string> apply(const Option& option, std::string_view value, RenderJob& job)
{
    constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
    switch (option.kind) {
    case Kind::Number:
        return readNumber(option.name, value, int32Min, int32Max, job.params.*option.number);
    case Kind::Side:
        return readNumber(option.name, value, 1, maxSide, job.*option.side);
    case Kind::Phase:
        return readPhase(option.name, value, job.params.Phase1);
    case Kind::Colour:
        return readColour(option.name, value, job.params.*option.colour);
    case Kind::Output:
        return readOutput(option.name, value, job);
    case Kind::Ops:
    case Kind::Help:
        break;
    }
    return std::nullopt;
}

std::string defaultsLine(std::string_view option, std::string_view meaning, std::int32_t value)
{
    std::string line = "  " + std::string(option);
    line.resize(18, ' ');
    return line + std::string(meaning) + " (default " + std::to_string(value) + ")\n";
}

std::string colourLine(std::string_view option, std::string_view meaning, plot::Rgb value)
{
    std::string line = "  " + std::string(option);
    line.resize(18, ' ');
    return line + std::string(meaning) + " (default " + plot::toHex(value) + ")\n";
}

} // namespace

ParseResult parseArguments(std::span<const std::string_view> args)
{
    RenderJob job;
    bool ops = false;
    bool toFile = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        std::string_view name = arg;
        std::optional<std::string_view> attached;
        if (arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            if (equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                attached = arg.substr(equals + 1);
            }
        } else if (!arg.starts_with('-') || arg == "-") {
            return UsageError { "unexpected argument " + quoted(arg) + "; options start with -" };
        }
        const Option* option = findOption(name);
        if (option == nullptr)
            return UsageError { "unknown option " + quoted(name) + "; see --help" };
        if (option->kind == Kind::Help || option->kind == Kind::Ops) {
            if (attached)
                return UsageError { std::string(name) + " takes no value" };
            if (option->kind == Kind::Help)
                return ShowHelp {};
            ops = true;
            continue;
        }
        std::string_view value;
        if (attached)
            value = *attached;
        else if (k + 1 < args.size())
            value = args[++k];
        else
            return UsageError { std::string(name) + " needs a value" };
        if (std::optional<std::string> error = apply(*option, value, job))
            return UsageError { *error };
        toFile = toFile || option->kind == Kind::Output;
    }
    if (ops && toFile)
        return UsageError { "--ops and " + job.pathOption
            + " exclude each other; give one of them" };
    if (!ops && !toFile)
        return UsageError { "no output chosen; give -o FILE.png, -o FILE.svg or --ops" };
    if (ops)
        job.output = OutputKind::Ops;
    return job;
}

std::string usageText()
{
    const plot::PlotParams defaults;
    std::string text = "Usage: zelks-render [OPTION]... (-o FILE.png | -o FILE.svg | --ops)\n"
                       "Draws the picture of \"Зелки\" without a window.\n"
                       "\n"
                       "Parameters:\n";
    text += defaultsLine("--periods1 N", "periods of the upper curve", defaults.NumP1);
    text += defaultsLine(
        "--amplitude1 N", "amplitude of the upper curve, pixels", defaults.Amplitud1);
    text += defaultsLine("--periods2 N", "periods of the middle curve", defaults.NumP2);
    text += defaultsLine(
        "--amplitude2 N", "amplitude of the middle curve, pixels", defaults.Amplitud2);
    text += "  --phase P       start phase of the middle curve: 0, 90, 180, 270, or none for\n"
            "                  no entry selected (default "
        + std::string(phaseEntries[static_cast<std::size_t>(defaults.Phase1)]) + ")\n";
    text += defaultsLine("--scale N", "horizontal scale, pixels per radian", defaults.period1);
    text += defaultsLine("--detail N", "detailing, samples per radian", defaults.Detail1);
    text += defaultsLine("--width N", "width of the plot area, 1 to 16384", defaultSide);
    text += defaultsLine("--height N", "height of the plot area, 1 to 16384", defaultSide);
    text += "\nColours, each #RRGGBB (the # may be left out; quote it in a shell):\n";
    text += colourLine("--background C", "background", defaults.Color1);
    text += colourLine("--axes C", "axes, baselines and period markers", defaults.Color2);
    text += colourLine("--color1 C", "upper curve", defaults.Color3);
    text += colourLine("--color2 C", "middle curve", defaults.Color4);
    text += colourLine("--color3 C", "lower curve, the sum of the other two", defaults.Color5);
    text += "\n"
            "Output, exactly one of:\n"
            "  -o, --output FILE  write FILE: a PNG image with the window's pixels if FILE ends\n"
            "                     in .png, an SVG drawing of the same lines if it ends in .svg\n"
            "  --ops              print the drawing operations on standard output, one a line\n"
            "                     (brush #000000, fill 0 0 361 361, pen-color #808080,\n"
            "                     pen-width 2, move 15 341, line 356 341)\n"
            "\n"
            "  -h, --help         print this text and stop\n"
            "\n"
            "A number N is an optional + or -, then decimal digits; any value in the 32-bit\n"
            "range is drawn as given, as if typed into the program's box, even beyond the\n"
            "box's own range. An option may also be written --name=VALUE; given twice, the\n"
            "last one counts.\n"
            "\n"
            "Exit status: 0 when the picture was written; 2 on any error, which is reported in\n"
            "one line on standard error, and then no file is written.\n";
    return text;
}

} // namespace render
