/*
 * Tells whether the environment names a display, words the messages for a missing or unreachable
 * one, and takes over Qt's message handling during the start. A PlatformStartGuard fills the
 * file-wide state and installs the handler, which queues lesser messages and ends the process on a
 * fatal one. The guard's destructor puts the previous handler back and replays the queue through
 * it. The state exists once, so a second guard made while one lives would replace what the first
 * had collected.
 */
#include "app/displaycheck.h"

#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace ui {

namespace {

struct HeldMessage {
    // Category and text are stored as strings of their own, because the context's pointers need
    // not outlive the handler call.
    QtMsgType type;
    QString category;
    QString text;
};

// What a living guard keeps: the display options of the command line, for the message of a failed
// start, and the messages held back so far.
struct StartState {
    std::string commandLine;
    QList<HeldMessage> held;
};

std::optional<StartState> starting;

// A text on one line: control characters as \xHH.
std::string escaped(std::string_view value)
{
    std::string text;
    for (const char c : value) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative, pass the test for control
        // characters and be escaped; as it is, Cyrillic text goes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0x1B gives hex[1] and hex[11], so it is shown as \x1B. A backslash is doubled so
        // that a typed \x1B stays distinct from an escaped byte.
        if (byte < 0x20 || byte == 0x7F || c == '\\') {
            constexpr char hex[] = "0123456789ABCDEF";
            text += c == '\\' ? std::string("\\\\")
                              : std::string("\\x") + hex[byte >> 4] + hex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

// An environment variable as the message shows it.
std::string shown(const char* name)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return std::string(name) + " не задан";
    return std::string(name) + "=" + escaped(std::string_view(value.constData(), value.size()));
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt aborts the process once a handler returns from a fatal message, so this branch must not
    // return.
    if (type == QtFatalMsg) {
        const std::string message
            = unreachableDisplayMessage(starting ? starting->commandLine : std::string());
        std::fputs(message.c_str(), stderr);
        // _Exit need not flush open streams, so the line is flushed by hand.
        std::fflush(stderr);
        // The application object is half made; nothing of it may run down.
        std::_Exit(1);
    }
    if (starting)
        starting->held.append(
            { type, QString::fromUtf8(context.category ? context.category : ""), text });
}

} // namespace

bool displayAvailable()
{
    // One variable that is not empty is enough; whether the display answers only shows when Qt
    // connects.
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

const char* noDisplayMessage()
{
    return "zelks: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно показать негде; "
           "картинку без дисплея рисует zelks-render\n";
}

std::string unreachableDisplayMessage(std::string_view commandLine)
{
    std::string asked
        = shown("DISPLAY") + ", " + shown("WAYLAND_DISPLAY") + ", " + shown("QT_QPA_PLATFORM");
    if (!commandLine.empty())
        asked += ", в командной строке " + escaped(commandLine);
    return "zelks: дисплей недоступен (" + asked
        + "), окно показать негде; картинку без дисплея рисует zelks-render\n";
}

PlatformStartGuard::PlatformStartGuard(std::string commandLine)
{
    // The state comes before the handler, so that the first message already finds a queue to go
    // into.
    starting.emplace(StartState { std::move(commandLine), {} });
    previous_ = qInstallMessageHandler(holdOrEnd);
}

PlatformStartGuard::~PlatformStartGuard()
{
    // The handler must be restored before the replay, since qt_message_output calls whichever one
    // is installed and holdOrEnd would take the messages again.
    qInstallMessageHandler(previous_);
    const QList<HeldMessage> messages = std::move(starting->held);
    starting.reset();
    for (const HeldMessage& message : messages) {
        // The context keeps only a pointer, so these bytes must live until the message has been
        // passed on.
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace ui
