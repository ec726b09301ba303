#include "sound/soundfile.h"

#include "writers/outputfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <sndfile.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace sound {

namespace {

constexpr std::uint64_t wavHeaderSize = 44; // RIFF, fmt of plain PCM and data, as libsndfile has it
constexpr std::uint16_t bytesPerSample = 2;

void appendLittleEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The header of the WAV file of signal, with its final lengths: one channel of 16-bit PCM.
std::string wavHeader(const Signal& signal)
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
    writers::Failure failure() const { return writers::writeFailureOf(m_error, m_fd); }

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
        m_error = writers::writeAll(m_fd, bytes);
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

int formatOf(Container container)
{
    switch (container) {
    case Container::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case Container::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case Container::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return 0;
}

struct CloseSound {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};

writers::Failure libraryFailure(const VirtualFile& file, SNDFILE* sound)
{
    if (file.error() != 0)
        return file.failure();
    return { std::string("libsndfile: ") + sf_strerror(sound) };
}

} // namespace

std::uint64_t wavFileSize(const Signal& signal)
{
    return wavHeaderSize + static_cast<std::uint64_t>(signal.sampleCount()) * bytesPerSample;
}

std::optional<writers::Failure> writeSound(
    const Signal& signal, Container container, int fd, bool seekable)
{
    VirtualFile file(
        fd, seekable, container == Container::Wav && !seekable ? wavHeader(signal) : std::string());
    if (!file.start())
        return libraryFailure(file, nullptr);
    SF_VIRTUAL_IO calls = VirtualFile::calls();
    SF_INFO info {};
    info.samplerate = signal.rate();
    info.channels = 1;
    info.format = formatOf(container);
    std::unique_ptr<SNDFILE, CloseSound> sound(sf_open_virtual(&calls, SFM_WRITE, &info, &file));
    if (!sound)
        return libraryFailure(file, nullptr);

    constexpr std::size_t blockSamples = 4096;
    std::array<std::int16_t, blockSamples> block;
    for (std::int64_t first = 0; first < signal.sampleCount();) {
        const std::size_t count = signal.fill(block, first);
        if (sf_write_short(sound.get(), block.data(), static_cast<sf_count_t>(count))
            != static_cast<sf_count_t>(count))
            return libraryFailure(file, sound.get());
        first += static_cast<std::int64_t>(count);
    }
    // Closing writes what is left: the last Vorbis pages, the completed headers.
    if (const int closed = sf_close(sound.release()); closed != SF_ERR_NO_ERROR)
        return file.error() != 0
            ? file.failure()
            : writers::Failure { std::string("libsndfile: ") + sf_error_number(closed) };
    if (!file.finish())
        return file.error() != 0
            ? file.failure()
            : writers::Failure { "заголовок WAV, посланный вперёд, разошёлся с тем, что записала "
                                 "libsndfile" };
    return std::nullopt;
}

} // namespace sound
