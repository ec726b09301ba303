#include "writers/soundfile.h"

#include "writers/outputfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <new>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace writers {

namespace {

constexpr std::uint64_t wavHeaderSize = 44; // RIFF, fmt of plain PCM and data, as libsndfile has it
constexpr std::uint16_t bytesPerSample = 2;

void appendLittleEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The header of the WAV file of signal, with its final lengths: one channel of 16-bit PCM.
std::string wavHeader(const sound::Signal& signal)
{
    const std::uint64_t dataSize
        = static_cast<std::uint64_t>(signal.sampleCount()) * bytesPerSample;
    const auto rate = static_cast<std::uint64_t>(signal.rate());
    std::string header = "RIFF";
    appendLittleEndian(header, wavHeaderSize - 8 + dataSize, 4);
    header += "WAVEfmt ";
    appendLittleEndian(header, 16, 4); // the size of the format chunk
    appendLittleEndian(header, 1, 2); // PCM
    appendLittleEndian(header, 1, 2); // one channel
    appendLittleEndian(header, rate, 4);
    appendLittleEndian(header, rate * bytesPerSample, 4); // bytes a second
    appendLittleEndian(header, bytesPerSample, 2); // bytes a frame
    appendLittleEndian(header, 8 * bytesPerSample, 2); // bits a sample
    header += "data";
    appendLittleEndian(header, dataSize, 4);
    return header;
}

// The descriptor as libsndfile's file. In a regular file it goes where libsndfile asks; on a
// stream it sends the bytes at the end and keeps what is written over bytes already sent, only to
// compare the header it sent ahead with what the library would have put there.
class VirtualFile {
public:
    VirtualFile(int fd, bool seekable, std::string sentAhead)
        : m_fd(fd)
        , m_seekable(seekable)
        , m_sentAhead(std::move(sentAhead))
        , m_libraryHead(m_sentAhead.size(), '\0')
    {
    }

    // Sends the header ahead of everything else; false when that fails.
    bool start()
    {
        if (m_sentAhead.empty())
            return true;
        if (!send(m_sentAhead))
            return false;
        m_end = static_cast<sf_count_t>(m_sentAhead.size());
        return true;
    }

    // Leaves a regular file at its end; true when a header sent ahead is the one the library
    // wrote.
    bool finish()
    {
        if (m_seekable && ::lseek(m_fd, m_end, SEEK_SET) < 0) {
            m_error = errno;
            return false;
        }
        return m_libraryHead == m_sentAhead;
    }

    // The errno value of the first call that failed, or 0, and how a message words it.
    int error() const { return m_error; }
    Failure failure() const { return writeFailureOf(m_error, m_fd); }

    static SF_VIRTUAL_IO calls()
    {
        return { &VirtualFile::length, &VirtualFile::seek, &VirtualFile::read, &VirtualFile::write,
            &VirtualFile::tell };
    }

private:
    static VirtualFile& of(void* data) { return *static_cast<VirtualFile*>(data); }

    static sf_count_t length(void* data) { return of(data).m_end; }

    static sf_count_t tell(void* data) { return of(data).m_position; }

    static sf_count_t read(void*, sf_count_t, void*) { return 0; }

    static sf_count_t seek(sf_count_t offset, int whence, void* data)
    {
        VirtualFile& file = of(data);
        const sf_count_t base = whence == SEEK_CUR ? file.m_position
            : whence == SEEK_END                   ? file.m_end
                                                   : 0;
        const sf_count_t target = base + offset;
        // A stream goes no further than what it has sent.
        if (target < 0 || (!file.m_seekable && target > file.m_end))
            return -1;
        if (file.m_seekable && ::lseek(file.m_fd, target, SEEK_SET) < 0) {
            file.m_error = errno;
            return -1;
        }
        file.m_position = target;
        return target;
    }

    static sf_count_t write(const void* bytes, sf_count_t count, void* data)
    {
        VirtualFile& file = of(data);
        std::string_view rest(static_cast<const char*>(bytes), static_cast<std::size_t>(count));
        if (!file.m_seekable) {
            // The part over bytes already sent is not sent again.
            const auto over = static_cast<std::size_t>(
                std::clamp<sf_count_t>(file.m_end - file.m_position, 0, count));
            file.keepOverHead(rest.substr(0, over));
            file.m_position += static_cast<sf_count_t>(over);
            rest.remove_prefix(over);
        }
        if (!file.send(rest))
            return 0;
        file.m_position += static_cast<sf_count_t>(rest.size());
        file.m_end = std::max(file.m_end, file.m_position);
        return count;
    }

    bool send(std::string_view bytes)
    {
        if (m_error != 0)
            return false;
        m_error = writeAll(m_fd, bytes);
        return m_error == 0;
    }

    // Keeps what lands on the header sent ahead, written at the current position.
    void keepOverHead(std::string_view bytes)
    {
        const auto at = static_cast<std::size_t>(m_position);
        for (std::size_t k = 0; k < bytes.size() && at + k < m_libraryHead.size(); ++k)
            m_libraryHead[at + k] = bytes[k];
    }

    int m_fd;
    bool m_seekable;
    std::string m_sentAhead;
    std::string m_libraryHead;
    sf_count_t m_position = 0;
    sf_count_t m_end = 0;
    int m_error = 0;
};

// libsndfile's calls, taken from the library loaded at the first sound: a picture run maps
// neither it nor the codecs it brings (FLAC, Vorbis, Opus, Ogg, mpg123, LAME). Only its header is
// used at build time.
struct SoundLibrary {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_write_short) writeShort = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_error) error = nullptr;
};

// The library's name as the loader knows it, the interface of libsndfile 1.
constexpr const char* soundLibraryName = "libsndfile.so.1";

template <typename Call> bool take(void* library, const char* name, Call& call)
{
    call = reinterpret_cast<Call>(::dlsym(library, name));
    return call != nullptr;
}

// Whether the loading failed for lack of memory. The loader sets no errno, so its message tells:
// glibc's own, untranslated, since the program keeps the C locale's messages.
bool soundLibraryLackedMemory = false;

bool saysLackOfMemory(std::string_view message)
{
    for (std::string_view words : { "failed to map segment", "cannot allocate memory",
             "Cannot allocate memory", "out of memory" })
        if (message.find(words) != std::string_view::npos)
            return true;
    return false;
}

// The library, loaded once; nullptr where it cannot be.
const SoundLibrary* soundLibrary()
{
    static const SoundLibrary* const loaded = []() -> const SoundLibrary* {
        void* library = ::dlopen(soundLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* message = ::dlerror();
            soundLibraryLackedMemory = message && saysLackOfMemory(message);
            return nullptr;
        }
        static SoundLibrary calls;
        if (!take(library, "sf_open_virtual", calls.openVirtual)
            || !take(library, "sf_write_short", calls.writeShort)
            || !take(library, "sf_close", calls.close) || !take(library, "sf_error", calls.error))
            return nullptr;
        return &calls;
    }();
    return loaded;
}

int formatOf(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFormat::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return 0;
}

const char* formatName(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wav:
        return "WAV";
    case SoundFormat::Flac:
        return "FLAC";
    case SoundFormat::Ogg:
        return "Ogg Vorbis";
    }
    return "";
}

// Why a step of the encoding failed: the file's own failure where writing it failed; where memory
// ran out (libsndfile and its codecs leave ENOMEM), the program's line for that; otherwise the
// step and libsndfile's number for the failure, its own English text left out.
Failure encodingFailure(const VirtualFile& file, SoundFormat format, const char* step, int code)
{
    if (file.error() != 0)
        return file.failure();
    if (errno == ENOMEM)
        throw std::bad_alloc();
    return { std::string("libsndfile не смогла ") + step + " " + formatName(format)
        + " (ошибка libsndfile номер " + std::to_string(code) + ")" };
}

// Why the library cannot be used; memory that ran out while loading it is said as any other.
Failure soundLibraryFailure()
{
    if (soundLibraryLackedMemory)
        throw std::bad_alloc();
    return { std::string("не удаётся загрузить библиотеку звука ") + soundLibraryName
        + " (пакет libsndfile1)" };
}

} // namespace

std::optional<Failure> loadSoundLibrary()
{
    if (!soundLibrary())
        return soundLibraryFailure();
    return std::nullopt;
}

std::uint64_t wavFileSize(const sound::Signal& signal)
{
    return wavHeaderSize + static_cast<std::uint64_t>(signal.sampleCount()) * bytesPerSample;
}

std::optional<Failure> writeSound(
    const sound::Signal& signal, SoundFormat format, int fd, bool seekable)
{
    const SoundLibrary* library = soundLibrary();
    if (!library)
        return soundLibraryFailure();
    VirtualFile file(
        fd, seekable, format == SoundFormat::Wav && !seekable ? wavHeader(signal) : std::string());
    if (!file.start())
        return file.failure();
    // libvorbis sets its encoder up at the first block, or at the closing, and does not check
    // what it allocates there (_vp_psy_init): where memory is short it crashes. Room for the
    // library's state and that set-up is made sure of before anything is opened.
    if (format == SoundFormat::Ogg) {
        constexpr std::size_t vorbisSetUp = 2 * 1024 * 1024;
        void* room = std::malloc(vorbisSetUp);
        if (!room)
            throw std::bad_alloc();
        std::free(room);
    }

    SF_VIRTUAL_IO calls = VirtualFile::calls();
    SF_INFO info {};
    info.samplerate = signal.rate();
    info.channels = 1;
    info.format = formatOf(format);
    errno = 0;
    SNDFILE* sound = library->openVirtual(&calls, SFM_WRITE, &info, &file);
    if (!sound)
        return encodingFailure(file, format, "начать кодирование", library->error(nullptr));
    const auto closeSound = [library](SNDFILE* open) { library->close(open); };
    std::unique_ptr<SNDFILE, decltype(closeSound)> open(sound, closeSound);

    constexpr std::size_t blockSamples = 4096;
    std::array<std::int16_t, blockSamples> block;
    for (std::int64_t first = 0; first < signal.sampleCount();) {
        const std::size_t count = signal.fill(block, first);
        errno = 0;
        if (library->writeShort(sound, block.data(), static_cast<sf_count_t>(count))
            != static_cast<sf_count_t>(count))
            return encodingFailure(file, format, "закодировать звук", library->error(sound));
        first += static_cast<std::int64_t>(count);
    }
    // Closing writes what is left: the last Vorbis pages, the completed headers.
    errno = 0;
    if (const int closed = library->close(open.release()); closed != SF_ERR_NO_ERROR)
        return encodingFailure(file, format, "закончить кодирование", closed);
    if (!file.finish())
        return file.error() != 0
            ? file.failure()
            : Failure { "заголовок WAV, посланный вперёд, разошёлся с тем, что записала "
                        "libsndfile" };
    return std::nullopt;
}

} // namespace writers
