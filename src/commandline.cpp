/*
 * Reads the command line for the requests the program answers itself and for the options Qt acts
 * on, and builds the help and version texts. The help comes from two bilingual tables: their
 * entries are filtered by platform where needed, reduced to one language and laid out either as
 * plain text or as an HTML table, both from the same HelpParts. The scanners only read the
 * arguments. platformOption() and styleSheetOption() return views into the arguments' characters,
 * which must outlive the results.
 */
#include "commandline.h"

#include "text/terminalcharset.h"
#include "text/text.h"
#include "version.h"

#include <array>
#include <cstdio>

namespace cli {

namespace {

// Gives each platform its own bit, so that an option's platforms combine with |: an enumerator of
// value 1 gives 1u << 1 = 2.
constexpr unsigned on(Platform platform)
{
    return 1u << unsigned(platform);
}

// An option's help in both languages, and the platforms whose help shows it.
struct BilingualHelp {
    std::string_view synopsis; // "-platform ИМЯ"
    std::string_view meaning;
    std::string_view englishSynopsis; // "-platform NAME"
    std::string_view englishMeaning;
    // An entry that names no platforms is shown on both; onPlatform() tests these bits.
    unsigned platforms = on(Platform::Linux) | on(Platform::Windows);
};

// programOptions() and helpParts() take this table without onPlatform(), so platforms set on an
// entry here would have no effect.
constexpr std::array ownOptions {
    BilingualHelp { "-h, --help", "напечатать справку о параметрах и закончить", "-h, --help",
        "print the help on the options and exit" },
    BilingualHelp { "--version", "напечатать название и версию программы и закончить", "--version",
        "print the program's name and version and exit" },
};

// Qt's options that matter for this program.
constexpr std::array qtOwnOptions {
    BilingualHelp { "-platform ИМЯ", "платформа окна: xcb, wayland или offscreen", "-platform NAME",
        "the window's platform: xcb, wayland or offscreen", on(Platform::Linux) },
    BilingualHelp { "-platform ИМЯ", "платформа окна; в программе есть одна: windows",
        "-platform NAME", "the window's platform; the program has one: windows",
        on(Platform::Windows) },
    BilingualHelp { "-display ДИСПЛЕЙ", "дисплей X11, на котором показать окно", "-display DISPLAY",
        "the X11 display to show the window on", on(Platform::Linux) },
    BilingualHelp { "-style СТИЛЬ", "стиль элементов управления, например Fusion", "-style STYLE",
        "the style of the controls, for example Fusion", on(Platform::Linux) },
    BilingualHelp { "-style СТИЛЬ", "стиль элементов управления, например windowsvista или Fusion",
        "-style STYLE", "the style of the controls, for example windowsvista or Fusion",
        on(Platform::Windows) },
    BilingualHelp { "-stylesheet ФАЙЛ", "таблица стилей Qt для окна", "-stylesheet FILE",
        "a Qt style sheet for the window" },
};

// Keeps the table's order. Where an option has one entry per platform, as -platform and -style do,
// the separate bits let just one of them through.
std::vector<BilingualHelp> onPlatform(std::span<const BilingualHelp> options, Platform platform)
{
    std::vector<BilingualHelp> shown;
    for (const BilingualHelp& option : options)
        if ((option.platforms & on(platform)) != 0)
            shown.push_back(option);
    return shown;
}

// Copies the chosen texts into strings, so the result does not depend on the table passed in.
std::vector<text::OptionHelp> inLanguage(
    std::span<const BilingualHelp> options, text::Language language)
{
    const bool english = language == text::Language::English;
    std::vector<text::OptionHelp> help;
    for (const BilingualHelp& option : options)
        help.push_back({ std::string(english ? option.englishSynopsis : option.synopsis),
            std::string(english ? option.englishMeaning : option.meaning) });
    return help;
}

// The language is fixed to Russian here and in appendRows(); the English texts leave this code
// through programOptions() and qtOptions().
void appendOptions(std::string& text, std::span<const BilingualHelp> options)
{
    for (const text::OptionHelp& option : inLanguage(options, text::Language::Russian))
        text::appendOptionHelp(text, option.synopsis, option.meaning, 22);
}

bool isDisplayOption(std::string_view arg)
{
    // Qt takes its options with one dash or two: "--platform" is cut to "-platform" before the
    // comparison, which needs the whole name to match.
    if (arg.starts_with("--"))
        arg.remove_prefix(1);
    return arg == "-platform" || arg == "-display";
}

} // namespace

std::vector<text::OptionHelp> programOptions(text::Language language)
{
    return inLanguage(ownOptions, language);
}

std::vector<text::OptionHelp> qtOptions(text::Language language, Platform platform)
{
    return inLanguage(onPlatform(qtOwnOptions, platform), language);
}

std::string versionText()
{
    // The three literals are joined at compile time, so ZELKS_VERSION has to expand to a string
    // literal.
    return "Зелки " ZELKS_VERSION "\n";
}

namespace {

// The help's parts: the text before the options, the program's options, the line before Qt's,
// Qt's options and the text after them. Each text ends with a line end.
struct HelpParts {
    std::string intro;
    std::vector<BilingualHelp> own;
    std::string qtIntro;
    std::vector<BilingualHelp> qt;
    std::string ending;
};

HelpParts helpParts(Platform platform)
{
    const bool onLinux = platform == Platform::Linux;
    HelpParts parts;
    parts.intro = std::string("Запуск: ") + (onLinux ? "zelks" : "zelks.exe")
        + " [ПАРАМЕТР]...\n"
          "Показывает в окне две синусоиды и их сумму. Числа периодов, амплитуды,\n"
          "фазу, масштаб, деталировку и цвета задают в самом окне.\n";
    parts.own.assign(ownOptions.begin(), ownOptions.end());
    parts.qtIntro = "Стандартные параметры Qt тоже действуют, среди них:\n";
    parts.qt = onPlatform(qtOwnOptions, platform);
    // No line end yet: both branches below supply it, the Linux one after a further sentence.
    parts.ending = "Прочие параметры программа не учитывает.";
    // The picture without a window is zelks-render's, which only Linux has.
    parts.ending += onLinux ? " Картинку без окна и без дисплея\n"
                              "рисует zelks-render (см. zelks-render --help).\n"
                            : "\n";
    return parts;
}

// Text as HTML: its characters escaped, its line ends (all but the last) as line breaks.
std::string html(std::string_view text)
{
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    std::string out;
    // Going byte by byte keeps UTF-8 text whole, since no byte of a multibyte character equals one
    // of these ASCII characters. One pass also means that the "&" of an entity just written is not
    // escaped again: "<" gives "&lt;".
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void appendRows(std::string& table, std::span<const BilingualHelp> options)
{
    for (const text::OptionHelp& option : inLanguage(options, text::Language::Russian))
        table += "<tr><td style=\"white-space: nowrap; padding-right: 16px\">"
            + html(option.synopsis) + "</td><td>" + html(option.meaning) + "</td></tr>";
}

} // namespace

// Each part ends its own last line, so every "\n" added between parts makes one blank line.
std::string helpText(Platform platform)
{
    const HelpParts parts = helpParts(platform);
    std::string text = parts.intro + "\n";
    appendOptions(text, parts.own);
    text += "\n" + parts.qtIntro;
    appendOptions(text, parts.qt);
    return text + "\n" + parts.ending;
}

std::string helpTable(Platform platform)
{
    const HelpParts parts = helpParts(platform);
    std::string table
        = "<p>" + html(parts.intro) + "</p><table cellspacing=\"0\" cellpadding=\"1\">";
    appendRows(table, parts.own);
    // A row across both columns, rather than a second table, keeps the two groups of options in
    // the same column widths.
    table += "<tr><td colspan=\"2\"><br>" + html(parts.qtIntro) + "</td></tr>";
    appendRows(table, parts.qt);
    return table + "</table><p>" + html(parts.ending) + "</p>";
}

// The platform matters for the help only.
std::string answerText(Answer answer, Platform platform)
{
    return answer == Answer::Help ? helpText(platform) : versionText();
}

std::optional<Answer> requestedAnswer(std::span<const std::string_view> args)
{
    // The first request wins: "--version --help" answers with the version. Other arguments are
    // passed over.
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h")
            return Answer::Help;
        if (arg == "--version")
            return Answer::Version;
    }
    return std::nullopt;
}

// A display option without a value, as the last argument, does not count.
bool namesDisplay(std::span<const std::string_view> args)
{
    return !displayOptions(args).empty();
}

std::string displayOptions(std::span<const std::string_view> args)
{
    std::string options;
    // Stops one short of the end because an option needs a value after it; written as k + 1, the
    // test also holds for no arguments, where size() - 1 would wrap round.
    for (std::size_t k = 0; k + 1 < args.size(); ++k) {
        if (!isDisplayOption(args[k]))
            continue;
        if (!options.empty())
            options += ' ';
        options.append(args[k]).append(" ").append(args[k + 1]);
        // Steps over the value, so that it is not read as an option itself: "-platform -display
        // :0" gives "-platform -display" and nothing more.
        ++k;
    }
    return options;
}

std::optional<std::string_view> platformOption(std::span<const std::string_view> args)
{
    std::optional<std::string_view> platform;
    for (std::size_t k = 0; k + 1 < args.size(); ++k) {
        if (!isDisplayOption(args[k]))
            continue;
        // Only the two display options get this far, with one dash or two, so the ending tells
        // them apart. A later -platform replaces an earlier one.
        if (args[k].ends_with("-platform"))
            platform = args[k + 1];
        ++k;
    }
    return platform;
}

std::optional<std::string_view> styleSheetOption(std::span<const std::string_view> args)
{
    std::optional<std::string_view> sheet;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string_view arg = args[k];
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        // Takes the value from the next argument or from after "=". The last one given wins;
        // "-stylesheet=" alone gives an empty view, not nullopt.
        if (arg == "-stylesheet" && k + 1 < args.size())
            sheet = args[++k];
        else if (arg.starts_with("-stylesheet="))
            sheet = arg.substr(std::string_view("-stylesheet=").size());
    }
    return sheet;
}

// Without a request the result is nullopt and the start goes on; otherwise it is the exit code.
std::optional<int> answerFromTerminal(std::span<const std::string_view> args)
{
    const std::optional<Answer> answer = requestedAnswer(args);
    if (!answer)
        return std::nullopt;
    const std::string answered = text::inTerminalCharset(answerText(*answer, Platform::Linux));
    // fputs() may only fill the buffer, so a failed write, to a full disk for instance, can show
    // first at the flush.
    if (std::fputs(answered.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fputs(
            text::inTerminalCharset("zelks: не удаётся писать в стандартный вывод\n").c_str(),
            stderr);
        return 1;
    }
    return 0;
}

} // namespace cli
