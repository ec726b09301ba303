// What zelks-render writes where, on any command line (the input after its first byte, split at
// NUL bytes): the PNG, the SVG drawing, the listing or the sound that the options and the file's
// ending or --format choose, written by the tool's own output code to a file in a folder of this
// target's (new, existing, with a second hard link, or reached through a link that leads nowhere
// yet, as the first byte says) and to a pipe read into memory, as standard output. Sizes and
// lengths are kept small. A job the options accept must be written both ways, starting as its
// format does, and a PNG, an SVG or a WAV must be the same bytes both ways; a failure must be one
// clean line and leave the folder as it was; no temporary may be left behind.
#include "cleanline.h"
#include "tools/renderoptions.h"
#include "tools/renderoutput.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, render::shownArgument(detail).c_str());
    std::abort();
}

// Where the file goes.
enum class Destination { NewFile, ExistingFile, SecondLink, LinkToNothing, Count };

// The folder every input writes into, emptied after each; removed when the fuzzer ends.
std::string folder;

void removeFolder()
{
    ::rmdir(folder.c_str());
}

void makeFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp")
        + "/zelks-fuzz-output-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        fail("mkdtemp", std::strerror(errno));
    folder = pattern;
    std::atexit(removeFolder);
}

std::set<std::string> entries()
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        fail("opendir", std::strerror(errno));
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

void emptyFolder()
{
    for (const std::string& name : entries())
        if (::unlink((folder + "/" + name).c_str()) != 0)
            fail("unlink", name);
}

std::string fileBytes(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
}

void putFile(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        fail("cannot make", path);
    ::close(fd);
}

bool startsAsItsFormat(render::OutputKind output, std::string_view bytes)
{
    switch (output) {
    case render::OutputKind::Png:
        return bytes.starts_with("\x89PNG\r\n\x1a\n");
    case render::OutputKind::Svg:
        return bytes.starts_with("<?xml") && bytes.ends_with("</svg>\n");
    case render::OutputKind::Wav:
        return bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WAVE";
    case render::OutputKind::Flac:
        return bytes.starts_with("fLaC");
    case render::OutputKind::Ogg:
        return bytes.starts_with("OggS");
    case render::OutputKind::Ops:
        break;
    }
    return false;
}

// The stream that stands for standard output: a pipe that holds a whole small file, never
// waited on, and read into memory after each write.
int pipeEnds[2] = { -1, -1 };

void makePipe()
{
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        fail("pipe2", std::strerror(errno));
    ::fcntl(pipeEnds[1], F_SETPIPE_SZ, 1 << 20);
    ::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    ::fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
}

std::string drainPipe()
{
    std::string bytes;
    char buffer[65536];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
}

void checkFailure(const std::optional<std::string>& failure)
{
    if (failure && (failure->empty() || !fuzzcheck::oneCleanLine(*failure)))
        fail("the message is not one clean line:", *failure);
}

// The file's name from the one the options gave, in this target's folder.
std::string nameIn(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void writeToFile(
    render::RenderJob job, Destination destination, const std::string& streamed, bool streamWritten)
{
    const std::string name = nameIn(job.path);
    const std::string target = folder + "/" + name;
    job.path = target;
    const std::string aside = folder + "/other-link";
    // A name the folder cannot take is tried as a new file: the tool's own message then says so.
    if (name.size() > NAME_MAX || name.empty())
        destination = Destination::NewFile;
    switch (destination) {
    case Destination::NewFile:
        break;
    case Destination::ExistingFile:
        putFile(target, "old");
        break;
    case Destination::SecondLink:
        putFile(target, "old");
        if (::link(target.c_str(), aside.c_str()) != 0)
            fail("link", aside);
        break;
    case Destination::LinkToNothing:
        if (::symlink("made-through-a-link", target.c_str()) != 0)
            fail("symlink", target);
        break;
    case Destination::Count:
        break;
    }
    const std::set<std::string> before = entries();
    const std::optional<std::string> failure = render::writeOutput(job, pipeEnds[1]);
    checkFailure(failure);
    const std::string written = fileBytes(target);
    if (failure) {
        if (entries() != before)
            fail("a failed write changed the folder:", *failure);
        if ((destination == Destination::ExistingFile || destination == Destination::SecondLink)
            && written != "old")
            fail("a failed write changed the old file:", *failure);
        return;
    }
    std::set<std::string> expected = before;
    if (destination == Destination::LinkToNothing)
        expected.insert("made-through-a-link");
    else
        expected.insert(name);
    if (entries() != expected)
        fail("the folder holds other files than the one written (a temporary?)", name);
    if (!startsAsItsFormat(job.output, written))
        fail("the file is not of its format:", name);
    if (destination == Destination::SecondLink && fileBytes(aside) != written)
        fail("the second link does not hold the new content");
    const bool sameBothWays = job.output == render::OutputKind::Png
        || job.output == render::OutputKind::Svg || job.output == render::OutputKind::Wav;
    if (streamWritten && sameBothWays && written != streamed)
        fail("the file differs from what standard output got:", name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (folder.empty()) {
        makeFolder();
        makePipe();
    }
    const auto destination
        = static_cast<Destination>(data[0] % static_cast<std::uint8_t>(Destination::Count));
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= input.size() && !input.empty();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    const render::ParseResult parsed = render::parseArguments(args);
    const auto* accepted = std::get_if<render::RenderJob>(&parsed);
    if (accepted == nullptr)
        return 0;
    render::RenderJob job = *accepted;
    // Small, so that many inputs run a second: the sizes and lengths are not what is tried here.
    job.width = 1 + (job.width - 1) % 96;
    job.height = 1 + (job.height - 1) % 96;
    job.sound.seconds = std::min(job.sound.seconds, 0.02);

    if (job.output == render::OutputKind::Ops) {
        std::ostringstream listing;
        render::listOperations(job, listing);
        if (listing.str().empty() || !listing.str().ends_with('\n'))
            fail("the listing is not whole lines");
        return 0;
    }
    // As standard output first, which is where -o - goes; a file's job goes there too, for the
    // comparison.
    render::RenderJob streamedJob = job;
    streamedJob.path = std::string(render::RenderJob::standardOutputPath);
    const std::optional<std::string> streamFailure = render::writeOutput(streamedJob, pipeEnds[1]);
    checkFailure(streamFailure);
    const std::string streamed = drainPipe();
    if (!streamFailure && !startsAsItsFormat(job.output, streamed))
        fail("standard output did not get the format asked for");
    if (!job.toStandardOutput())
        writeToFile(job, destination, streamed, !streamFailure);
    drainPipe();
    emptyFolder();
    return 0;
}
