#include "writers/outputfile.h"

#include "writers/systemreason.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace writers {

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

namespace {

// What the signal handler needs, set before the handler can look at it: the temporary's folder
// and name while it exists, whether the file is complete, and each signal's line.
volatile std::sig_atomic_t temporaryLive = 0;
volatile std::sig_atomic_t fileComplete = 0;
int temporaryFolder = -1;
char temporaryName[32];
int signalExitCode = 1;

// Every signal whose default action ends the process and that a handler can catch, but SIGPIPE
// (a reader that went away ends a tool quietly), SIGXFSZ (ignored: the write fails with EFBIG
// instead) and the faults; the real-time signals are added at run time, since their range is the
// C library's.
struct EndingSignal {
    int number;
    const char* name;
};
constexpr EndingSignal namedEndingSignals[]
    = { { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" }, { SIGQUIT, "SIGQUIT" }, { SIGTERM, "SIGTERM" },
          { SIGUSR1, "SIGUSR1" }, { SIGUSR2, "SIGUSR2" }, { SIGALRM, "SIGALRM" },
          { SIGPROF, "SIGPROF" }, { SIGVTALRM, "SIGVTALRM" }, { SIGPOLL, "SIGPOLL" },
          { SIGPWR, "SIGPWR" }, { SIGSTKFLT, "SIGSTKFLT" }, { SIGXCPU, "SIGXCPU" } };

// The signals of a fault, the program's own or one sent to look like it: they keep their default
// action, a core dump and the shell's report, once the temporary is gone.
constexpr EndingSignal faultSignals[]
    = { { SIGSEGV, "SIGSEGV" }, { SIGBUS, "SIGBUS" }, { SIGFPE, "SIGFPE" }, { SIGILL, "SIGILL" },
          { SIGTRAP, "SIGTRAP" }, { SIGSYS, "SIGSYS" }, { SIGABRT, "SIGABRT" } };

// The line each signal prints, in the terminal's charset, made before any can come.
std::string* signalLines[NSIG] = {};

// The ending signals with a line and an exit code of their own.
sigset_t endingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const EndingSignal& signal : namedEndingSignals)
        sigaddset(&signals, signal.number);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&signals, signal);
    return signals;
}

// Every signal a handler here takes: the ending ones, SIGPIPE and the faults.
sigset_t handledSignals()
{
    sigset_t signals = endingSignals();
    sigaddset(&signals, SIGPIPE);
    for (const EndingSignal& signal : faultSignals)
        sigaddset(&signals, signal.number);
    return signals;
}

std::string signalName(int signal)
{
    for (const std::span<const EndingSignal> table :
        { std::span<const EndingSignal>(namedEndingSignals),
            std::span<const EndingSignal>(faultSignals) })
        for (const EndingSignal& named : table)
            if (named.number == signal)
                return named.name;
    if (signal == SIGRTMIN)
        return "SIGRTMIN";
    if (signal == SIGRTMAX)
        return "SIGRTMAX";
    return "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
}

void removeTemporary()
{
    if (temporaryLive != 0)
        ::unlinkat(temporaryFolder, temporaryName, 0);
}

void printLineOf(int signal)
{
    if (signal > 0 && signal < NSIG && signalLines[signal])
        writeAll(STDERR_FILENO, *signalLines[signal]);
}

// Once the file is complete the run has done its work, whatever comes afterwards.
void endBySignal(int signal)
{
    if (fileComplete != 0)
        ::_exit(0);
    removeTemporary();
    printLineOf(signal);
    ::_exit(signalExitCode);
}

// SIGPIPE from a reader that went away, or sent: quiet, by the signal itself, as other tools end.
// The handler was reset to the default on entry, and the signal raised here comes as it returns.
void endByBrokenPipe(int signal)
{
    if (fileComplete != 0)
        ::_exit(0);
    removeTemporary();
    ::raise(signal);
}

// A fault: the temporary goes, one line says so, and the signal's default action ends the
// program as it returns (a fault of the program's own comes again at the same instruction).
// Only async-signal-safe calls: the program's state may be broken.
void endByFault(int signal)
{
    removeTemporary();
    printLineOf(signal);
    ::raise(signal);
}

// Where the handlers run, so that a fault of an overflowing stack still finds the temporary.
alignas(16) char handlerStack[64 * 1024];

// Keeps the ending signals waiting while it lives, so that the temporary's creation, rename and
// removal and a write in place are never cut in half.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t held = handledSignals();
        sigprocmask(SIG_BLOCK, &held, &m_previous);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes the file and tells why that failed, or 0.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The temporary beside the target: a name of fixed length, so that any name the folder takes
// works, hidden, and removed unless it took the target's name.
class Temporary {
public:
    explicit Temporary(int folder)
        : m_folder(folder)
    {
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary()
    {
        m_file.reset();
        if (temporaryLive != 0) {
            const SignalsHeld held;
            ::unlinkat(m_folder, temporaryName, 0);
            temporaryLive = 0;
        }
    }

    // False, with errno set, when no temporary can be made in the folder.
    bool create(mode_t mode)
    {
        static constexpr char letters[]
            = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned char random[6] = {};
            if (::getrandom(random, sizeof random, 0) < 0)
                for (std::size_t i = 0; i < sizeof random; ++i)
                    random[i] = static_cast<unsigned char>(::getpid() + attempt * 7 + i * 13);
            const SignalsHeld held;
            std::string name = ".zelks-render-";
            for (unsigned char byte : random)
                name += letters[byte % (sizeof letters - 1)];
            std::memcpy(temporaryName, name.c_str(), name.size() + 1);
            const int fd = ::openat(m_folder, temporaryName,
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                m_file.reset(fd);
                temporaryFolder = m_folder;
                temporaryLive = 1;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
    int fd() const { return m_file.get(); }
    int close() { return m_file.close(); }
    // Gives the temporary the target's name; false, with errno set, when that fails.
    bool renameTo(const std::string& name)
    {
        const SignalsHeld held;
        if (::renameat(m_folder, temporaryName, m_folder, name.c_str()) != 0)
            return false;
        temporaryLive = 0;
        fileComplete = 1;
        return true;
    }

private:
    int m_folder;
    Descriptor m_file;
};

struct Place {
    std::string folder;
    std::string name;
};

Place placeOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return { ".", path };
    return { slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1) };
}

std::string folderNamed(const std::string& folder, ShowName show)
{
    return folder == "." ? "текущая папка" : "папка '" + show(folder) + "'";
}

Failure folderFailure(int error, const std::string& folder, ShowName show)
{
    const std::string shown = "'" + show(folder) + "'";
    switch (error) {
    case ENOENT:
        return { "нет папки " + shown };
    case ENOTDIR:
        return { "часть пути к папке " + shown + " — не папка" };
    case EACCES:
        return { "нет доступа к папке " + shown };
    default:
        return { folderNamed(folder, show) + ": " + systemReason(error) };
    }
}

Failure newFileFailure(int error, const std::string& folder, ShowName show)
{
    if (error == EACCES || error == EPERM)
        return { folder == "." ? std::string("нет прав на запись в текущую папку")
                               : "нет прав на запись в папку '" + show(folder) + "'" };
    return { folderNamed(folder, show) + ": " + systemReason(error) };
}

Failure openFailure(int error, bool throughLink)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return { throughLink ? "нет прав на запись по этой символической ссылке"
                             : "нет прав на запись в этот файл" };
    default:
        return { systemReason(error) };
    }
}

// What a file that is not a regular one is called in a message.
std::string kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "канал";
    if (S_ISSOCK(mode))
        return "сокет";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "устройство";
    return "файл";
}

Failure writeFailure(int error, mode_t mode)
{
    if (S_ISREG(mode))
        return { systemReason(error) };
    return { kindOf(mode) + ": " + systemReason(error) };
}

// The standard stream (stdout or stderr) that is the file st describes, or -1. A picture sent to
// /dev/stdout then goes where the program's output goes, at its position, appending if it
// appends, even where the file cannot be opened again (a socket).
int standardStreamOf(const struct stat& st)
{
    for (int fd : { STDOUT_FILENO, STDERR_FILENO }) {
        struct stat stream { };
        if (::fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino)
            return fd;
    }
    return -1;
}

// A file that is not a regular one, or a standard stream, as it is: appended to. The descriptor
// decides whether it is a terminal, not the name that led there.
std::optional<Failure> writeInto(int fd, const FileContent& content)
{
    if (!content.binaryFormat.empty() && ::isatty(fd) == 1)
        return Failure { "это терминал, а " + content.binaryFormat
            + " — двоичный файл; направьте вывод в файл или канал" };
    std::optional<Failure> failure = content.writeTo(fd, false);
    if (!failure)
        fileComplete = 1;
    return failure;
}

// The names of a file's extended attributes (ACLs among them); false when they cannot be listed.
bool attributeNames(int fd, std::vector<std::string>& names)
{
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        if (size == 0)
            return true;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end - at));
            at = end + 1;
        }
        return true;
    }
}

// Gives to the extended attributes from has and takes away those it does not have (a default ACL
// of the folder, say); false when any of that fails. File capabilities among them do not reach
// the picture: the kernel takes them from a file at its first write.
bool copyAttributes(int from, int to)
{
    std::vector<std::string> names;
    std::vector<std::string> present;
    if (!attributeNames(from, names) || !attributeNames(to, present))
        return false;
    for (const std::string& name : present)
        if (std::find(names.begin(), names.end(), name) == names.end()
            && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : names) {
        for (;;) {
            const ssize_t size = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (size < 0)
                return false;
            std::string value(static_cast<std::size_t>(size), '\0');
            const ssize_t got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
            if (got < 0 && errno == ERANGE)
                continue;
            if (got < 0
                || ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0)
                    != 0)
                return false;
            break;
        }
    }
    return true;
}

constexpr mode_t permissionBits = 01777; // the mode less setuid and setgid

// Gives the temporary the owner, group, extended attributes and mode of the file it replaces;
// false when one of them cannot be given.
bool copyMetadata(int from, const struct stat& original, int to)
{
    struct stat made { };
    if (::fstat(to, &made) != 0)
        return false;
    if ((made.st_uid != original.st_uid || made.st_gid != original.st_gid)
        && ::fchown(to, original.st_uid, original.st_gid) != 0)
        return false;
    if (!copyAttributes(from, to))
        return false;
    // Last, since it sets the ACL's mask from the group bits, which show the original's mask.
    return ::fchmod(to, original.st_mode & permissionBits) == 0;
}

// Writes the whole content to the temporary and closes it.
std::optional<Failure> fillTemporary(Temporary& temporary, const FileContent& content)
{
    if (std::optional<Failure> failure = content.writeTo(temporary.fd(), true))
        return failure;
    if (const int error = temporary.close())
        return writeFailure(error, S_IFREG);
    return std::nullopt;
}

std::optional<Failure> writeNewFile(
    int folder, const Place& place, const FileContent& content, ShowName show)
{
    Temporary temporary(folder);
    // The mode a plain creation gives: 0666 less the umask, or what the folder's default ACL says.
    if (!temporary.create(0666))
        return newFileFailure(errno, place.folder, show);
    if (std::optional<Failure> failure = fillTemporary(temporary, content))
        return failure;
    if (!temporary.renameTo(place.name))
        return newFileFailure(errno, place.folder, show);
    return std::nullopt;
}

enum class Replaced { Done, NotPossible };

Result<Replaced> replaceFile(int folder, const Place& place, int file, const struct stat& original,
    const FileContent& content)
{
    Temporary temporary(folder);
    if (!temporary.create(0600) || !copyMetadata(file, original, temporary.fd()))
        return Replaced::NotPossible;
    if (std::optional<Failure> failure = fillTemporary(temporary, content))
        return *failure;
    if (!temporary.renameTo(place.name)) {
        // A bind mount on the name, or a shared folder where only the owner may rename.
        if (errno == EBUSY || errno == EPERM || errno == EACCES)
            return Replaced::NotPossible;
        return Failure { "не удаётся заменить файл: " + systemReason(errno) };
    }
    return Replaced::Done;
}

// A content of unknown length (a FLAC or Ogg sound) made whole in an anonymous file in memory
// (memfd), so that its length is known before a file written in place is touched: its pages are
// the kernel's, as many as the encoded file takes, and none is in the program's address space.
// The anonymous file is a regular file: the file-size limit holds for it too.
class MadeInMemory {
public:
    // Why it could not be made, or nullopt.
    std::optional<Failure> make(const FileContent& content)
    {
        m_file.reset(::memfd_create("zelks-render", MFD_CLOEXEC));
        if (!m_file)
            return Failure { "не удаётся создать файл в памяти: " + systemReason(errno) };
        if (std::optional<Failure> failure = content.writeTo(m_file.get(), true))
            return failure;
        const off_t end = ::lseek(m_file.get(), 0, SEEK_END);
        if (end < 0)
            return Failure { systemReason(errno) };
        m_size = static_cast<std::uint64_t>(end);
        return std::nullopt;
    }

    // The content made of given, to be copied.
    FileContent content(const FileContent& given) const
    {
        return { [this](int fd, bool) { return copyTo(fd); }, m_size, given.binaryFormat };
    }

private:
    std::optional<Failure> copyTo(int fd) const
    {
        char buffer[65536];
        for (off_t at = 0; static_cast<std::uint64_t>(at) < m_size;) {
            const ssize_t got = ::pread(m_file.get(), buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return Failure { systemReason(got < 0 ? errno : EIO) };
            if (const int error
                = writeAll(fd, std::string_view(buffer, static_cast<std::size_t>(got))))
                return writeFailureOf(error, fd);
            at += got;
        }
        return std::nullopt;
    }

    Descriptor m_file;
    std::uint64_t m_size = 0;
};

// Overwrites a regular file from its start and cuts it to the new length, once the whole content
// is known and its space reserved. made: the file was created just now (through a link), so a
// failure leaves it empty.
std::optional<Failure> writeInPlace(
    int fd, const struct stat& original, const FileContent& given, bool made)
{
    MadeInMemory inMemory;
    if (!given.size)
        if (std::optional<Failure> failure = inMemory.make(given))
            return failure;
    const FileContent content = given.size ? given : inMemory.content(given);
    // The size limit and the lack of space are found before the old content is touched. The space
    // is reserved past the file's end without changing its length (FALLOC_FL_KEEP_SIZE), so a
    // refusal leaves the file as it was: posix_fallocate, where a file system cannot reserve,
    // would write zeros past the old end instead. Where the file system reserves nothing at all
    // (EOPNOTSUPP), the write goes on unreserved.
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && *content.size > limit.rlim_cur)
        return writeFailure(EFBIG, S_IFREG);
    const auto size = static_cast<off_t>(*content.size);
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return writeFailure(errno, S_IFREG);
    if ((original.st_mode & (S_ISUID | S_ISGID)) != 0)
        ::fchmod(fd, original.st_mode & permissionBits); // a writer not the owner loses them anyway

    std::optional<Failure> failure;
    {
        const SignalsHeld held;
        int error = ::lseek(fd, 0, SEEK_SET) < 0 ? errno : 0;
        if (error == 0)
            failure = content.writeTo(fd, true);
        // The content ends where it left the position.
        if (!failure && error == 0) {
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            if (end < 0 || ::ftruncate(fd, end) != 0)
                error = errno;
        }
        if (!failure && error != 0)
            failure = writeFailure(error, S_IFREG);
        // The first error is the one reported; a failure to empty the file again adds nothing.
        if (failure && made && ::ftruncate(fd, 0) != 0) { }
        if (!failure)
            fileComplete = 1;
    }
    return failure;
}

} // namespace

Failure writeFailureOf(int error, int fd)
{
    struct stat st { };
    return writeFailure(error, ::fstat(fd, &st) == 0 ? st.st_mode : S_IFREG);
}

FileContent contentOf(std::string_view bytes)
{
    return { [bytes](int fd, bool) -> std::optional<Failure> {
                if (const int error = writeAll(fd, bytes))
                    return writeFailureOf(error, fd);
                return std::nullopt;
            },
        bytes.size(), {} };
}

std::optional<Failure> writeWholeFile(
    const std::string& path, std::string_view bytes, ShowName show)
{
    return writeWholeFile(path, contentOf(bytes), show);
}

std::optional<Failure> writeWholeFile(
    const std::string& path, const FileContent& content, ShowName show)
{
    const Place place = placeOf(path);
    if (place.name.empty())
        return Failure { "имя файла не указано: путь кончается на '/'" };
    const Descriptor folder(::open(place.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return folderFailure(errno, place.folder, show);

    struct stat named { };
    if (::fstatat(folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return folderFailure(errno, place.folder, show);
        return writeNewFile(folder.get(), place, content, show);
    }
    const bool throughLink = S_ISLNK(named.st_mode);
    // A link to the program's own output (/dev/stdout, /proc/self/fd/1) is written through that
    // stream, without opening it again: a pipe whose reader has gone would block the opening for
    // ever, and a socket cannot be opened at all.
    struct stat linked { };
    const bool linkLeadsNowhere = throughLink
        && ::fstatat(folder.get(), place.name.c_str(), &linked, 0) != 0 && errno == ENOENT;
    if (throughLink && !linkLeadsNowhere)
        if (const int stream = standardStreamOf(linked); stream >= 0)
            return writeInto(stream, content);
    // Opened as the shell's > opens it, with O_CREAT: the kernel applies its protection of files
    // and FIFOs in shared folders (fs.protected_regular, fs.protected_fifos) only to such opens,
    // and a link that leads nowhere yet is made where it leads, if the kernel allows. Nothing is
    // replaced unless this open was allowed.
    const Descriptor file(::openat(
        folder.get(), place.name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file)
        return openFailure(errno, throughLink);
    const bool made = linkLeadsNowhere;
    struct stat opened { };
    if (::fstat(file.get(), &opened) != 0)
        return Failure { systemReason(errno) };
    if (!S_ISREG(opened.st_mode))
        return writeInto(file.get(), content);
    if (!made && !throughLink && opened.st_nlink == 1) {
        Result<Replaced> replaced = replaceFile(folder.get(), place, file.get(), opened, content);
        if (const Failure* failure = std::get_if<Failure>(&replaced))
            return *failure;
        if (std::get<Replaced>(replaced) == Replaced::Done)
            return std::nullopt;
    }
    return writeInPlace(file.get(), opened, content, made);
}

void endOnSignals(const char* linePrefix, int exitCode, Recode toTerminal)
{
    signalExitCode = exitCode;
    const stack_t stack { handlerStack, 0, sizeof handlerStack };
    ::sigaltstack(&stack, nullptr);
    const sigset_t ending = endingSignals();
    struct sigaction action { };
    action.sa_mask = handledSignals();
    action.sa_flags = SA_ONSTACK;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&action.sa_mask, signal) != 1)
            continue;
        const bool fault = sigismember(&ending, signal) != 1 && signal != SIGPIPE;
        delete signalLines[signal];
        signalLines[signal] = nullptr;
        if (sigismember(&ending, signal) == 1)
            signalLines[signal] = new std::string(toTerminal(
                std::string(linePrefix) + "прервано сигналом " + signalName(signal) + "\n"));
        else if (fault)
            signalLines[signal] = new std::string(toTerminal(std::string(linePrefix)
                + "аварийное завершение по сигналу " + signalName(signal) + "\n"));
        if (signal == SIGPIPE) {
            // Ignored by the parent: a write then fails with EPIPE and says so in a line.
            struct sigaction inherited { };
            if (sigaction(SIGPIPE, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
                continue;
        }
        action.sa_handler = sigismember(&ending, signal) == 1 ? endBySignal
            : fault                                           ? endByFault
                                                              : endByBrokenPipe;
        // The faults and SIGPIPE end by their default action, set again as the handler starts.
        action.sa_flags = SA_ONSTACK | (action.sa_handler == endBySignal ? 0 : SA_RESETHAND);
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace writers
