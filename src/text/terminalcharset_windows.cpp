// The terminal's charset on Windows: the console's output code page.
#include "text/terminalcharset.h"

#include <windows.h>

namespace text {

std::string inTerminalCharset(std::string_view utf8)
{
    // No console (the program's own window, or output sent to a file or a pipe): UTF-8 as it is.
    const UINT page = ::GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8 || utf8.empty())
        return std::string(utf8);
    const int length = static_cast<int>(utf8.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (wide <= 0)
        return std::string(utf8);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), wide);
    // Windows puts the nearest character, or '?', for one the code page lacks.
    const int bytes
        = ::WideCharToMultiByte(page, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string(utf8);
    std::string converted(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(page, 0, text.data(), wide, converted.data(), bytes, nullptr, nullptr);
    return converted;
}

} // namespace text
