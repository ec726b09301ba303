// Lines for the terminal in the charset of the user's locale. The program's texts are UTF-8; a
// terminal set up for KOI8-R or CP1251 would show them garbled.
#pragma once

#include <string>
#include <string_view>

namespace text {

// utf8 in the charset of the user's locale (LC_ALL, LC_CTYPE or LANG), with what that charset
// lacks transliterated ("—" as "-", say) or shown as '?'; unchanged where the locale is UTF-8, C
// or POSIX, or names no charset the system can convert to.
std::string inTerminalCharset(std::string_view utf8);

} // namespace text
