#include "app/guardedapplication.h"
#include "app/start.h"
#include "commandline.h"
#include "text/terminalcharset.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QPluginLoader>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>
#include <windows.h>

namespace app {

namespace {

// The keys of the platform plugins built into the program ("windows").
QStringList builtInPlatforms()
{
    QStringList keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject data = plugin.metaData();
        if (data.value(QLatin1String("IID"))
                .toString()
                .contains(QLatin1String("QPlatformIntegrationFactoryInterface")))
            for (const QJsonValue key : data.value(QLatin1String("MetaData"))
                                            .toObject()
                                            .value(QLatin1String("Keys"))
                                            .toArray())
                keys << key.toString();
    }
    return keys;
}

// The platforms asked for (-platform, else QT_QPA_PLATFORM: "name:arguments;another") when none
// of them is built in: Qt would show its own English box before its fatal message, which the start
// guard cannot take back. Empty when one is built in, or none is asked for.
std::vector<std::string> missingPlatforms(std::span<const std::string_view> args)
{
    const std::optional<std::string_view> option = cli::platformOption(args);
    const QString asked = option ? QString::fromLocal8Bit(option->data(), qsizetype(option->size()))
                                 : qEnvironmentVariable("QT_QPA_PLATFORM");
    const QStringList builtIn = builtInPlatforms();
    std::vector<std::string> missing;
    for (const QString& platform : asked.split(u';', Qt::SkipEmptyParts)) {
        const QString name = platform.section(u':', 0, 0);
        if (builtIn.contains(name, Qt::CaseInsensitive))
            return {};
        missing.push_back(name.toStdString());
    }
    return missing;
}

} // namespace

std::optional<int> startBeforeQt(int& argc, char** argv, std::span<const std::string_view> args)
{
    if (const std::optional<cli::Answer> answer = cli::requestedAnswer(args)) {
        const GuardedApplication application(argc, argv);
        const std::string text = cli::answerText(*answer, cli::Platform::Windows);
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        // The help's columns as a table: the system's fonts need not have a fixed pitch.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Зелки"), QString());
        if (*answer == cli::Answer::Help) {
            box.setTextFormat(Qt::RichText);
            box.setText(QString::fromStdString(cli::helpTable(cli::Platform::Windows)));
        } else {
            box.setTextFormat(Qt::PlainText);
            box.setText(QString::fromStdString(text).trimmed());
        }
        box.exec();
        return 0;
    }
    if (const std::vector<std::string> missing = missingPlatforms(args); !missing.empty()) {
        showStartFailure(missingPlatformMessage(missing, cli::displayOptions(args)));
        return 1;
    }
    return std::nullopt;
}

void startWithApplication() { }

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
    std::fputs(text::inTerminalCharset(line).c_str(), stderr);
    std::fflush(stderr);
    // The system's own box: Qt's cannot be shown without a platform.
    const std::wstring text = QString::fromStdString(line).trimmed().toStdWString();
    MessageBoxW(nullptr, text.c_str(), L"Зелки", MB_OK | MB_ICONERROR);
}

} // namespace app
