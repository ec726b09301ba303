// zelks-render's -o against hostile and unusual files, run as root and as an unprivileged user
// (nobody): links planted in shared folders, link loops, FIFOs, device nodes, write-protected
// files, files with an owner, ACL, extended attribute and second hard link, names at the system's
// limit, the file-size limit, full and bind-mounted file systems, every ending signal while the
// temporary exists and a signal once the picture is in place, several runs at once, broken pipes,
// and (alone, since it changes the machine's fs.protected_regular and fs.protected_fifos) the
// kernel's rules for shared folders against the shell's >. Each case checks the content, the
// metadata, the message and the exit code. Everything happens in temporary folders and small tmpfs
// mounts this test makes and removes; a case that needs what the machine does not allow is skipped,
// saying why.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr uid_t userId = 65534; // nobody
constexpr gid_t userGroup = 65534; // nogroup
constexpr uid_t strangerId = 65533; // a third user, who plants links

// Who runs the tool: Root is the test's own user, root wherever a case needs root (those skip
// otherwise), so that the cases that need no other user run as anyone; User is nobody.
enum class Who { Root, User };

uid_t idOf(Who who)
{
    return who == Who::Root ? ::geteuid() : userId;
}

gid_t groupOf(Who who)
{
    return who == Who::Root ? ::getegid() : userGroup;
}

struct Run {
    int exitCode = -1; // -1: ended by a signal or did not end
    QByteArray out;
    QByteArray err;
};

// How one run of the tool is started.
struct Launch {
    Who who = Who::Root;
    QString folder; // the working folder
    QStringList args;
    rlim_t fileSize = 0; // as ulimit -f sets it, in bytes; 0 leaves it; SIGXFSZ stays default
    bool ignoreBrokenPipe = false; // SIGPIPE ignored, as some parents leave it
    bool deadPipe = false; // stdout a pipe whose reader has already gone
};

// The tool, copied where nobody may run it (the build tree may lie in a private folder).
QString toolPath;

void prepare(QProcess& process, const Launch& launch)
{
    process.setWorkingDirectory(launch.folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([launch] {
        if (launch.fileSize != 0) {
            const rlimit limit { launch.fileSize, launch.fileSize };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // A run ended by a fault leaves no core file among the folder's entries.
        const rlimit noCore { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGPIPE, launch.ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
        if (launch.deadPipe) {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::close(ends[0]);
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[1]);
            }
        }
        if (launch.who == Who::User
            && (::setgroups(0, nullptr) != 0 || ::setgid(userGroup) != 0 || ::setuid(userId) != 0))
            ::_exit(125);
    });
}

void start(QProcess& process, const Launch& launch)
{
    prepare(process, launch);
    process.start(toolPath, launch.args);
}

Run finish(QProcess& process)
{
    Run run;
    // Generous, for the sanitizer build; this bounds a hang and measures nothing.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

Run runTool(const Launch& launch)
{
    QProcess process;
    start(process, launch);
    return finish(process);
}

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat statOf(const QString& path)
{
    struct stat st { };
    if (::lstat(local(path), &st) != 0)
        st.st_mode = 0;
    return st;
}

// The extended attributes of a file, its ACL among them (system.posix_acl_access).
std::map<QByteArray, QByteArray> attributesOf(const QString& path)
{
    std::map<QByteArray, QByteArray> attributes;
    QByteArray names(65536, '\0');
    const ssize_t size = ::llistxattr(local(path), names.data(), names.size());
    for (const QByteArray& name : names.left(size > 0 ? size : 0).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t length
            = ::lgetxattr(local(path), name.constData(), value.data(), value.size());
        attributes[name] = value.left(length > 0 ? length : 0);
    }
    return attributes;
}

// What an existing file must keep, as one comparable text.
QString metadataOf(const QString& path)
{
    const struct stat st = statOf(path);
    QString text = QString::asprintf("%u:%u mode %o, %lu links", st.st_uid, st.st_gid, st.st_mode,
        static_cast<unsigned long>(st.st_nlink));
    for (const auto& [name, value] : attributesOf(path))
        text += u' ' + QString::fromLatin1(name) + u'=' + QString::fromLatin1(value.toHex());
    return text;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// One case's folder, handed to whoever runs the tool, and what the case set up in it.
struct Folder {
    QString path;
    Who who = Who::Root;
    QByteArray picture; // what the tool writes for the case's options
    QString metadataBefore; // of the file the case watches
    QStringList entriesBefore;
    std::shared_ptr<QProcess> reader; // of a FIFO
    std::vector<std::function<void()>> cleanups; // mounts to undo

    QString file(const QString& name) const { return path + u'/' + name; }
    // Gives a file or folder to the runner.
    bool own(const QString& name, mode_t mode) const
    {
        return ::lchown(local(file(name)), idOf(who), groupOf(who)) == 0
            && ::chmod(local(file(name)), mode) == 0;
    }
    // A file holding "old", the runner's.
    bool old(const QString& name, mode_t mode = 0644) const
    {
        return writeFile(file(name), "old") && own(name, mode);
    }
};

using Prepare = std::function<QString(Folder&)>; // why the case cannot run here, or empty
using Check = std::function<void(Folder&, const Run&)>;

struct FileCase {
    FileCase() = default;
    FileCase(QString target, Prepare prepare, int exitCode, QString reason, Check check,
        rlim_t fileSize = 0, QStringList args = {})
        : target(std::move(target))
        , prepare(std::move(prepare))
        , exitCode(exitCode)
        , reason(std::move(reason))
        , check(std::move(check))
        , fileSize(fileSize)
        , args(std::move(args))
    {
    }

    QString target; // -o, relative to the folder
    Prepare prepare;
    int exitCode = 0;
    QString reason; // after "-o: не удаётся записать '<target>': "; empty: no message at all
    Check check;
    rlim_t fileSize = 0;
    QStringList args; // options before -o
};

QString mountTmpfs(Folder& folder, const QString& name, const char* size)
{
    const QString where = folder.file(name);
    if (!QDir().mkpath(where))
        return QStringLiteral("no folder for the mount");
    const QByteArray options = QByteArray("size=") + size + ",mode=0777";
    if (::mount("tmpfs", local(where), "tmpfs", 0, options.constData()) != 0)
        return QStringLiteral("mounting a tmpfs is not allowed here: ") + qt_error_string(errno);
    folder.cleanups.push_back([where] { ::umount2(local(where), MNT_DETACH); });
    return {};
}

QString watch(Folder& folder, const QString& name)
{
    folder.metadataBefore = metadataOf(folder.file(name));
    return {};
}

// Cases' set-ups.

QString plantedLink(Folder& folder)
{
    if (fileBytes(QStringLiteral("/proc/sys/fs/protected_symlinks")).trimmed() != "1")
        return QStringLiteral("fs.protected_symlinks is off on this machine, so the kernel follows "
                              "links planted in shared folders; set it to 1 (Debian's default) "
                              "to run this case");
    // The file the runner may write, in a folder of root's, and a shared folder of root's.
    const QString secret = folder.file(QStringLiteral("private/important.conf"));
    if (!QDir().mkpath(folder.file(QStringLiteral("private")))
        || !QDir().mkpath(folder.file(QStringLiteral("shared")))
        || ::chmod(local(folder.file(QStringLiteral("shared"))), 01777) != 0
        || !writeFile(secret, "secret")
        || ::chmod(local(secret), folder.who == Who::Root ? 0600 : 0666) != 0)
        return QStringLiteral("cannot set up the folders");
    // A link of a third user's, planted in the shared folder.
    const QString link = folder.file(QStringLiteral("shared/plot.png"));
    const uid_t planter = folder.who == Who::Root ? userId : strangerId;
    if (!QFile::link(secret, link) || ::lchown(local(link), planter, planter) != 0)
        return QStringLiteral("cannot plant the link");
    return watch(folder, QStringLiteral("private/important.conf"));
}

QString linkLoop(Folder& folder)
{
    const bool made = QFile::link(QStringLiteral("b.png"), folder.file(QStringLiteral("a.png")))
        && QFile::link(QStringLiteral("a.png"), folder.file(QStringLiteral("b.png")));
    return made ? QString() : QStringLiteral("cannot make links");
}

QString fifoWithReader(Folder& folder)
{
    if (::mkfifo(local(folder.file(QStringLiteral("out.png"))), 0666) != 0
        || !folder.own(QStringLiteral("out.png"), 0666))
        return QStringLiteral("mkfifo: ") + qt_error_string(errno);
    folder.reader = std::make_shared<QProcess>();
    folder.reader->start(QStringLiteral("cat"), { folder.file(QStringLiteral("out.png")) });
    if (!folder.reader->waitForStarted())
        return QStringLiteral("cat does not start");
    return {};
}

QString deviceNode(Folder& folder, const QString& name)
{
    // The same device as /dev/null, made here: writes to it vanish.
    if (::mknod(local(folder.file(name)), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return QStringLiteral("mknod is not allowed here: ") + qt_error_string(errno);
    return folder.own(name, 0666) ? watch(folder, name) : QStringLiteral("chmod");
}

QString linkToDevice(Folder& folder)
{
    if (const QString why = deviceNode(folder, QStringLiteral("null")); !why.isEmpty())
        return why;
    return QFile::link(QStringLiteral("null"), folder.file(QStringLiteral("out.png")))
        ? QString()
        : QStringLiteral("cannot make the link");
}

QString writeProtected(Folder& folder)
{
    return folder.old(QStringLiteral("out.png"), 0444) ? watch(folder, QStringLiteral("out.png"))
                                                       : QStringLiteral("cannot make the file");
}

// A file of nobody's, readable by its group, writable by a third user through its ACL, with a
// user attribute, and (secondLink) a second name.
Prepare richFile(bool secondLink)
{
    return [secondLink](Folder& folder) -> QString {
        const QString out = folder.file(QStringLiteral("out.png"));
        if (!writeFile(out, "old") || ::chown(local(out), userId, userGroup) != 0
            || ::chmod(local(out), 0640) != 0)
            return QStringLiteral("cannot make the file");
        if (::setxattr(local(out), "user.zelks", "kept", 4, 0) != 0)
            return QStringLiteral("no user extended attributes on this file system: ")
                + qt_error_string(errno);
        QProcess setfacl;
        setfacl.start(
            QStringLiteral("setfacl"), { QStringLiteral("-m"), QStringLiteral("u:65533:rw"), out });
        if (!setfacl.waitForFinished() || setfacl.exitStatus() != QProcess::NormalExit
            || setfacl.exitCode() != 0)
            return QStringLiteral("setfacl (package acl) is missing or ACLs are off here");
        if (secondLink && ::link(local(out), local(folder.file(QStringLiteral("other.png")))) != 0)
            return QStringLiteral("no hard links here");
        return watch(folder, QStringLiteral("out.png"));
    };
}

QString setIdFile(Folder& folder)
{
    return folder.old(QStringLiteral("out.png"), 06755) ? QString()
                                                        : QStringLiteral("cannot make the file");
}

QString setIdFileWithSecondLink(Folder& folder)
{
    if (const QString why = setIdFile(folder); !why.isEmpty())
        return why;
    return ::link(local(folder.file(QStringLiteral("out.png"))),
               local(folder.file(QStringLiteral("other.png"))))
            == 0
        ? QString()
        : QStringLiteral("no hard links here");
}

// File capabilities (CAP_NET_RAW permitted and effective, as setcap cap_net_raw+ep sets them),
// which only root may give.
QString fileWithCapabilities(Folder& folder)
{
    if (!folder.old(QStringLiteral("out.png"), 0755))
        return QStringLiteral("cannot make the file");
    const quint32 capabilities[] = { 0x02000001, 1u << 13, 0, 0, 0 };
    if (::setxattr(local(folder.file(QStringLiteral("out.png"))), "security.capability",
            capabilities, sizeof capabilities, 0)
        != 0)
        return QStringLiteral("no file capabilities on this file system: ")
            + qt_error_string(errno);
    return {};
}

// A file without an ACL in a folder whose default ACL a new file there takes.
QString folderWithDefaultAcl(Folder& folder)
{
    if (!folder.old(QStringLiteral("out.png"), 0640))
        return QStringLiteral("cannot make the file");
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"),
        { QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:65533:rw"), folder.path });
    if (!setfacl.waitForFinished() || setfacl.exitStatus() != QProcess::NormalExit
        || setfacl.exitCode() != 0)
        return QStringLiteral("setfacl (package acl) is missing or ACLs are off here");
    return watch(folder, QStringLiteral("out.png"));
}

// A link to a file not made yet, which the kernel makes where the link leads.
QString linkLeadingNowhere(Folder& folder)
{
    return QFile::link(QStringLiteral("made.flac"), folder.file(QStringLiteral("out.flac")))
        ? QString()
        : QStringLiteral("cannot make the link");
}

QString fileWithSecondLink(Folder& folder)
{
    if (!folder.old(QStringLiteral("out.png"))
        || ::link(local(folder.file(QStringLiteral("out.png"))),
               local(folder.file(QStringLiteral("other.png"))))
            != 0)
        return QStringLiteral("no hard links here");
    return watch(folder, QStringLiteral("out.png"));
}

// Fills the file system of folder up to its last byte with a file "filler"; false when it cannot be
// made.
bool fillUp(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) { }
    return true;
}

// A tmpfs of 64 KiB filled up to its last byte; secondLink: with out.png and a second name of it
// made before.
Prepare fullFileSystem(bool withFile)
{
    return [withFile](Folder& folder) -> QString {
        if (const QString why = mountTmpfs(folder, QStringLiteral("full"), "64k"); !why.isEmpty())
            return why;
        if (withFile
            && (!folder.old(QStringLiteral("full/out.png"))
                || ::link(local(folder.file(QStringLiteral("full/out.png"))),
                       local(folder.file(QStringLiteral("full/other.png"))))
                    != 0))
            return QStringLiteral("cannot make the file");
        if (!fillUp(folder.file(QStringLiteral("full"))))
            return QStringLiteral("cannot make the filler");
        return withFile ? watch(folder, QStringLiteral("full/out.png")) : QString();
    };
}

QString bindMounted(Folder& folder)
{
    if (!folder.old(QStringLiteral("out.png")) || !folder.old(QStringLiteral("bound.png")))
        return QStringLiteral("cannot make the files");
    if (::mount(local(folder.file(QStringLiteral("bound.png"))),
            local(folder.file(QStringLiteral("out.png"))), nullptr, MS_BIND, nullptr)
        != 0)
        return QStringLiteral("bind mounts are not allowed here: ") + qt_error_string(errno);
    const QString out = folder.file(QStringLiteral("out.png"));
    folder.cleanups.push_back([out] { ::umount2(local(out), MNT_DETACH); });
    return watch(folder, QStringLiteral("out.png"));
}

QString linkToStdout(Folder& folder)
{
    return QFile::link(QStringLiteral("/dev/stdout"), folder.file(QStringLiteral("out.png")))
        ? QString()
        : QStringLiteral("cannot make the link");
}

// Cases' checks.

Check keptMetadata(const QString& name, const QByteArray& content)
{
    return [name, content](Folder& folder, const Run&) {
        QCOMPARE(fileBytes(folder.file(name)), content.isNull() ? folder.picture : content);
        QCOMPARE(metadataOf(folder.file(name)), folder.metadataBefore);
        QCOMPARE(entries(folder.path), folder.entriesBefore);
    };
}

Check nothingChanged(const QStringList& links)
{
    return [links](Folder& folder, const Run&) {
        for (const QString& link : links)
            QVERIFY2(S_ISLNK(statOf(folder.file(link)).st_mode), qPrintable(link));
        QCOMPARE(entries(folder.path), folder.entriesBefore);
    };
}

void secretKept(Folder& folder, const Run&)
{
    const QString secret = folder.file(QStringLiteral("private/important.conf"));
    QCOMPARE(fileBytes(secret), QByteArray("secret"));
    QCOMPARE(metadataOf(secret), folder.metadataBefore);
    QVERIFY(S_ISLNK(statOf(folder.file(QStringLiteral("shared/plot.png"))).st_mode));
    QCOMPARE(entries(folder.file(QStringLiteral("shared"))), QStringList { "plot.png" });
}

void readerGotThePicture(Folder& folder, const Run&)
{
    QVERIFY(folder.reader->waitForFinished(60000));
    QCOMPARE(folder.reader->readAllStandardOutput(), folder.picture);
    QVERIFY(S_ISFIFO(statOf(folder.file(QStringLiteral("out.png"))).st_mode));
    QCOMPARE(entries(folder.path), folder.entriesBefore);
}

Check stillDevice(const QString& name)
{
    return [name](Folder& folder, const Run&) {
        const struct stat st = statOf(folder.file(name));
        QVERIFY(S_ISCHR(st.st_mode));
        QCOMPARE(st.st_rdev, makedev(1, 3));
        QCOMPARE(metadataOf(folder.file(name)), folder.metadataBefore);
        QCOMPARE(entries(folder.path), folder.entriesBefore);
    };
}

void bothLinksHoldThePicture(Folder& folder, const Run& run)
{
    keptMetadata(QStringLiteral("out.png"), {})(folder, run);
    QCOMPARE(fileBytes(folder.file(QStringLiteral("other.png"))), folder.picture);
}

void setIdBitsDropped(Folder& folder, const Run&)
{
    QCOMPARE(fileBytes(folder.file(QStringLiteral("out.png"))), folder.picture);
    const struct stat st = statOf(folder.file(QStringLiteral("out.png")));
    QCOMPARE(st.st_mode, mode_t(S_IFREG | 0755));
    QCOMPARE(st.st_uid, idOf(folder.who));
}

void bothLinksLostTheSetIdBits(Folder& folder, const Run& run)
{
    setIdBitsDropped(folder, run);
    QCOMPARE(fileBytes(folder.file(QStringLiteral("other.png"))), folder.picture);
}

void capabilitiesDropped(Folder& folder, const Run&)
{
    const QString out = folder.file(QStringLiteral("out.png"));
    QCOMPARE(fileBytes(out), folder.picture);
    QVERIFY(attributesOf(out).count("security.capability") == 0);
    QCOMPARE(statOf(out).st_mode, mode_t(S_IFREG | 0755));
    QCOMPARE(statOf(out).st_uid, idOf(folder.who));
}

// The file made through the link, left empty by a write that failed halfway.
void madeFileLeftEmpty(Folder& folder, const Run&)
{
    QVERIFY(S_ISLNK(statOf(folder.file(QStringLiteral("out.flac"))).st_mode));
    QVERIFY(S_ISREG(statOf(folder.file(QStringLiteral("made.flac"))).st_mode));
    QCOMPARE(fileBytes(folder.file(QStringLiteral("made.flac"))), QByteArray());
    QCOMPARE(entries(folder.path), (QStringList { "made.flac", "out.flac" }));
}

void newFile(Folder& folder, const Run&)
{
    QCOMPARE(fileBytes(folder.file(QStringLiteral("out.png"))), folder.picture);
    QCOMPARE(statOf(folder.file(QStringLiteral("out.png"))).st_mode,
        mode_t(S_IFREG | (0666 & ~currentUmask())));
    QCOMPARE(entries(folder.path), QStringList { "out.png" });
}

Check onlyFile(const QString& name)
{
    return [name](Folder& folder, const Run&) {
        QCOMPARE(fileBytes(folder.file(name)), folder.picture);
        QCOMPARE(entries(folder.path), QStringList { name });
    };
}

void fullFolderUnchanged(Folder& folder, const Run&)
{
    QCOMPARE(entries(folder.file(QStringLiteral("full"))), QStringList { "filler" });
}

void oldKeptOnFullFileSystem(Folder& folder, const Run& run)
{
    keptMetadata(QStringLiteral("full/out.png"), "old")(folder, run);
    QCOMPARE(entries(folder.file(QStringLiteral("full"))),
        (QStringList { "filler", "other.png", "out.png" }));
}

void boundFileWritten(Folder& folder, const Run& run)
{
    keptMetadata(QStringLiteral("out.png"), {})(folder, run);
    // Still the mount: the bound file holds the picture too.
    QCOMPARE(fileBytes(folder.file(QStringLiteral("bound.png"))), folder.picture);
}

void pictureOnStdout(Folder& folder, const Run& run)
{
    QCOMPARE(run.out, folder.picture);
    QVERIFY(S_ISLNK(statOf(folder.file(QStringLiteral("out.png"))).st_mode));
    QCOMPARE(entries(folder.path), folder.entriesBefore);
}

void emptyFolder(Folder& folder, const Run&)
{
    QCOMPARE(entries(folder.path), QStringList());
}

Check oldKept(const QString& name)
{
    return [name](Folder& folder, const Run& run) { keptMetadata(name, "old")(folder, run); };
}

const char* nameOf(Who who)
{
    return who == Who::Root ? "as root" : "as nobody";
}

// The picture the tool draws for these options, written as root to a plain new file.
QByteArray pictureFor(const QStringList& args)
{
    static QHash<QString, QByteArray> pictures;
    const QString key = args.join(u'\n');
    if (!pictures.contains(key)) {
        QTemporaryDir folder;
        Launch launch;
        launch.folder = folder.path();
        launch.args = args + QStringList { "-o", "reference.png" };
        pictures[key] = runTool(launch).exitCode == 0 ? fileBytes(folder.filePath("reference.png"))
                                                      : QByteArray();
    }
    return pictures[key];
}

bool isRoot()
{
    return ::geteuid() == 0;
}

// Whether a program is on the PATH.
bool installed(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// An id that no account or group of this machine has, from first on.
uid_t unusedId(uid_t first)
{
    uid_t id = first;
    while (::getpwuid(id) || ::getgrgid(id))
        ++id;
    return id;
}

// Runs program with args as the user and group id (root: 0 as it is), through setpriv, which
// changes no file under /etc; the exit code, or -1.
int runAs(uid_t id, const QString& folder, const QString& program, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (id == 0) {
        process.start(program, args);
    } else {
        process.start(QStringLiteral("setpriv"),
            QStringList { QStringLiteral("--reuid=%1").arg(id),
                QStringLiteral("--regid=%1").arg(id), QStringLiteral("--clear-groups"), program }
                + args);
    }
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool writeSysctl(const char* name, int value)
{
    QFile file(QStringLiteral("/proc/sys/fs/") + QLatin1String(name));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(value) + '\n') > 0
        && file.flush();
}

} // namespace

Q_DECLARE_METATYPE(Who)
Q_DECLARE_METATYPE(FileCase)
Q_DECLARE_METATYPE(Prepare)

class TstOutputFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void files_data();
    void files();
    void nothingHalfWritten_data();
    void nothingHalfWritten();
    void interruptions_data();
    void interruptions();
    void signalAtTheEnd_data();
    void signalAtTheEnd();
    void sharedFolders_data();
    void sharedFolders();
    void atOnce_data();
    void atOnce();
    void brokenPipe_data();
    void brokenPipe();

private:
    // A fresh folder of the runner's; false (with the test skipped or failed) when there is none.
    bool makeFolder(Folder& folder, Who who);

    QTemporaryDir m_root;
    int m_folders = 0;
};

void TstOutputFiles::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(::chmod(local(m_root.path()), 0755) == 0);
    toolPath = m_root.filePath(QStringLiteral("zelks-render"));
    QVERIFY(QFile::copy(QStringLiteral(ZELKS_RENDER_EXECUTABLE), toolPath));
    QVERIFY(::chmod(local(toolPath), 0755) == 0);
    QVERIFY(!pictureFor({}).isEmpty());
}

bool TstOutputFiles::makeFolder(Folder& folder, Who who)
{
    folder.who = who;
    folder.path = m_root.filePath(QStringLiteral("case-%1").arg(++m_folders));
    if (!QDir().mkpath(folder.path))
        return false;
    return ::chown(local(folder.path), idOf(who), groupOf(who)) == 0
        && ::chmod(local(folder.path), 0755) == 0;
}

void TstOutputFiles::files_data()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<FileCase>("fileCase");

    const auto both = [](const char* name, const FileCase& fileCase) {
        for (Who who : { Who::Root, Who::User })
            QTest::addRow("%s, %s", name, nameOf(who)) << who << fileCase;
    };
    const QString loop
        = QStringLiteral("символические ссылки замкнуты в петлю или их слишком много подряд");

    both("a new file", { "out.png", {}, 0, {}, newFile });
    both("a link planted in a shared folder by another user",
        { "shared/plot.png", plantedLink, 2, "нет прав на запись по этой символической ссылке",
            secretKept });
    both("a loop of links", { "a.png", linkLoop, 2, loop, nothingChanged({ "a.png", "b.png" }) });
    both("a FIFO with a reader waiting", { "out.png", fifoWithReader, 0, {}, readerGotThePicture });
    both("a device node",
        { "out.png", [](Folder& f) { return deviceNode(f, "out.png"); }, 0, {},
            stillDevice("out.png") });
    both("a link to a device node", { "out.png", linkToDevice, 0, {}, [](Folder& f, const Run& r) {
                                         stillDevice("null")(f, r);
                                         nothingChanged({ "out.png" })(f, r);
                                     } });
    // The shell's > writes such a file as root and refuses it otherwise.
    QTest::addRow("a write-protected file, as root")
        << Who::Root << FileCase { "out.png", writeProtected, 0, {}, keptMetadata("out.png", {}) };
    QTest::addRow("a write-protected file, as nobody")
        << Who::User
        << FileCase { "out.png", writeProtected, 2, "нет прав на запись в этот файл",
               keptMetadata("out.png", "old") };
    both("a file with an owner, an ACL, an extended attribute and a second hard link",
        { "out.png", richFile(true), 0, {}, bothLinksHoldThePicture });
    both("a file with an owner, an ACL and an extended attribute",
        { "out.png", richFile(false), 0, {}, keptMetadata("out.png", {}) });
    both("a setuid and setgid file loses both bits",
        { "out.png", setIdFile, 0, {}, setIdBitsDropped });
    both("a setuid and setgid file with a second link loses both bits",
        { "out.png", setIdFileWithSecondLink, 0, {}, bothLinksLostTheSetIdBits });
    both("a file with file capabilities loses them",
        { "out.png", fileWithCapabilities, 0, {}, capabilitiesDropped });
    both("a file without an ACL in a folder with a default ACL keeps none",
        { "out.png", folderWithDefaultAcl, 0, {}, keptMetadata("out.png", {}) });
    const QString longest = QString(251, u'x') + QStringLiteral(".png");
    both("a name of 255 bytes", { longest, {}, 0, {}, onlyFile(longest) });
    both("beyond the file-size limit",
        { "out.png", {}, 2, "файл больше допустимого размера", emptyFolder, 1024 });
    both("beyond the file-size limit, a file with a second link",
        { "out.png", fileWithSecondLink, 2, "файл больше допустимого размера", oldKept("out.png"),
            1024 });
    // A FLAC's length is not known before it is written, so the limit is met halfway.
    both("beyond the file-size limit, a FLAC through a link that leads nowhere",
        { "out.flac", linkLeadingNowhere, 2, "файл больше допустимого размера", madeFileLeftEmpty,
            1024, { "--seconds", "1" } });
    both("a full file system",
        { "full/out.png", fullFileSystem(false), 2, "нет места на диске", fullFolderUnchanged });
    // A picture larger than the page the old content takes.
    both("a full file system, a file with a second link",
        { "full/out.png", fullFileSystem(true), 2, "нет места на диске", oldKeptOnFullFileSystem, 0,
            { "--width", "2000", "--height", "2000" } });
    both("a bind mount on the file", { "out.png", bindMounted, 0, {}, boundFileWritten });
    both("a link to /dev/stdout, a pipe", { "out.png", linkToStdout, 0, {}, pictureOnStdout });
}

void TstOutputFiles::files()
{
    QFETCH(Who, who);
    QFETCH(FileCase, fileCase);
    if (!isRoot())
        QSKIP("the file cases make files of other users and switch to nobody: run as root");

    Folder folder;
    QVERIFY(makeFolder(folder, who));
    const auto cleanup = qScopeGuard([&folder] {
        if (folder.reader && folder.reader->state() != QProcess::NotRunning) {
            folder.reader->kill();
            folder.reader->waitForFinished();
        }
        for (auto undo = folder.cleanups.rbegin(); undo != folder.cleanups.rend(); ++undo)
            (*undo)();
    });
    folder.picture = pictureFor(fileCase.args);
    QVERIFY(!folder.picture.isEmpty());
    if (fileCase.prepare)
        if (const QString why = fileCase.prepare(folder); !why.isEmpty())
            QSKIP(qPrintable(why));
    folder.entriesBefore = entries(folder.path);

    Launch launch;
    launch.who = who;
    launch.folder = folder.path;
    launch.args = fileCase.args + QStringList { "-o", fileCase.target };
    launch.fileSize = fileCase.fileSize;
    const Run run = runTool(launch);

    QCOMPARE(QString::fromUtf8(run.err),
        fileCase.reason.isEmpty() ? QString()
                                  : "zelks-render: -o: не удаётся записать '" + fileCase.target
                + "': " + fileCase.reason + "\n");
    QCOMPARE(run.exitCode, fileCase.exitCode);
    fileCase.check(folder, run);
}

namespace {

enum class Fault { FullDisk, FileSizeLimit };
// Where the target is: a file of one name, replaced through a temporary; one with a second hard
// link, or one in a folder that takes no new file from the runner, both written in place.
enum class Place { OneName, SecondLink, FolderTakesNoFile };

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Place)

// Nothing half-written, whatever the format: a full disk (a tmpfs of 64 KiB, filled) or the
// file-size limit (1024 bytes) meets a write of a picture or a sound, replacing a file or writing
// it in place, and every name of the file keeps its old content byte for byte, with no temporary
// left. A FLAC or Ogg written in place has no length known beforehand: it is made whole in memory
// first.
void TstOutputFiles::nothingHalfWritten_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("format");
    const std::pair<Fault, const char*> faults[]
        = { { Fault::FullDisk, "a full disk" }, { Fault::FileSizeLimit, "the file-size limit" } };
    const std::pair<Place, const char*> places[] = { { Place::OneName, "a file of one name" },
        { Place::SecondLink, "a file with a second hard link" },
        { Place::FolderTakesNoFile, "a file in a folder that takes no new file" } };
    for (const auto& [fault, faultName] : faults)
        for (const auto& [place, placeName] : places)
            for (const char* format : { "wav", "flac", "ogg", "png", "svg" })
                QTest::addRow("%s, %s, %s", faultName, placeName, format)
                    << fault << place << QString::fromLatin1(format);
}

void TstOutputFiles::nothingHalfWritten()
{
    QFETCH(Fault, fault);
    QFETCH(Place, place);
    QFETCH(QString, format);
    if (!isRoot())
        QSKIP("mounts a tmpfs of its own and runs the tool as nobody: run as root");

    Folder folder;
    QVERIFY(makeFolder(folder, Who::Root));
    const auto cleanup = qScopeGuard([&folder] {
        for (auto undo = folder.cleanups.rbegin(); undo != folder.cleanups.rend(); ++undo)
            (*undo)();
    });
    const QString disk = QStringLiteral("disk");
    if (fault == Fault::FullDisk) {
        if (const QString why = mountTmpfs(folder, disk, "64k"); !why.isEmpty())
            QSKIP(qPrintable(why));
    } else {
        QVERIFY(QDir().mkpath(folder.file(disk)));
    }
    // The folder is root's: nobody may write the file there but make no new one beside it.
    QVERIFY(::chmod(local(folder.file(disk)), 0755) == 0);
    const Who runner = place == Place::FolderTakesNoFile ? Who::User : Who::Root;
    const QString target = disk + QStringLiteral("/out.") + format;
    QByteArray old;
    for (int line = 0; line < 80; ++line)
        old += QByteArray::number(line).rightJustified(3, '0') + " old content\n";
    QVERIFY(writeFile(folder.file(target), old));
    QVERIFY(::chown(local(folder.file(target)), idOf(runner), groupOf(runner)) == 0);
    if (place == Place::SecondLink)
        QVERIFY(
            ::link(local(folder.file(target)), local(folder.file(disk + "/other." + format))) == 0);
    if (fault == Fault::FullDisk)
        QVERIFY(fillUp(folder.file(disk)));
    const QStringList before = entries(folder.file(disk));

    Launch launch;
    launch.who = runner;
    launch.folder = folder.path;
    // Each larger than the room left and than the limit.
    launch.args = format == QLatin1String("png")
        ? QStringList { "--width", "2000", "--height", "2000" }
        : format == QLatin1String("svg") ? QStringList { "--periods1", "20", "--detail", "100" }
                                         : QStringList { "--seconds", "1" };
    launch.args += QStringList { "-o", target };
    if (fault == Fault::FileSizeLimit)
        launch.fileSize = 1024;
    const Run run = runTool(launch);

    QCOMPARE(QString::fromUtf8(run.err),
        "zelks-render: -o: не удаётся записать '" + target + "': "
            + (fault == Fault::FullDisk ? "нет места на диске" : "файл больше допустимого размера")
            + "\n");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(fileBytes(folder.file(target)), old);
    if (place == Place::SecondLink)
        QCOMPARE(fileBytes(folder.file(disk + "/other." + format)), old);
    QCOMPARE(entries(folder.file(disk)), before);
}

namespace {

// How a signal ends the tool.
enum class Ending {
    Line, // one line and exit code 2
    Quiet, // by the signal's default action, without a word (SIGPIPE)
    Fault, // one line, then by the signal's default action
};

} // namespace

Q_DECLARE_METATYPE(Ending)

// A signal that comes while the temporary exists: the tool removes it, says so in one line and
// ends with 2, or, for SIGPIPE and the faults, ends by the signal itself; a file it was to replace
// keeps its old content. The signal is sent as soon as the tool opens a file other than out.png,
// its temporary, whose opening this test holds until it has sent it (fanotify).
void TstOutputFiles::interruptions_data()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<Ending>("ending");
    const std::pair<int, const char*> named[] = { { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" },
        { SIGQUIT, "SIGQUIT" }, { SIGTERM, "SIGTERM" }, { SIGUSR1, "SIGUSR1" },
        { SIGUSR2, "SIGUSR2" }, { SIGALRM, "SIGALRM" }, { SIGPROF, "SIGPROF" },
        { SIGVTALRM, "SIGVTALRM" }, { SIGPOLL, "SIGPOLL" }, { SIGPWR, "SIGPWR" },
        { SIGSTKFLT, "SIGSTKFLT" }, { SIGXCPU, "SIGXCPU" } };
    std::vector<std::pair<int, QString>> endingSignals;
    for (const auto& [signal, name] : named)
        endingSignals.emplace_back(signal, QString::fromLatin1(name));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        endingSignals.emplace_back(signal,
            signal == SIGRTMIN       ? QStringLiteral("SIGRTMIN")
                : signal == SIGRTMAX ? QStringLiteral("SIGRTMAX")
                                     : QStringLiteral("SIGRTMIN+%1").arg(signal - SIGRTMIN));
    // Each signal once, the runner and the kind of file taking turns; SIGTERM in every way.
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
        const auto& [signal, name] = endingSignals[i];
        const std::size_t turns = signal == SIGTERM ? 4 : 1;
        for (std::size_t turn = 0; turn < turns; ++turn) {
            const Who who = (i + turn) % 2 == 0 ? Who::Root : Who::User;
            const bool replacing = (i + turn / 2) % 2 == 1;
            QTest::addRow("%s, %s, %s", qPrintable(name),
                replacing ? "replacing a file" : "a new file", nameOf(who))
                << who << signal << name << replacing << Ending::Line;
        }
    }
    const std::pair<int, const char*> ownEnding[] = { { SIGPIPE, "SIGPIPE" },
        { SIGSEGV, "SIGSEGV" }, { SIGBUS, "SIGBUS" }, { SIGFPE, "SIGFPE" }, { SIGILL, "SIGILL" },
        { SIGTRAP, "SIGTRAP" }, { SIGSYS, "SIGSYS" }, { SIGABRT, "SIGABRT" } };
    for (std::size_t i = 0; i < std::size(ownEnding); ++i) {
        const auto& [signal, name] = ownEnding[i];
        const Who who = i % 2 == 0 ? Who::Root : Who::User;
        const bool replacing = i / 2 % 2 == 1;
        QTest::addRow(
            "%s, %s, %s", name, replacing ? "replacing a file" : "a new file", nameOf(who))
            << who << signal << QString::fromLatin1(name) << replacing
            << (signal == SIGPIPE ? Ending::Quiet : Ending::Fault);
    }
}

void TstOutputFiles::interruptions()
{
    QFETCH(Who, who);
    QFETCH(int, signal);
    QFETCH(QString, name);
    QFETCH(bool, replacing);
    QFETCH(Ending, ending);
    if (!isRoot())
        QSKIP("holding the tool's opening of files (fanotify) needs root");

    Folder folder;
    QVERIFY(makeFolder(folder, who));
    if (replacing)
        QVERIFY(folder.old(QStringLiteral("out.png")));
    folder.entriesBefore = entries(folder.path);

    const int notify = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (notify < 0)
        QSKIP(qPrintable("fanotify is not allowed here: " + qt_error_string(errno)));
    auto closeNotify = qScopeGuard([notify] { ::close(notify); });
    if (::fanotify_mark(
            notify, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, local(folder.path))
        != 0)
        QSKIP(qPrintable("fanotify cannot watch this folder: " + qt_error_string(errno)));

    QProcess process;
    Launch launch;
    launch.who = who;
    launch.folder = folder.path;
    launch.args = QStringList { "-o", "out.png" };
    start(process, launch);
    QVERIFY(process.waitForStarted());
    const auto pid = static_cast<pid_t>(process.processId());
    bool signalled = false;
    QElapsedTimer waited;
    waited.start();
    while (!signalled && waited.elapsed() < 120000) {
        pollfd ready { notify, POLLIN, 0 };
        if (::poll(&ready, 1, 200) <= 0) {
            if (process.state() == QProcess::NotRunning || process.waitForFinished(0))
                break;
            continue;
        }
        alignas(fanotify_event_metadata) char buffer[4096];
        ssize_t length = ::read(notify, buffer, sizeof buffer);
        for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
             FAN_EVENT_OK(event, length); event = FAN_EVENT_NEXT(event, length)) {
            if (event->fd < 0)
                continue;
            const QString opened
                = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(event->fd)))
                      .fileName();
            if (!signalled && event->pid == pid && opened != QLatin1String("out.png")) {
                ::kill(pid, signal);
                signalled = true;
            }
            const fanotify_response allow { event->fd, FAN_ALLOW };
            QVERIFY(::write(notify, &allow, sizeof allow) == sizeof allow);
            ::close(event->fd);
        }
    }
    closeNotify.dismiss();
    ::close(notify); // nothing is held from here on
    const Run run = finish(process);
    QVERIFY2(signalled, ("the tool never opened a temporary: " + run.err).constData());
    switch (ending) {
    case Ending::Line:
        QCOMPARE(QString::fromUtf8(run.err),
            QStringLiteral("zelks-render: прервано сигналом %1\n").arg(name));
        QCOMPARE(run.exitCode, 2);
        break;
    case Ending::Quiet:
    case Ending::Fault:
        QCOMPARE(QString::fromUtf8(run.err),
            ending == Ending::Quiet
                ? QString()
                : QStringLiteral("zelks-render: аварийное завершение по сигналу %1\n").arg(name));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        break;
    }
    QCOMPARE(entries(folder.path), folder.entriesBefore);
    if (replacing)
        QCOMPARE(fileBytes(folder.file(QStringLiteral("out.png"))), QByteArray("old"));
}

// A signal that comes once the picture is in place, held back by the tool while it renames the
// temporary or cuts a file written in place to the picture's length, the last step of each: the
// run has done its work and says so, exit code 0 and no word. The signal is sent as the tool enters
// that system call (strace's injection), and, for the contrast, while it writes the temporary,
// where it ends the run.
void TstOutputFiles::signalAtTheEnd_data()
{
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<QString>("call"); // strace's name of the call the signal comes at
    QTest::addColumn<bool>("finished");
    const Prepare none = [](Folder&) { return QString(); };
    const Prepare oldFile
        = [](Folder& f) { return f.old("out.png") ? QString() : QStringLiteral("no file"); };
    QTest::newRow("the rename of a new file") << none << "renameat" << true;
    QTest::newRow("the rename that replaces a file") << oldFile << "renameat" << true;
    QTest::newRow("the end of the write in place of a file with a second link")
        << Prepare(fileWithSecondLink) << "ftruncate" << true;
    QTest::newRow("the write of the temporary, replacing a file") << oldFile << "write" << false;
}

void TstOutputFiles::signalAtTheEnd()
{
    QFETCH(Prepare, prepare);
    QFETCH(QString, call);
    QFETCH(bool, finished);
    if (!installed(QStringLiteral("strace")))
        QSKIP("strace (package strace) is not installed");
    Folder folder;
    QVERIFY(makeFolder(folder, Who::Root));
    folder.picture = pictureFor({});
    if (const QString why = prepare(folder); !why.isEmpty())
        QSKIP(qPrintable(why));
    folder.entriesBefore = entries(folder.path);

    const QString log = m_root.filePath(QStringLiteral("strace-%1.log").arg(++m_folders));
    QProcess process;
    process.setWorkingDirectory(folder.path);
    process.start(QStringLiteral("strace"),
        { QStringLiteral("-qq"), QStringLiteral("-o"), log, QStringLiteral("-e"),
            QStringLiteral("trace=") + call, QStringLiteral("-e"),
            QStringLiteral("inject=%1:signal=SIGTERM:when=1").arg(call), toolPath,
            QStringLiteral("-o"), QStringLiteral("out.png") });
    const Run run = finish(process);
    if (run.exitCode != 0 && run.err.startsWith("strace:"))
        QSKIP(qPrintable("strace cannot trace here: " + QString::fromUtf8(run.err)));
    // The call was made, and the signal came: strace shows its delivery.
    QVERIFY2(fileBytes(log).contains("--- SIGTERM"), qPrintable(call + " was never called"));
    if (finished) {
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(fileBytes(folder.file(QStringLiteral("out.png"))), folder.picture);
        QCOMPARE(entries(folder.path),
            folder.entriesBefore.isEmpty() ? QStringList { "out.png" } : folder.entriesBefore);
    } else {
        QCOMPARE(QString::fromUtf8(run.err),
            QStringLiteral("zelks-render: прервано сигналом SIGTERM\n"));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(fileBytes(folder.file(QStringLiteral("out.png"))), QByteArray("old"));
        QCOMPARE(entries(folder.path), folder.entriesBefore);
    }
}

// The kernel's rules for sticky world-writable folders, fs.protected_regular and
// fs.protected_fifos, and the permissions: zelks-render's -o must be allowed or refused exactly
// where the shell's > is, for the same user, file and folder, under each setting; and a refused
// run leaves the file as it was (no replacement by a new file). The test sets the two values of
// the whole machine, so CTest runs it alone (writers.outputfiles.sharedfolders), between a
// fixture that saves the old values and one that puts them back, whatever happens here; run
// otherwise it is skipped.
struct Setting {
    int regular;
    int fifos;
};

enum class Target { Own, OthersFile, OthersFifo };

Q_DECLARE_METATYPE(Setting)
Q_DECLARE_METATYPE(Target)

void TstOutputFiles::sharedFolders_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<Who>("who");
    QTest::addColumn<Target>("target");
    const std::pair<const char*, Setting> settings[] = { { "protection off", { 0, 0 } },
        { "protection on", { 1, 1 } }, { "Debian's protection", { 2, 1 } } };
    const std::pair<const char*, Target> targets[] = { { "own file", Target::Own },
        { "other user's file", Target::OthersFile }, { "other user's FIFO", Target::OthersFifo } };
    for (const auto& [settingName, setting] : settings)
        for (bool sticky : { true, false })
            for (Who who : { Who::Root, Who::User })
                for (const auto& [targetName, target] : targets)
                    QTest::addRow("%s, %s folder, %s, %s", settingName, sticky ? "sticky" : "plain",
                        targetName, who == Who::Root ? "as root" : "as a user")
                        << setting << sticky << who << target;
}

void TstOutputFiles::sharedFolders()
{
    QFETCH(Setting, setting);
    QFETCH(bool, sticky);
    QFETCH(Who, who);
    QFETCH(Target, target);
    if (qEnvironmentVariableIsEmpty("ZELKS_SYSCTLS_SAVED"))
        QSKIP("changes the machine's fs.protected_regular and fs.protected_fifos: CTest runs it "
              "alone, as writers.outputfiles.sharedfolders");
    if (!isRoot())
        QSKIP("sets sysctls and makes files of other users: run as root");
    if (!QFile::exists(qEnvironmentVariable("ZELKS_SYSCTLS_SAVED")))
        QSKIP("/proc/sys cannot be written here, so fs.protected_regular and fs.protected_fifos "
              "cannot be set");
    if (!installed(QStringLiteral("setpriv")))
        QSKIP("setpriv (package util-linux) is not installed");
    QVERIFY(writeSysctl("protected_regular", setting.regular));
    QVERIFY(writeSysctl("protected_fifos", setting.fifos));

    const uid_t runner = who == Who::Root ? 0 : unusedId(61000);
    const uid_t other = unusedId(runner == 0 ? 61000 : runner + 1);
    // One fresh folder for the shell's verdict and one for the tool's, set up alike.
    struct Place {
        QString folder;
        QString name = QStringLiteral("t.png");
        int fifo = -1; // held open for reading and writing, so that openings do not block
        QString path() const { return folder + u'/' + name; }
    };
    auto setUp = [&](Place& place) -> bool {
        place.folder = m_root.filePath(QStringLiteral("case-%1").arg(++m_folders));
        if (!QDir().mkpath(place.folder)
            || ::chmod(local(place.folder), sticky ? 01777 : 0777) != 0)
            return false;
        const uid_t owner = target == Target::Own ? runner : other;
        if (target == Target::OthersFifo) {
            if (::mkfifo(local(place.path()), 0666) != 0)
                return false;
            place.fifo = ::open(local(place.path()), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        } else if (!writeFile(place.path(), "old")) {
            return false;
        }
        return ::chown(local(place.path()), owner, owner) == 0
            && ::chmod(local(place.path()), target == Target::Own ? 0644 : 0666) == 0
            && (target != Target::OthersFifo || place.fifo >= 0);
    };
    auto fifoBytes = [](int fifo) {
        QByteArray bytes;
        char buffer[65536];
        for (ssize_t got; (got = ::read(fifo, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        return bytes;
    };
    Place shell;
    Place tool;
    const auto closeFifos = qScopeGuard([&] {
        for (const Place* place : { &shell, &tool })
            if (place->fifo >= 0)
                ::close(place->fifo);
    });
    QVERIFY(setUp(shell));
    QVERIFY(setUp(tool));
    const struct stat before = statOf(tool.path());

    const int shellCode = runAs(runner, shell.folder, QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("echo X > \"$1\""), QStringLiteral("sh"),
            shell.name });
    const int toolCode = runAs(runner, tool.folder, toolPath, { QStringLiteral("-o"), tool.name });
    QVERIFY(shellCode == 0 || shellCode == 2);
    QVERIFY(toolCode == 0 || toolCode == 2);

    // What the kernel is expected to decide: in a sticky world-writable folder a file of neither
    // the runner nor the folder's owner (root) is refused once its kind is protected.
    const bool protectedKind
        = target == Target::OthersFifo ? setting.fifos > 0 : setting.regular > 0;
    const bool refused = sticky && target != Target::Own && protectedKind;
    QCOMPARE(shellCode != 0, refused);
    QCOMPARE(toolCode != 0, shellCode != 0);

    const QByteArray picture = pictureFor({});
    const struct stat after = statOf(tool.path());
    if (refused) // nothing replaced the file by a new one
        QCOMPARE(after.st_ino, before.st_ino);
    if (target == Target::OthersFifo) {
        QVERIFY(S_ISFIFO(after.st_mode));
        QCOMPARE(fifoBytes(tool.fifo), refused ? QByteArray() : picture);
    } else {
        QCOMPARE(fileBytes(tool.path()), refused ? QByteArray("old") : picture);
        QCOMPARE(after.st_uid, target == Target::Own ? runner : other);
    }
    QCOMPARE(entries(tool.folder), QStringList { tool.name });
}

// Ten runs at once on one name: each ends well, and the name holds one whole picture, with what
// the file had kept.
void TstOutputFiles::atOnce_data()
{
    QTest::addColumn<Who>("who");
    QTest::addColumn<FileCase>("fileCase");
    for (Who who : { Who::Root, Who::User }) {
        QTest::addRow("a new file, %s", nameOf(who))
            << who << FileCase { "out.png", {}, 0, {}, onlyFile("out.png") };
        QTest::addRow("replacing a file, %s", nameOf(who))
            << who
            << FileCase { "out.png",
                   [](Folder& f) {
                       return f.old("out.png", 0640) ? watch(f, "out.png") : QString("no file");
                   },
                   0, {}, keptMetadata("out.png", {}) };
        QTest::addRow("a file with a second link, %s", nameOf(who))
            << who << FileCase { "out.png", fileWithSecondLink, 0, {}, bothLinksHoldThePicture };
    }
}

void TstOutputFiles::atOnce()
{
    QFETCH(Who, who);
    QFETCH(FileCase, fileCase);
    if (!isRoot())
        QSKIP("the cases switch to nobody: run as root");
    Folder folder;
    QVERIFY(makeFolder(folder, who));
    folder.picture = pictureFor({});
    if (fileCase.prepare)
        if (const QString why = fileCase.prepare(folder); !why.isEmpty())
            QSKIP(qPrintable(why));
    folder.entriesBefore = entries(folder.path);

    std::vector<std::unique_ptr<QProcess>> processes;
    Launch launch;
    launch.who = who;
    launch.folder = folder.path;
    launch.args = QStringList { "-o", fileCase.target };
    for (int i = 0; i < 10; ++i) {
        processes.push_back(std::make_unique<QProcess>());
        start(*processes.back(), launch);
    }
    Run last;
    for (const auto& process : processes) {
        last = finish(*process);
        QCOMPARE(QString::fromUtf8(last.err), QString());
        QCOMPARE(last.exitCode, 0);
    }
    fileCase.check(folder, last);
}

// A reader that goes away: with SIGPIPE at its default the tool ends by it quietly, as other
// Unix tools do under "| head"; with SIGPIPE ignored, with one Russian line and exit code 2.
void TstOutputFiles::brokenPipe_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ignored");
    QTest::addColumn<QString>("message"); // empty: ended by SIGPIPE without a word
    const QStringList listing { "--ops", "--width", "16384", "--periods1", "20", "--detail",
        "100" };
    const QStringList picture { "-o", "out.png" };
    QTest::newRow("listing") << listing << false << QString();
    QTest::newRow("listing, SIGPIPE ignored")
        << listing << true
        << "zelks-render: --ops: не удаётся писать в стандартный вывод: читающая сторона закрыла "
           "канал\n";
    QTest::newRow("picture through a link to /dev/stdout") << picture << false << QString();
    QTest::newRow("picture through a link to /dev/stdout, SIGPIPE ignored")
        << picture << true
        << "zelks-render: -o: не удаётся записать 'out.png': канал: читающая сторона закрыла "
           "канал\n";
}

void TstOutputFiles::brokenPipe()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ignored);
    QFETCH(QString, message);
    Folder folder;
    QVERIFY(makeFolder(folder, Who::Root));
    QVERIFY(linkToStdout(folder).isEmpty());
    Launch launch;
    launch.folder = folder.path;
    launch.args = args;
    launch.ignoreBrokenPipe = ignored;
    launch.deadPipe = true;
    QProcess process;
    start(process, launch);
    const Run run = finish(process);
    QCOMPARE(QString::fromUtf8(run.err), message);
    if (message.isEmpty()) {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), SIGPIPE);
    } else {
        QCOMPARE(run.exitCode, 2);
    }
    QCOMPARE(entries(folder.path), QStringList { "out.png" });
}

QTEST_GUILESS_MAIN(TstOutputFiles)
#include "tst_outputfiles.moc"
