// Writes its standard input to standard output through text::inTerminalCharset, in the locale its
// environment names: the terminal charset's test runs it once for each locale.
#include "text/terminalcharset.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

int main()
{
    const std::string utf8(std::istreambuf_iterator<char>(std::cin), {});
    const std::string shown = text::inTerminalCharset(utf8);
    return std::fwrite(shown.data(), 1, shown.size(), stdout) == shown.size() ? 0 : 1;
}
