// Writes the manual pages zelks.1 and zelks-render.1 (Russian, roff) from the same tables the
// programs' --help prints, so the two cannot tell different stories. Run by the build:
// zelks-manpages <directory>.
#include "commandline.h"
#include "tools/renderoptions.h"
#include "version.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Text as roff reads it: a backslash is written \e, a hyphen-minus \- (so that it stays an ASCII
// minus, as options need), and a line never starts with a control character.
std::string roff(std::string_view text)
{
    std::string out;
    bool lineStart = true;
    for (char c : text) {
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
    page += ".TP\n" + synopsisMarkup(synopsis) + "\n" + roff(meaning) + "\n";
}

std::string header(std::string_view name)
{
    std::string upper;
    for (char c : name)
        upper += c == '-' ? '-' : static_cast<char>(c - 'a' + 'A');
    return ".TH " + roff(upper) + " 1 \"\" \"Зелки " ZELKS_VERSION "\" \"Команды пользователя\"\n";
}

std::string zelksPage()
{
    std::string page = header("zelks");
    page += ".SH НАЗВАНИЕ\nzelks \\- две синусоиды и их сумма в окне\n"
            ".SH ОБЗОР\n.B zelks\n[\\fIПАРАМЕТР\\fR]...\n"
            ".SH ОПИСАНИЕ\n"
            "Программа показывает, как выглядит сигнал, составленный из двух синусоид: "
            "верхний график, средний со своими числом периодов, амплитудой и начальной фазой, "
            "и под ними их сумму, с осями, базовыми линиями и отметками периодов. "
            "Числа периодов, амплитуды, фазу, масштаб, деталировку и пять цветов задают в самом "
            "окне; каждое изменение сразу перерисовывает картинку. "
            "Программа не читает и не пишет файлов и не хранит настроек.\n"
            ".SH ПАРАМЕТРЫ\n";
    for (const cli::OptionHelp& o : cli::programOptions())
        option(page, o.synopsis, o.meaning);
    page += ".SS Параметры Qt\nСтандартные параметры Qt тоже действуют, среди них:\n";
    for (const cli::OptionHelp& o : cli::qtOptions())
        option(page, o.synopsis, o.meaning);
    page += ".PP\nПрочие параметры программа не учитывает.\n"
            ".SH \"КОД ВОЗВРАТА\"\n"
            "0, когда окно закрыто или напечатаны справка или версия; 1, когда показать окно "
            "негде (не заданы ни DISPLAY, ни WAYLAND_DISPLAY, ни QT_QPA_PLATFORM, а в командной "
            "строке нет \\-platform или \\-display) или стандартный вывод не принимает справку.\n"
            ".SH \"СМОТРИТЕ ТАКЖЕ\"\n.BR zelks\\-render (1)\n";
    return page;
}

std::string renderPage()
{
    const render::HelpTexts texts = render::helpTexts();
    std::string page = header("zelks-render");
    page += ".SH НАЗВАНИЕ\nzelks\\-render \\- картинка программы Зелки без окна\n";
    page += ".SH ОБЗОР\n" + roff(texts.synopsis) + "\n";
    page += ".SH ОПИСАНИЕ\n" + roff(joined(texts.purpose))
        + " Картинка та же, что программа zelks показывает в окне при тех же значениях.\n";
    page += ".SH ПАРАМЕТРЫ\n";
    for (const render::HelpGroup& group : render::helpGroups()) {
        if (!group.title.empty())
            page += ".SS \"" + roff(group.title) + "\"\n";
        for (const render::OptionHelp& o : group.options)
            option(page, o.synopsis, joined(o.meaning) + ".");
    }
    page += ".SH ЧИСЛА\n" + roff(joined(texts.numbers)) + "\n";
    page += ".SH \"КОД ВОЗВРАТА\"\n" + roff(joined(texts.exitStatus)) + "\n";
    page += ".SH ПРИМЕРЫ\n"
            ".nf\n"
            "zelks\\-render \\-o plot.png\n"
            "zelks\\-render \\-\\-periods2 4 \\-\\-phase 0 \\-o plot.svg\n"
            "zelks\\-render \\-\\-ops\n"
            ".fi\n"
            ".SH \"СМОТРИТЕ ТАКЖЕ\"\n.BR zelks (1)\n";
    return page;
}

bool write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (out)
        return true;
    std::fprintf(stderr, "zelks-manpages: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zelks-manpages <directory>\n", stderr);
        return 2;
    }
    const std::string directory = argv[1];
    return write(directory + "/zelks.1", zelksPage())
            && write(directory + "/zelks-render.1", renderPage())
        ? 0
        : 1;
}
