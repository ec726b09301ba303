#include "app/start.h"

#include "app/displayloss.h"
#include "text/text.h"

#include <QFileInfo>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace app {

namespace {

// A message as Qt gave it: a category that was null stays null (Qt's errno messages have none),
// so that the message pattern shows it as Qt would have.
struct HeldMessage {
    QtMsgType type;
    std::optional<QByteArray> category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// What a living guard keeps: the display options of the command line, for the message of a failed
// start, and the messages held back so far.
struct StartState {
    std::string commandLine;
    QList<HeldMessage> held;
};

std::optional<StartState> starting;

std::optional<QByteArray> copied(const char* text)
{
    if (!text)
        return std::nullopt;
    return QByteArray(text);
}

// The platforms Qt reported as not found, when it found none of those it tried; empty when one
// was found (and so failed for its display).
std::vector<std::string> missingPlatforms(const QList<HeldMessage>& held)
{
    static const QRegularExpression notFound(
        QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    std::vector<std::string> missing;
    for (const HeldMessage& message : held) {
        if (message.category != QByteArrayLiteral("qt.qpa.plugin"))
            continue;
        if (message.text.startsWith(QLatin1String("Could not load the Qt platform plugin")))
            return {};
        if (const QRegularExpressionMatch match = notFound.match(message.text); match.hasMatch())
            missing.push_back(match.captured(1).toStdString());
    }
    return missing;
}

// What the start asked for, the command line's display options too ("-platform xcb"), and the
// line's end.
std::string startCircumstances(std::string_view commandLine)
{
    std::string asked = environmentAsked();
    if (!commandLine.empty())
        asked += ", в командной строке " + text::shownArgument(commandLine);
    return " (" + asked + ")" + startEnding();
}

[[noreturn]] void endStart(const std::string& message)
{
    showStartFailure(message);
    // The application object may be half made; nothing of it may run down.
    std::_Exit(1);
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // A display that goes away while the window starts: Qt ends the program after this message.
    endOnDisplayLoss(text);
    if (type == QtFatalMsg) {
        const std::string commandLine = starting ? starting->commandLine : std::string();
        const std::vector<std::string> missing
            = starting ? missingPlatforms(starting->held) : std::vector<std::string>();
        endStart(missing.empty() ? unreachableDisplayMessage(commandLine)
                                 : missingPlatformMessage(missing, commandLine));
    }
    if (starting)
        starting->held.append({ type, copied(context.category), QByteArray(context.file),
            QByteArray(context.function), context.line, text });
}

} // namespace

std::string missingPlatformMessage(
    const std::vector<std::string>& platforms, std::string_view commandLine)
{
    std::string names;
    for (const std::string& platform : platforms)
        names += (names.empty() ? "«" : ", «") + text::shownArgument(platform) + "»";
    return "zelks: не найден модуль Qt для платформы " + names + startCircumstances(commandLine);
}

std::string unreachableDisplayMessage(std::string_view commandLine)
{
    return "zelks: дисплей недоступен" + startCircumstances(commandLine);
}

std::string shownVariable(const char* name, const QProcessEnvironment& environment)
{
    const QByteArray value = environment.value(QString::fromLatin1(name)).toLocal8Bit();
    if (value.isEmpty())
        return std::string(name) + " не задан";
    return std::string(name) + "="
        + text::shownArgument(std::string_view(value.constData(), value.size()));
}

PlatformStartGuard::PlatformStartGuard(std::string commandLine)
{
    starting.emplace(StartState { std::move(commandLine), {} });
    m_previous = qInstallMessageHandler(holdOrEnd);
}

void PlatformStartGuard::requireWindow(const QWindow* window) const
{
    // A platform that cannot show this kind of surface still makes a platform window for it;
    // only its message tells (vkkhrdisplay's: "only supports QWindow with surfaceType ==
    // VulkanSurface").
    const bool surfaceRefused = starting
        && std::any_of(starting->held.cbegin(), starting->held.cend(), [](const HeldMessage& m) {
               return m.text.contains(QLatin1String("only supports QWindow with surfaceType"));
           });
    if (!window || !window->handle() || surfaceRefused)
        endStart(unreachableDisplayMessage(starting ? starting->commandLine : std::string()));
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(m_previous);
    const QList<HeldMessage> messages = std::move(starting->held);
    starting.reset();
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(
            message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
            message.function.isEmpty() ? nullptr : message.function.constData(),
            message.category ? message.category->constData() : nullptr);
        qt_message_output(message.type, context, message.text);
    }
}

std::optional<std::string> styleSheetRefusal(std::string_view path)
{
    const QFileInfo file(QString::fromLocal8Bit(path.data(), qsizetype(path.size())));
    const std::string named = "zelks: таблица стилей «" + text::shownArgument(path) + "»";
    if (!file.exists())
        return named + ": нет такого файла\n";
    if (!file.isFile())
        return named + " — не обычный файл\n";
    if (file.size() > 1024 * 1024)
        return named + " больше 1 МиБ\n";
    return std::nullopt;
}

} // namespace app
