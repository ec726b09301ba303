#include "writers/outputfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace render {

namespace {

// Closes the temporary and removes it unless it has been renamed to the target.
class Temporary {
public:
    explicit Temporary(std::string name)
        : name_(std::move(name))
    {
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!kept_)
            ::unlink(name_.c_str());
    }

    // mkstemp's template: the name followed by six X.
    bool open()
    {
        fd_ = ::mkstemp(name_.data());
        return fd_ >= 0;
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

// The file a path names once its symbolic links are followed, dangling ones included: a picture
// written "to a link" goes where the link leads, and the link stays.
std::string linkTarget(std::string path)
{
    // As many links as the system itself follows before it gives up with ELOOP.
    for (int followed = 0; followed < 40; ++followed) {
        struct stat link { };
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return path;
        std::string next(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 4096), '\0');
        const ssize_t length = ::readlink(path.c_str(), next.data(), next.size());
        if (length <= 0)
            return path;
        next.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        if (next.front() != '/' && slash != std::string::npos)
            next = path.substr(0, slash + 1) + next;
        path = std::move(next);
    }
    return path;
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::optional<std::string> writeWholeFile(const std::string& named, std::string_view bytes)
{
    const std::string path = linkTarget(named);
    // The temporary lies in the target's folder, so that the rename stays on one file system.
    Temporary temporary(path + ".XXXXXX");
    if (!temporary.open())
        return systemReason(errno);
    struct stat existing { };
    const mode_t mode
        = ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(temporary.fd(), mode) != 0)
        return systemReason(errno);
    while (!bytes.empty()) {
        const ssize_t written = ::write(temporary.fd(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemReason(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Some file systems report a lack of space only when the data reach the disk.
    if (::fsync(temporary.fd()) != 0 && errno != EINVAL && errno != EROFS)
        return systemReason(errno);
    if (!temporary.close())
        return systemReason(errno);
    if (::rename(temporary.name().c_str(), path.c_str()) != 0)
        return systemReason(errno);
    temporary.keep();
    return std::nullopt;
}

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return "нет такой папки";
    case ENOTDIR:
        return "часть пути — не папка";
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case ENOSPC:
    case EDQUOT:
        return "нет места на диске";
    case EROFS:
        return "файловая система только для чтения";
    case EISDIR:
        return "под этим именем уже есть папка";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case EFBIG:
        return "файл больше допустимого размера";
    case EIO:
        return "ошибка ввода-вывода";
    case ENOMEM:
        return "не хватает памяти";
    case EBADF:
        return "поток закрыт";
    default:
        return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

} // namespace render
