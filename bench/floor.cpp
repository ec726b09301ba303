// The floor of a process like zelks-render: a C++ program linked against what the tool links and
// a picture run of it loads (libstdc++, libpng, zlib; libsndfile and its codecs come only with a
// sound) that writes a small file the way the tool writes its picture, through a temporary next
// to it, fsync and rename, and draws and encodes nothing. bench/peers.sh times the tool's
// start-up picture against it.
//
//   zelks-floor -o FILE
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <png.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <zlib.h>

int main(int argc, char** argv)
{
    if (argc != 3 || std::string_view(argv[1]) != "-o") {
        std::cerr << "usage: zelks-floor -o FILE\n";
        return 2;
    }
    // One call into each library, so that the linker keeps both and the loader maps them.
    const std::string text = std::string("libpng ") + std::to_string(png_access_version_number())
        + ", zlib " + zlibVersion() + '\n';
    std::string temporary = std::string(argv[2]) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        std::cerr << "zelks-floor: cannot create a file next to " << argv[2] << '\n';
        return 2;
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!rest.empty() || !synced || !closed || ::rename(temporary.c_str(), argv[2]) != 0) {
        ::unlink(temporary.c_str());
        std::cerr << "zelks-floor: cannot write " << argv[2] << '\n';
        return 2;
    }
    return 0;
}
