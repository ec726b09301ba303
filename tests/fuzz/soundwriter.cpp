// The sound writer of zelks-render on random signals: any period counts, amplitudes and phase
// entry, a pitch, a rate and a length within the tool's ranges (the length kept short), each
// format, written through the writer's own descriptor calls into memory (an anonymous file), once
// as into a regular file and once as into a stream. Every sound must be written; a WAV must be
// the same bytes both ways, of the length wavFileSize names, its header telling the rate and its
// samples those the signal computes; a FLAC and an Ogg Vorbis must start as their format does and
// tell the rate, and a FLAC written as into a file its sample count.
#include "sound/signal.h"
#include "writers/soundfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, detail.c_str());
    std::abort();
}

// What the writer put into fd, from its start.
std::string contentOf(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0)
            fail("pread");
        if (got == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// The sound written into a fresh anonymous file, as into a regular file (seekable) or a stream.
std::string written(const sound::Signal& signal, writers::SoundFormat format, bool seekable)
{
    const int fd = ::memfd_create("sound", MFD_CLOEXEC);
    if (fd < 0)
        fail("memfd_create");
    const std::optional<writers::Failure> failure
        = writers::writeSound(signal, format, fd, seekable);
    if (failure)
        fail("not written:", failure->message);
    std::string bytes = contentOf(fd);
    ::close(fd);
    return bytes;
}

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int k = count - 1; k >= 0; --k)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(k)));
    return value;
}

std::uint64_t bigEndian(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int k = 0; k < count; ++k)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(k)));
    return value;
}

void checkWav(const sound::Signal& signal, const std::string& file, const std::string& stream)
{
    if (file != stream)
        fail("the WAV sent as a stream differs from the file");
    if (file.size() != writers::wavFileSize(signal))
        fail("the WAV's length is not wavFileSize's", std::to_string(file.size()));
    if (file.compare(0, 4, "RIFF") != 0 || file.compare(8, 8, "WAVEfmt ") != 0
        || littleEndian(file, 24, 4) != static_cast<std::uint64_t>(signal.rate())
        || littleEndian(file, 40, 4) != file.size() - 44)
        fail("the WAV's header is not its sound's");
    std::vector<std::int16_t> samples(static_cast<std::size_t>(signal.sampleCount()));
    if (signal.fill(samples, 0) != samples.size())
        fail("the signal fills fewer samples than it has");
    for (std::size_t k = 0; k < samples.size(); ++k)
        if (static_cast<std::int16_t>(littleEndian(file, 44 + 2 * k, 2)) != samples[k])
            fail("a WAV sample differs from the signal's at", std::to_string(k));
}

// STREAMINFO, the first metadata block after "fLaC": its rate (20 bits) and sample count (36
// bits), 0 where the writer could not go back to complete it.
void checkFlac(const sound::Signal& signal, const std::string& bytes, bool seekable)
{
    if (bytes.size() < 42 || bytes.compare(0, 4, "fLaC") != 0 || (bytes[4] & 0x7F) != 0)
        fail("no FLAC STREAMINFO");
    const std::uint64_t packed = bigEndian(bytes, 18, 8);
    if (packed >> 44 != static_cast<std::uint64_t>(signal.rate()))
        fail("the FLAC's rate is not the signal's");
    const std::uint64_t samples = packed & ((std::uint64_t { 1 } << 36) - 1);
    if (seekable && samples != static_cast<std::uint64_t>(signal.sampleCount()))
        fail("the FLAC's sample count is not the signal's", std::to_string(samples));
}

// The first Ogg page holds Vorbis's identification header: "\x01vorbis", version, channels, rate.
void checkOgg(const sound::Signal& signal, const std::string& bytes)
{
    if (bytes.size() < 28 || bytes.compare(0, 4, "OggS") != 0)
        fail("no Ogg page");
    const std::size_t header = 27 + static_cast<unsigned char>(bytes[26]);
    if (bytes.size() < header + 16 || bytes.compare(header, 7, "\x01vorbis") != 0
        || bytes[header + 11] != 1
        || littleEndian(bytes, header + 12, 4) != static_cast<std::uint64_t>(signal.rate()))
        fail("the Ogg's first page is not Vorbis's header for one channel at the signal's rate");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    plot::PlotParams params;
    params.NumP1 = input.ConsumeIntegralInRange<std::int32_t>(1, INT32_MAX);
    params.NumP2 = input.ConsumeIntegral<std::int32_t>();
    params.Amplitud1 = input.ConsumeIntegral<std::int32_t>();
    params.Amplitud2 = input.ConsumeIntegral<std::int32_t>();
    params.Phase1 = input.ConsumeIntegralInRange<std::int32_t>(-1, 3);
    sound::SoundSettings settings;
    settings.curve
        = input.PickValueInArray({ sound::Curve::Upper, sound::Curve::Middle, sound::Curve::Sum });
    settings.pitch = input.ConsumeFloatingPointInRange(20.0, 20000.0);
    const auto format = input.PickValueInArray(
        { writers::SoundFormat::Wav, writers::SoundFormat::Flac, writers::SoundFormat::Ogg });
    settings.rate = input.ConsumeIntegralInRange<std::int32_t>(8000, 192000);
    // The tool refuses a FLAC of a rate above 65535 Hz that is not in tens.
    if (format == writers::SoundFormat::Flac && settings.rate > 65535)
        settings.rate -= settings.rate % 10;
    // From one sample to 6000 (the tool's shortest sound has 800; libsndfile writes no FLAC of
    // none at all).
    settings.seconds
        = input.ConsumeFloatingPointInRange(1.0 / settings.rate, 6000.0 / settings.rate);
    const sound::Signal signal(params, settings);

    const std::string file = written(signal, format, true);
    const std::string stream = written(signal, format, false);
    switch (format) {
    case writers::SoundFormat::Wav:
        checkWav(signal, file, stream);
        break;
    case writers::SoundFormat::Flac:
        checkFlac(signal, file, true);
        checkFlac(signal, stream, false);
        break;
    case writers::SoundFormat::Ogg:
        checkOgg(signal, file);
        checkOgg(signal, stream);
        break;
    }
    return 0;
}
