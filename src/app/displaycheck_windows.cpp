/*
 * Supplies the Windows wording for a failed start and shows the finished line both on stderr and
 * in a message box.
 */
#include "app/displaycheck.h"
#include "text/terminalcharset.h"

#include <QProcessEnvironment>
#include <QString>
#include <cstdio>
#include <windows.h>

namespace app {

std::string environmentAsked()
{
    return shownVariable("QT_QPA_PLATFORM", QProcessEnvironment::systemEnvironment());
}

const char* startEnding()
{
    return ", окно показать негде\n";
}

void showStartFailure(const std::string& line)
{
    // Written and flushed first, because the box holds the program until it is dismissed.
    std::fputs(text::inTerminalCharset(line).c_str(), stderr);
    std::fflush(stderr);
    // The system's own box: Qt's cannot be shown without a platform.
    const std::wstring text = QString::fromStdString(line).trimmed().toStdWString();
    MessageBoxW(nullptr, text.c_str(), L"Зелки", MB_OK | MB_ICONERROR);
}

} // namespace app
