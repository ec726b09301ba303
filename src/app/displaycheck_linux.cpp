/*
 * Supplies the Linux wording for a failed start, naming the display variables asked for, and
 * prints the finished line to stderr in the terminal's charset.
 */
#include "app/displaycheck.h"
#include "app/sessionenvironment.h"
#include "text/terminalcharset.h"

#include <QProcessEnvironment>
#include <cstdio>

namespace app {

std::string environmentAsked()
{
    // As the program was started, not as it set them for Qt.
    const QProcessEnvironment environment = startEnvironment();
    std::string asked = shownVariable("DISPLAY", environment) + ", "
        + shownVariable("WAYLAND_DISPLAY", environment);
    // A bare Wayland display name is looked up in the runtime folder, so the folder helps explain
    // a failure only when such a display was named.
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        asked += ", " + shownVariable("XDG_RUNTIME_DIR", environment);
    return asked + ", " + shownVariable("QT_QPA_PLATFORM", environment);
}

const char* startEnding()
{
    return ", окно показать негде; картинку без дисплея рисует zelks-render\n";
}

void showStartFailure(const std::string& line)
{
    std::fputs(text::inTerminalCharset(line).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace app
