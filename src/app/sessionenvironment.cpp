#include "app/sessionenvironment.h"

#include <QFile>
#include <QtGlobal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// libdbus knows no transport of this name: a connection to it fails at once, and an address that
// is set, however bad, keeps libdbus from auto-launching a bus.
constexpr char noBus[] = "disabled:";

// No folder can be created below a device file: Qt's fallback runtime folder, made from TMPDIR,
// fails there without a trace.
constexpr char noTemporaryFolder[] = "/dev/null";

std::optional<QProcessEnvironment> started;

QtMessageHandler passOn = nullptr;

std::optional<struct stat> status(const QString& path)
{
    struct stat found { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &found) != 0)
        return std::nullopt;
    return found;
}

// The folder Qt takes as its runtime folder without a word: the user's own, open to no one else.
bool usableRuntimeFolder(const std::optional<struct stat>& folder)
{
    return folder && S_ISDIR(folder->st_mode) && folder->st_uid == ::geteuid()
        && (folder->st_mode & 0777) == 0700;
}

// libdbus's own look-up of a user bus when no address is named: a socket of the user's called
// "bus" in the runtime folder.
bool userBusListens(const QString& runtimeFolder)
{
    if (runtimeFolder.isEmpty())
        return false;
    const std::optional<struct stat> bus = status(runtimeFolder + QStringLiteral("/bus"));
    return bus && S_ISSOCK(bus->st_mode) && bus->st_uid == ::getuid();
}

void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!isRuntimeFolderMessage(text))
        passOn(type, context, text);
}

} // namespace

SessionSettings sessionSettings(const QProcessEnvironment& environment)
{
    const QString runtimeFolder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    const std::optional<struct stat> folder = status(runtimeFolder);
    SessionSettings settings;
    settings.busDisabled = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty()
        && !userBusListens(runtimeFolder);
    settings.runtimeFolderStandIn = !usableRuntimeFolder(folder);
    settings.runtimeFolderForgotten = !runtimeFolder.isEmpty() && !folder;
    return settings;
}

void settleSessionEnvironment()
{
    if (started)
        return;
    started = QProcessEnvironment::systemEnvironment();
    const SessionSettings settings = sessionSettings(*started);
    if (settings.busDisabled)
        qputenv("DBUS_SESSION_BUS_ADDRESS", noBus);
    if (settings.runtimeFolderForgotten)
        qunsetenv("XDG_RUNTIME_DIR");
    if (settings.runtimeFolderStandIn) {
        qputenv("TMPDIR", noTemporaryFolder);
        passOn = qInstallMessageHandler(quietRuntimeFolder);
    }
}

QProcessEnvironment startEnvironment()
{
    return started ? *started : QProcessEnvironment::systemEnvironment();
}

bool isRuntimeFolderMessage(const QString& text)
{
    return text.startsWith(QLatin1String("QStandardPaths: "))
        && (text.contains(QLatin1String("runtime directory"))
            || text.contains(QLatin1String("XDG_RUNTIME_DIR")));
}

} // namespace app
