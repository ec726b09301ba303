#include "tools/renderoutput.h"

#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "sound/signal.h"
#include "writers/outputfile.h"
#include "writers/pngfile.h"
#include "writers/soundfile.h"
#include "writers/svgcanvas.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <unistd.h>
#include <variant>

namespace render {

namespace {

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

// The picture has the five colours of the parameter set at most, so it is drawn as palette
// indices, a byte a pixel, and encoded as it is.
writers::Result<std::string> pngBytes(const RenderJob& job)
{
    // The plot area of width x height logical pixels, in the device pixels of its ratio.
    const plot::PixelRatio ratio(job.pixelRatio);
    const std::int32_t width = ratio.deviceSize(job.width);
    const std::int32_t height = ratio.deviceSize(job.height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Zeroed memory, which the system hands out without writing it: the paint fills the whole
    // area first anyway, and nothing stray can reach the file.
    const std::unique_ptr<std::uint8_t[], FreeMemory> indices(
        static_cast<std::uint8_t*>(std::calloc(count, sizeof(std::uint8_t))));
    if (!indices)
        return writers::Failure { std::string(ratio.isOne() ? "--width/--height"
                                                            : "--width/--height/--pixel-ratio")
            + ": не хватает памяти для картинки " + std::to_string(width) + "x"
            + std::to_string(height) };
    const plot::IndexBuffer image { indices.get(), width, height, width };
    plot::IndexedCanvas canvas(image, ratio);
    plot::render(job.params, job.width, job.height, canvas);

    writers::Result<std::string> encoded = canvas.overflowed()
        ? writers::Failure { "больше 256 цветов" }
        : writers::encodePng(image, canvas.palette());
    if (auto* failure = std::get_if<writers::Failure>(&encoded))
        failure->message
            = job.pathOption + ": не удаётся закодировать картинку PNG: " + failure->message;
    return encoded;
}

std::string svgBytes(const RenderJob& job)
{
    writers::SvgCanvas canvas(job.width, job.height);
    plot::render(job.params, job.width, job.height, canvas);
    return canvas.document();
}

writers::SoundFormat soundFormatOf(OutputKind output)
{
    switch (output) {
    case OutputKind::Flac:
        return writers::SoundFormat::Flac;
    case OutputKind::Ogg:
        return writers::SoundFormat::Ogg;
    default:
        return writers::SoundFormat::Wav;
    }
}

// The sound, computed while it is written; signal must outlive it.
writers::FileContent soundContent(const sound::Signal& signal, writers::SoundFormat format)
{
    return { [&signal, format](int fd, bool seekable) {
                return writers::writeSound(signal, format, fd, seekable);
            },
        format == writers::SoundFormat::Wav ? std::optional(writers::wavFileSize(signal))
                                            : std::nullopt,
        {} };
}

// Standard output takes the content as a stream, wherever it leads; a terminal takes text only.
std::optional<std::string> writeToStream(
    const RenderJob& job, const writers::FileContent& content, int standardOutput)
{
    const std::string where = job.pathOption + " -: ";
    if (!content.binaryFormat.empty() && ::isatty(standardOutput) == 1)
        return where + "стандартный вывод — терминал, а " + content.binaryFormat
            + " — двоичный файл; направьте вывод в файл или канал";
    if (std::optional<writers::Failure> failure = content.writeTo(standardOutput, false))
        return where + "не удаётся писать в стандартный вывод: " + failure->message;
    return std::nullopt;
}

} // namespace

std::optional<std::string> writeOutput(const RenderJob& job, int standardOutput)
{
    std::optional<sound::Signal> signal;
    writers::Result<std::string> picture = std::string();
    writers::FileContent content;
    if (isSound(job.output)) {
        // Before any file is touched.
        if (std::optional<writers::Failure> failure = writers::loadSoundLibrary())
            return "звук не записан: " + failure->message;
        signal.emplace(job.params, job.sound);
        content = soundContent(*signal, soundFormatOf(job.output));
    } else {
        picture = job.output == OutputKind::Png ? pngBytes(job) : svgBytes(job);
        if (const auto* failure = std::get_if<writers::Failure>(&picture))
            return failure->message;
        content = writers::contentOf(std::get<std::string>(picture));
    }
    if (job.output != OutputKind::Svg) {
        std::ostringstream format;
        format << job.output;
        content.binaryFormat = format.str();
    }
    if (job.toStandardOutput())
        return writeToStream(job, content, standardOutput);
    if (std::optional<writers::Failure> writeError
        = writers::writeWholeFile(job.path, content, shownArgument))
        return job.pathOption + ": не удаётся записать '" + shownArgument(job.path)
            + "': " + writeError->message;
    return std::nullopt;
}

void listOperations(const RenderJob& job, std::ostream& out)
{
    plot::TextCanvas canvas(out);
    plot::render(job.params, job.width, job.height, canvas);
}

} // namespace render
