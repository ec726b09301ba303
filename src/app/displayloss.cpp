#include "app/displayloss.h"

#include "text/terminalcharset.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace app {

namespace {

// Qt's words for a display connection that broke, after which it ends the program: the xcb
// plugin's (from its event loop, or from Xlib's I/O error handler) and the Wayland plugin's.
// Qt tells this only so.
bool isDisplayLoss(const QString& text, bool& wayland)
{
    wayland = text.startsWith(QLatin1String("The Wayland connection"));
    return text.startsWith(QLatin1String("The X11 connection broke"))
        || text.startsWith(QLatin1String("The Wayland connection broke"))
        || text.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

// The line for a display that went away; wayland: the compositor's, else the X server's.
const char* displayLostMessage(bool wayland)
{
    return wayland ? "zelks: связь с композитором Wayland потеряна, окно закрыто\n"
                   : "zelks: связь с X-сервером потеряна, окно закрыто\n";
}

void writeInTerminalCharset(
    QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    endOnDisplayLoss(message);
    const QString line = qFormatLogMessage(type, context, message) + u'\n';
    const QByteArray utf8 = line.toUtf8();
    std::fputs(
        text::inTerminalCharset(std::string_view(utf8.constData(), utf8.size())).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

void reportDisplayLoss()
{
    qInstallMessageHandler(writeInTerminalCharset);
}

// Qt's Wayland plugin may say so from its event thread and the main thread at once: the first
// says it, and the other waits for the end.
void endOnDisplayLoss(const QString& message)
{
    if (bool wayland = false; isDisplayLoss(message, wayland)) {
        static std::atomic_flag said = ATOMIC_FLAG_INIT;
        if (said.test_and_set())
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(1));
        std::fputs(text::inTerminalCharset(displayLostMessage(wayland)).c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

} // namespace app
