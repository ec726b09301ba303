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
    return "'" + shownArgument(text) + "'";
}

void appendHex(std::string& out, unsigned value, int digits)
{
    constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of text, and its code point; 0 when
// the bytes there are not one (a stray continuation byte, an overlong or truncated form, a
// surrogate, a value beyond U+10FFFF).
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

} // namespace

std::string shownArgument(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte < 0x80) {
            switch (byte) {
            case '\\':
                shown += "\\\\";
                break;
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    shown += "\\x";
                    appendHex(shown, byte, 2);
                } else {
                    shown += static_cast<char>(byte);
                }
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        if (length == 0) {
            shown += "\\x";
            appendHex(shown, byte, 2);
            text.remove_prefix(1);
        } else if ((codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x2028
            || codePoint == 0x2029) {
            // C1 controls and the Unicode line and paragraph separators.
            shown += "\\u";
            appendHex(shown, static_cast<unsigned>(codePoint), 4);
            text.remove_prefix(length);
        } else {
            shown += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return shown;
}

namespace {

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
            + " — не целое число (необязательный знак, затем десятичные цифры)";
    if (*number < low || *number > high)
        return std::string(name) + ": " + quoted(value) + " — вне диапазона от "
            + std::to_string(low) + " до " + std::to_string(high);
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
        return std::string(name) + ": " + quoted(value) + " — не одно из 0, 90, 180, 270, none";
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
        return std::string(name) + ": " + quoted(value) + " — не цвет вида #RRGGBB";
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
        return std::string(name) + ": " + quoted(value)
            + " — имя файла должно кончаться на .png или .svg";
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

std::string optionLine(
    std::string_view option, std::string_view meaning, const std::string& initial)
{
    std::string line = "  " + std::string(option);
    line.resize(18, ' ');
    return line + std::string(meaning) + " (по умолчанию " + initial + ")\n";
}

std::string defaultsLine(std::string_view option, std::string_view meaning, std::int32_t value)
{
    return optionLine(option, meaning, std::to_string(value));
}

std::string colourLine(std::string_view option, std::string_view meaning, plot::Rgb value)
{
    return optionLine(option, meaning, plot::toHex(value));
}

} // namespace

ParseResult parseArguments(std::span<const std::string_view> args)
{
    // Asking for help is answered whatever else the command line holds, even where the help
    // option stands as another option's value or after a mistake.
    for (const std::string_view arg : args)
        if (const Option* option = findOption(arg); option != nullptr && option->kind == Kind::Help)
            return ShowHelp {};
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
            return UsageError { "лишний аргумент " + quoted(arg) + "; параметры начинаются с -" };
        }
        const Option* option = findOption(name);
        if (option == nullptr)
            return UsageError { "неизвестный параметр " + quoted(name) + "; см. --help" };
        if (option->kind == Kind::Help || option->kind == Kind::Ops) {
            // A bare help option has been answered above; here it carries a value.
            if (attached || option->kind == Kind::Help)
                return UsageError { std::string(name) + " не принимает значения" };
            ops = true;
            continue;
        }
        std::string_view value;
        if (attached)
            value = *attached;
        else if (k + 1 < args.size())
            value = args[++k];
        else
            return UsageError { std::string(name) + " требует значения" };
        if (std::optional<std::string> error = apply(*option, value, job))
            return UsageError { *error };
        toFile = toFile || option->kind == Kind::Output;
    }
    if (ops && toFile)
        return UsageError { "--ops и " + job.pathOption
            + " исключают друг друга; укажите что-то одно" };
    if (!ops && !toFile)
        return UsageError { "не выбран вывод; укажите -o ФАЙЛ.png, -o ФАЙЛ.svg или --ops" };
    if (ops)
        job.output = OutputKind::Ops;
    return job;
}

std::string usageText()
{
    const plot::PlotParams defaults;
    std::string text = "Запуск: zelks-render [ПАРАМЕТР]... (-o ФАЙЛ.png | -o ФАЙЛ.svg | --ops)\n"
                       "Рисует картинку программы \"Зелки\" без окна.\n"
                       "\n"
                       "Параметры графиков:\n";
    text += defaultsLine("--periods1 N", "число периодов верхнего графика", defaults.NumP1);
    text += defaultsLine(
        "--amplitude1 N", "амплитуда верхнего графика, пиксели", defaults.Amplitud1);
    text += defaultsLine("--periods2 N", "число периодов среднего графика", defaults.NumP2);
    text += defaultsLine(
        "--amplitude2 N", "амплитуда среднего графика, пиксели", defaults.Amplitud2);
    text += "  --phase P       начальная фаза среднего графика: 0, 90, 180, 270 или none,\n"
            "                  когда не выбрано ни одно значение (по умолчанию "
        + std::string(phaseEntries[static_cast<std::size_t>(defaults.Phase1)]) + ")\n";
    text += defaultsLine("--scale N", "масштаб, пикселей на радиан", defaults.period1);
    text += defaultsLine("--detail N", "деталировка, отсчётов на радиан", defaults.Detail1);
    text += defaultsLine("--width N", "ширина области графика, от 1 до 16384", defaultSide);
    text += defaultsLine("--height N", "высота области графика, от 1 до 16384", defaultSide);
    text += "\nЦвета, каждый #RRGGBB (# можно опустить; в оболочке его нужно взять в кавычки):\n";
    text += colourLine("--background C", "фон", defaults.Color1);
    text += colourLine("--axes C", "оси, базовые линии и отметки периодов", defaults.Color2);
    text += colourLine("--color1 C", "верхний график", defaults.Color3);
    text += colourLine("--color2 C", "средний график", defaults.Color4);
    text += colourLine("--color3 C", "нижний график, сумма двух других", defaults.Color5);
    text += "\n"
            "Вывод, ровно одно из:\n"
            "  -o, --output ФАЙЛ  записать ФАЙЛ: картинку PNG с пикселями окна, если имя\n"
            "                     кончается на .png, или рисунок SVG из тех же линий для .svg\n"
            "  --ops              напечатать операции рисования, по одной в строке\n"
            "                     (brush #000000, fill 0 0 361 361, pen-color #808080,\n"
            "                     pen-width 2, move 15 341, line 356 341)\n"
            "\n"
            "  -h, --help         напечатать эту справку и закончить\n"
            "\n"
            "Число N: необязательный знак + или -, затем десятичные цифры. Любое значение из\n"
            "32-битного диапазона рисуется как есть, как если бы его набрали в поле программы,\n"
            "даже за пределами диапазона самого поля. Параметр можно записать и как\n"
            "--имя=ЗНАЧЕНИЕ; если он указан дважды, действует последний.\n"
            "\n"
            "Код возврата: 0, когда картинка записана; 2 при любой ошибке, о которой\n"
            "сообщает одна строка в стандартном потоке ошибок, и тогда файл не пишется.\n";
    return text;
}

} // namespace render
