// The terminal's charset on Linux: the locale's codeset (nl_langinfo) and glibc's iconv.
#include "text/terminalcharset.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace text {

namespace {

const iconv_t noConverter = reinterpret_cast<iconv_t>(-1);

// The user's locale, read once, and a converter from UTF-8 to its codeset where that is another.
struct TerminalCharset {
    locale_t locale = nullptr;
    iconv_t converter = noConverter;

    ~TerminalCharset()
    {
        if (converter != noConverter)
            ::iconv_close(converter);
        if (locale)
            ::freelocale(locale);
    }
};

const TerminalCharset& terminalCharset()
{
    static const TerminalCharset charset = [] {
        TerminalCharset made;
        // The user's locale without making it the program's: the program's own number
        // formatting stays the C locale's.
        made.locale = ::newlocale(LC_CTYPE_MASK, "", nullptr);
        if (!made.locale)
            return made;
        const std::string codeset = ::nl_langinfo_l(CODESET, made.locale);
        // ANSI_X3.4-1968 is what the C and POSIX locales name; their terminals get UTF-8, as
        // every terminal of today shows it.
        if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968")
            return made;
        made.converter = ::iconv_open((codeset + "//TRANSLIT").c_str(), "UTF-8");
        return made;
    }();
    return charset;
}

// How many bytes at the start of text one '?' stands for: the lead byte and the continuation
// bytes of its sequence that follow it, so that a cut-off sequence takes no character after it.
std::size_t sequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0 && lead < 0xF0)
        length = 3;
    else if (lead >= 0xC0 && lead < 0xE0)
        length = 2;
    std::size_t taken = 1;
    while (taken < std::min(length, text.size())
        && (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80)
        ++taken;
    return taken;
}

} // namespace

std::string inTerminalCharset(std::string_view utf8)
{
    const TerminalCharset& charset = terminalCharset();
    if (charset.converter == noConverter)
        return std::string(utf8);
    // glibc transliterates by the rules of the thread's locale.
    const locale_t previous = ::uselocale(charset.locale);
    ::iconv(charset.converter, nullptr, nullptr, nullptr, nullptr);
    std::string converted;
    char buffer[256];
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(charset.converter, &in, &inLeft, &out, &outLeft);
        converted.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A character with no rule, or bytes that are not UTF-8: one '?' for it.
        converted += '?';
        const std::size_t skipped = sequenceLength(std::string_view(in, inLeft));
        in += skipped;
        inLeft -= skipped;
    }
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(charset.converter, nullptr, nullptr, &out, &outLeft);
    converted.append(buffer, static_cast<std::size_t>(out - buffer));
    ::uselocale(previous);
    return converted;
}

} // namespace text
