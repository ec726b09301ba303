// Writes the manual pages zelks.1 and zelks-render.1 (roff) from the same tables the programs'
// --help prints, so the two cannot tell different stories: in English into <directory>, read in
// any locale (plain ASCII, so a terminal without Cyrillic shows it whole), and in Russian, the
// help's own language, into <directory>/ru. Run by the build: zelks-manpages <directory>.
#include "commandline.h"
#include "tools/renderoptions.h"
#include "version.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

namespace {

// Text as roff reads it: a backslash is written \e, a hyphen-minus \- (so that it stays an ASCII
// minus, as options need), and a line never starts with a control character.
std::string roff(std::string_view text)
{
    std::string out;
    // True at the start, since a caller may put the text at the beginning of a line. If it lands
    // in the middle of one, the added \& prints nothing and takes no room.
    bool lineStart = true;
    for (char c : text) {
        // A line beginning with a dot or an apostrophe would be read as a request and vanish from
        // the page; ".x" therefore becomes "\&.x".
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// The help's line breaks are for a terminal; a manual page fills its own lines.
std::string joined(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\n')
            c = ' ';
    return out;
}

// "-o, --output ФАЙЛ": the names bold, the value in italics.
std::string synopsisMarkup(std::string_view synopsis)
{
    // The last word is the value unless it starts with a hyphen: "-h, --help" has none and is bold
    // throughout. Only that one word is set in italics, and a synopsis must not end in a space, as
    // the character after the last space is read.
    const std::size_t space = synopsis.rfind(' ');
    const bool hasValue = space != std::string_view::npos && synopsis[space + 1] != '-';
    const std::string_view names = hasValue ? synopsis.substr(0, space) : synopsis;
    std::string out = "\\fB" + roff(names) + "\\fR";
    if (hasValue)
        out += " \\fI" + roff(synopsis.substr(space + 1)) + "\\fR";
    return out;
}

void option(std::string& page, std::string_view synopsis, std::string_view meaning)
{
    // .TP takes the next line as the tag and what follows as its indented text, so a synopsis has
    // to fit on one line.
    page += ".TP\n" + synopsisMarkup(synopsis) + "\n" + roff(meaning) + "\n";
}

using text::Language;

// What a page says around the tables, in each of its two languages.
struct PageWords {
    std::string_view footer; // the program and its version, without the version
    std::string_view manual; // the title of the manual section
    // Section titles, filled by position in the two constants below: a new field needs its word at
    // the same place in both.
    std::string_view name, synopsis, description, options, exitStatus, seeAlso;
};

constexpr PageWords russianWords { "Зелки", "Команды пользователя", "НАЗВАНИЕ", "ОБЗОР", "ОПИСАНИЕ",
    "ПАРАМЕТРЫ", "КОД ВОЗВРАТА", "СМОТРИТЕ ТАКЖЕ" };
constexpr PageWords englishWords { "zelks", "User Commands", "NAME", "SYNOPSIS", "DESCRIPTION",
    "OPTIONS", "EXIT STATUS", "SEE ALSO" };

const PageWords& wordsOf(Language language)
{
    // Every language other than English gets the Russian words.
    return language == Language::English ? englishWords : russianWords;
}

std::string section(std::string_view title)
{
    // The quotes keep a title of several words, such as EXIT STATUS, one argument of .SH; a title
    // must not contain a quote itself.
    return ".SH \"" + roff(title) + "\"\n";
}

std::string header(std::string_view name, Language language)
{
    const PageWords& words = wordsOf(language);
    std::string upper;
    // Works only for names of the letters a to z and hyphens, which both pages have; any other
    // character would be shifted to a wrong one.
    for (char c : name)
        upper += c == '-' ? '-' : static_cast<char>(c - 'a' + 'A');
    // The arguments of .TH are title, section, date (left empty), footer and manual. ZELKS_VERSION
    // is joined to the literals around it, so it has to be a string literal, and it does not pass
    // through roff().
    return ".TH " + roff(upper) + " 1 \"\" \"" + roff(words.footer) + " " ZELKS_VERSION "\" \""
        + roff(words.manual)
        + "\"\n"
        // No hyphenation: names like WAYLAND_DISPLAY and -platform are typed as they stand.
        + ".nh\n";
}

// The sentences written here are roff already, with their hyphens as \-, and are appended as they
// stand; only the words from tables pass through roff(). Passing these through it too would turn
// \- into \e\- and print a backslash.
std::string zelksPage(Language language)
{
    const bool english = language == Language::English;
    const PageWords& words = wordsOf(language);
    std::string page = header("zelks", language);
    page += section(words.name)
        + (english ? "zelks \\- two sine waves and their sum in a window\n"
                   : "zelks \\- две синусоиды и их сумма в окне\n");
    page += section(words.synopsis) + ".B zelks\n"
        + (english ? "[\\fIOPTION\\fR]...\n" : "[\\fIПАРАМЕТР\\fR]...\n");
    page += section(words.description);
    page += english
        ? "The program shows what a signal made of two sine waves looks like: an upper curve, a "
          "middle one with its own number of periods, amplitude and start phase, and below them "
          "their sum, with axes, baselines and period markers. The numbers of periods, the "
          "amplitudes, the phase, the scale, the detailing and five colours are set in the "
          "window itself; every change redraws the picture at once. The program reads and writes "
          "no files and keeps no settings. Its window speaks Russian.\n"
        : "Программа показывает, как выглядит сигнал, составленный из двух синусоид: "
          "верхний график, средний со своими числом периодов, амплитудой и начальной фазой, "
          "и под ними их сумму, с осями, базовыми линиями и отметками периодов. "
          "Числа периодов, амплитуды, фазу, масштаб, деталировку и пять цветов задают в самом "
          "окне; каждое изменение сразу перерисовывает картинку. "
          "Программа не читает и не пишет файлов и не хранит настроек.\n";
    page += section(words.options);
    const auto options = [&](const std::vector<text::OptionHelp>& table) {
        for (const text::OptionHelp& o : table)
            option(page, o.synopsis, o.meaning);
    };
    options(cli::programOptions(language));
    page += english ? ".SS \"Qt options\"\nQt's standard options work too, among them:\n"
                    : ".SS \"Параметры Qt\"\nСтандартные параметры Qt тоже действуют, среди них:\n";
    // The platform is fixed, so the page lists the Linux options whatever system the build runs
    // on.
    options(cli::qtOptions(language, cli::Platform::Linux));
    // .PP ends the indentation of the last .TP, so this sentence does not read as part of that
    // option.
    page += english ? ".PP\nOther options are ignored.\n"
                    : ".PP\nПрочие параметры программа не учитывает.\n";
    page += section(words.exitStatus);
    page += english
        ? "0 when the window has been closed or the help or the version has been printed; 1 "
          "when the window cannot be shown (no display is named: none of DISPLAY, "
          "WAYLAND_DISPLAY and QT_QPA_PLATFORM is set and the command line has no \\-platform or "
          "\\-display; or the display named cannot be reached, or Qt's platform cannot show a "
          "window there), with one line on standard error, or when standard output does not "
          "take the help.\n"
        : "0, когда окно закрыто или напечатаны справка или версия; 1, когда окно показать "
          "негде (не задан ни один дисплей: ни DISPLAY, ни WAYLAND_DISPLAY, ни "
          "QT_QPA_PLATFORM, а в командной строке нет \\-platform или \\-display; или заданный "
          "недоступен, или платформа Qt не может показать на нём окно), о чём говорит одна "
          "строка в стандартном потоке ошибок, или когда стандартный вывод не принимает "
          "справку.\n";
    // .BR sets its arguments in bold and roman by turns with no space between: a bold name
    // followed directly by (1).
    page += section(words.seeAlso) + ".BR zelks\\-render (1)\n";
    return page;
}

// Unlike the other page, nearly all the wording comes from the tables of the help; only the page's
// own headings, a closing sentence and the examples are written here.
std::string renderPage(Language language)
{
    const bool english = language == Language::English;
    const PageWords& words = wordsOf(language);
    const render::HelpTexts texts = render::helpTexts(language);
    std::string page = header("zelks-render", language);
    page += section(words.name)
        + (english ? "zelks\\-render \\- the picture of zelks without a window\n"
                   : "zelks\\-render \\- картинка программы Зелки без окна\n");
    page += section(words.synopsis) + roff(texts.synopsis) + "\n";
    // The line breaks are removed first, so roff() sees a single line and guards only its very
    // first character.
    page += section(words.description) + roff(joined(texts.purpose))
        + (english ? " The picture is the one the program zelks shows in its window for the same "
                     "values.\n"
                   : " Картинка та же, что программа zelks показывает в окне при тех же "
                     "значениях.\n");
    page += section(words.options);
    for (const render::HelpGroup& group : render::helpGroups(language)) {
        // A group without a title puts its options directly under OPTIONS, with no subheading.
        if (!group.title.empty())
            page += ".SS \"" + roff(group.title) + "\"\n";
        // The meaning may span several lines and gets its full stop here, which zelksPage() does
        // not add to its own tables.
        for (const text::OptionHelp& o : group.options)
            option(page, o.synopsis, joined(o.meaning) + ".");
    }
    page += section(english ? "NUMBERS" : "ЧИСЛА") + roff(joined(texts.numbers)) + "\n";
    page += section(words.exitStatus) + roff(joined(texts.exitStatus)) + "\n";
    // .nf stops the filling of lines, so each command keeps a line of its own; .fi turns it on
    // again for the section after it.
    page += section(english ? "EXAMPLES" : "ПРИМЕРЫ")
        + ".nf\n"
          "zelks\\-render \\-o plot.png\n"
          "zelks\\-render \\-\\-periods2 4 \\-\\-phase 0 \\-o plot.svg\n"
          "zelks\\-render \\-\\-ops\n"
          ".fi\n";
    page += section(words.seeAlso) + ".BR zelks (1)\n";
    return page;
}

bool write(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as \n on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing writes out what is still buffered, so the stream is tested only afterwards: a full
    // disk may show up no sooner. A file that could not be opened fails the same test.
    out.close();
    if (out)
        return true;
    std::fprintf(stderr, "zelks-manpages: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

// Returns 2 for a wrong call and 1 when a directory or page cannot be written. The pages are
// written in turn and the first failure stops the rest, leaving those already written in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zelks-manpages <directory>\n", stderr);
        return 2;
    }
    const std::string directory = argv[1];
    std::error_code error;
    // Makes the directory itself along with ru, and is content when both exist. With the error
    // argument a failure is reported below instead of being thrown.
    std::filesystem::create_directories(directory + "/ru", error);
    if (error) {
        std::fprintf(stderr, "zelks-manpages: cannot make %s/ru: %s\n", directory.c_str(),
            error.message().c_str());
        return 1;
    }
    // The English pages where man looks in any locale, the Russian ones under the ru locale.
    return write(directory + "/zelks.1", zelksPage(Language::English))
            && write(directory + "/zelks-render.1", renderPage(Language::English))
            && write(directory + "/ru/zelks.1", zelksPage(Language::Russian))
            && write(directory + "/ru/zelks-render.1", renderPage(Language::Russian))
        ? 0
        : 1;
}
