// What the program sets for Qt from the session it starts in: no session bus of its own where none
// is named, no runtime folder made where the one named is missing or unfit. Each row lays out a
// runtime folder in a temporary folder of its own.
#include "app/sessionenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using app::SessionSettings;

// Checks sessionSettings against made-up sessions and isRuntimeFolderMessage against sample log
// lines. A settings row pairs a kind of runtime folder with a kind of bus; the test builds the
// folder first and then the bus, which may lie inside it, and compares the three flags returned.
// The variables go into a QProcessEnvironment handed to the function, so the test's own
// environment stays as it is.
Q_DECLARE_METATYPE(SessionSettings)

namespace {

// Unset leaves XDG_RUNTIME_DIR out, while Missing names a path with nothing at it. Mine,
// OpenToOthers and Others are real folders that differ only in mode or owner.
enum class Runtime { Unset, Missing, File, Mine, OpenToOthers, Others };
// EmptyName sets the address variable to an empty value, where None leaves it out. UserBus and
// PlainFileCalledBus name no address and put an entry called bus in the runtime folder, so they
// need a row whose folder is really made.
enum class Bus { None, Named, EmptyName, UserBus, PlainFileCalledBus };

// A socket file at path, as a bus daemon leaves one; false where it cannot be made.
bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path is a fixed array and needs room for the closing zero: with its 108 bytes on Linux,
    // a path of 107 bytes fits and one of 108 is refused. A long temporary folder can lead here.
    if (name.size() >= qsizetype(sizeof address.sun_path)) {
        ::close(fd);
        return false;
    }
    qstrcpy(address.sun_path, name.constData());
    // Binding is what creates the file. It stays after the descriptor is closed, and nothing needs
    // to listen on it.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TstSessionEnvironment : public QObject {
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void runtimeFolderMessages_data();
    void runtimeFolderMessages();
};

void TstSessionEnvironment::settings_data()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<SessionSettings>("expected");

    // busDisabled, runtimeFolderStandIn, runtimeFolderForgotten
    QTest::newRow("nothing named")
        << Runtime::Unset << Bus::None << SessionSettings { true, true, false };
    QTest::newRow("a bus named, no runtime folder")
        << Runtime::Unset << Bus::Named << SessionSettings { false, true, false };
    QTest::newRow("an empty bus address names none")
        << Runtime::Unset << Bus::EmptyName << SessionSettings { true, true, false };
    QTest::newRow("the user's runtime folder, no bus")
        << Runtime::Mine << Bus::None << SessionSettings { true, false, false };
    QTest::newRow("the user's bus in the runtime folder")
        << Runtime::Mine << Bus::UserBus << SessionSettings { false, false, false };
    // The name alone does not make a bus; compared with the row above, only the kind of file
    // differs.
    QTest::newRow("a plain file called bus is no bus")
        << Runtime::Mine << Bus::PlainFileCalledBus << SessionSettings { true, false, false };
    QTest::newRow("a bus named and the user's runtime folder")
        << Runtime::Mine << Bus::Named << SessionSettings { false, false, false };
    QTest::newRow("a runtime folder open to others")
        << Runtime::OpenToOthers << Bus::None << SessionSettings { true, true, false };
    QTest::newRow("a bus in a runtime folder open to others is still the user's")
        << Runtime::OpenToOthers << Bus::UserBus << SessionSettings { false, true, false };
    QTest::newRow("another user's runtime folder")
        << Runtime::Others << Bus::None << SessionSettings { true, true, false };
    // Only this row expects runtimeFolderForgotten: the variable names a path where nothing
    // exists.
    QTest::newRow("a runtime folder that is not there")
        << Runtime::Missing << Bus::None << SessionSettings { true, true, true };
    QTest::newRow("a runtime folder that is a file")
        << Runtime::File << Bus::Named << SessionSettings { false, true, false };
}

void TstSessionEnvironment::settings()
{
    QFETCH(Runtime, runtime);
    QFETCH(Bus, bus);
    QFETCH(SessionSettings, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("runtime"));
    QProcessEnvironment environment;
    // For Unset the path is still worked out but never reaches the environment.
    if (runtime != Runtime::Unset)
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
    const QByteArray path = QFile::encodeName(folder);
    switch (runtime) {
    case Runtime::Unset:
    case Runtime::Missing:
        break;
    case Runtime::File: {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case Runtime::Mine:
    case Runtime::OpenToOthers:
    case Runtime::Others:
        QCOMPARE(::mkdir(path.constData(), runtime == Runtime::OpenToOthers ? 0755 : 0700), 0);
        // mkdir's mode is cut by the umask, chmod's is not. Under a umask of 077 the 0755 asked
        // for would come out as 0700, and OpenToOthers would be the same as Mine.
        QCOMPARE(::chmod(path.constData(), runtime == Runtime::OpenToOthers ? 0755 : 0700), 0);
        if (runtime == Runtime::Others) {
            // Giving a folder away needs root, so for other users this row is skipped rather than
            // failed.
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            // The mode stays 0700, so the owner is the only thing that sets this folder apart from
            // Mine.
            QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
        }
        break;
    }
    switch (bus) {
    case Bus::None:
        break;
    case Bus::Named:
        // Nothing exists at this address; the rows expect the bus to count as named all the same.
        environment.insert(
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nowhere"));
        break;
    case Bus::EmptyName:
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString());
        break;
    case Bus::UserBus:
        // Fails the row if the socket cannot be made, since without it the case would be the same
        // as None.
        QVERIFY(makeSocket(folder + QStringLiteral("/bus")));
        break;
    case Bus::PlainFileCalledBus: {
        QFile file(folder + QStringLiteral("/bus"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    }

    const SessionSettings settings = app::sessionSettings(environment);
    // Compared one by one, so that a failure names the flag that is wrong.
    QCOMPARE(settings.busDisabled, expected.busDisabled);
    QCOMPARE(settings.runtimeFolderStandIn, expected.runtimeFolderStandIn);
    QCOMPARE(settings.runtimeFolderForgotten, expected.runtimeFolderForgotten);
}

void TstSessionEnvironment::runtimeFolderMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("quietened");
    QTest::newRow("no runtime folder named")
        << "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/runtime-root'"
        << true;
    QTest::newRow("the fallback cannot be made")
        << "QStandardPaths: error creating runtime directory '/dev/null/runtime-root' (Not a "
           "directory)"
        << true;
    QTest::newRow("a runtime folder open to others")
        << "QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700"
        << true;
    // The prefix alone is not enough to quieten a message.
    QTest::newRow("another message of the paths")
        << "QStandardPaths: a message about something else" << false;
    // Nor is naming the variable, when the message comes from elsewhere.
    QTest::newRow("the folder named in another message")
        << "qt.qpa.wayland: XDG_RUNTIME_DIR is invalid" << false;
    QTest::newRow("a message of the display") << "could not connect to display :59" << false;
}

void TstSessionEnvironment::runtimeFolderMessages()
{
    QFETCH(QString, text);
    QFETCH(bool, quietened);
    QCOMPARE(app::isRuntimeFolderMessage(text), quietened);
}

QTEST_GUILESS_MAIN(TstSessionEnvironment)
#include "tst_sessionenvironment.moc"
