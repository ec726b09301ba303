// zelks-render: draws the plot picture of one parameter set without a window, as a PNG image, an
// SVG drawing or a listing of the drawing operations, or writes its curves as sound, a WAV, FLAC
// or Ogg Vorbis file; a file or standard output. See usageText() for the command line.
//
// Every failure, a lack of memory, a signal that ends a program (SIGTERM, SIGINT, SIGHUP, SIGQUIT
// ...) and the file-size limit included, ends with exit code 2 and one line on stderr, in the
// terminal's charset; a new or replaced picture or sound file is then neither written nor
// touched. Once the file is in place the run has succeeded, whatever signal comes. A broken pipe
// ends the program quietly, by SIGPIPE, as it ends other Unix tools, and a fault (SIGSEGV, SIGABRT
// ...) by its own default action after one line; neither leaves a temporary behind.
#include "commandline.h"
#include "plot/rastercanvas.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "sound/signal.h"
#include "text/terminalcharset.h"
#include "tools/renderoptions.h"
#include "writers/outputfile.h"
#include "writers/pngfile.h"
#include "writers/soundfile.h"
#include "writers/svgcanvas.h"
#include "writers/systemreason.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

constexpr int failure = 2;

int fail(const std::string& message)
{
    std::cerr << text::inTerminalCharset("zelks-render: " + message + '\n');
    return failure;
}

// Said when memory runs out, naming what was being made, so they are made in the terminal's
// charset at the start (and stay UTF-8 when even that finds no memory), not when one is said.
struct OutOfMemoryLine {
    std::string_view utf8;
    std::string inTerminal;
};
OutOfMemoryLine outOfMemory { "zelks-render: не хватает памяти\n", {} };
OutOfMemoryLine noPicture { "zelks-render: не хватает памяти, картинка не нарисована\n", {} };
OutOfMemoryLine noSound { "zelks-render: не хватает памяти, звук не записан\n", {} };
// The one that is said: which, once the command line is read.
const OutOfMemoryLine* outOfMemoryLine = &outOfMemory;

int failForLackOfMemory()
{
    const OutOfMemoryLine& line = *outOfMemoryLine;
    writers::writeAll(
        STDERR_FILENO, line.inTerminal.empty() ? line.utf8 : std::string_view(line.inTerminal));
    return failure;
}

// Memory kept back for the throw of std::bad_alloc. A process started with next to nothing to
// spare may not even have got the C++ library's emergency pool for exceptions; a throw would then
// find no memory for itself and abort the program instead of reaching main's catch. Taken with
// malloc: the library's nothrow new throws and catches inside.
void* thrownAllocationReserve = nullptr;

void giveBackReserveAndThrow()
{
    std::free(thrownAllocationReserve);
    thrownAllocationReserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

// False when not even the reserve is there.
bool keepReserveForTheThrow()
{
    constexpr std::size_t reserveBytes = 16 * 1024;
    thrownAllocationReserve = std::malloc(reserveBytes);
    if (!thrownAllocationReserve)
        return false;
    std::set_new_handler(giveBackReserveAndThrow);
    return true;
}

// Writes text to stdout and tells why it could not, if it could not.
std::optional<writers::Failure> writeOut(const std::function<void(std::ostream&)>& print)
{
    errno = 0;
    print(std::cout);
    std::cout.flush();
    if (std::cout)
        return std::nullopt;
    return writers::Failure { errno != 0 ? writers::systemReason(errno) : "вывод закрыт" };
}

int printOperations(const render::RenderJob& job)
{
    if (std::optional<writers::Failure> failure = writeOut([&](std::ostream& out) {
            plot::TextCanvas canvas(out);
            plot::render(job.params, job.width, job.height, canvas);
        }))
        return fail("--ops: не удаётся писать в стандартный вывод: " + failure->message);
    return 0;
}

struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
};

// The picture has the five colours of the parameter set at most, so it is drawn as palette
// indices, a byte a pixel, and encoded as it is.
writers::Result<std::string> pngBytes(const render::RenderJob& job)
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

std::string svgBytes(const render::RenderJob& job)
{
    writers::SvgCanvas canvas(job.width, job.height);
    plot::render(job.params, job.width, job.height, canvas);
    return canvas.document();
}

writers::SoundFormat soundFormatOf(render::OutputKind output)
{
    switch (output) {
    case render::OutputKind::Flac:
        return writers::SoundFormat::Flac;
    case render::OutputKind::Ogg:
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
int writeToStandardOutput(const render::RenderJob& job, const writers::FileContent& content)
{
    const std::string where = job.pathOption + " -: ";
    if (!content.binaryFormat.empty() && ::isatty(STDOUT_FILENO) == 1)
        return fail(where + "стандартный вывод — терминал, а " + content.binaryFormat
            + " — двоичный файл; направьте вывод в файл или канал");
    if (std::optional<writers::Failure> failure = content.writeTo(STDOUT_FILENO, false))
        return fail(where + "не удаётся писать в стандартный вывод: " + failure->message);
    return 0;
}

int writeOutput(const render::RenderJob& job)
{
    std::optional<sound::Signal> signal;
    writers::Result<std::string> picture = std::string();
    writers::FileContent content;
    if (render::isSound(job.output)) {
        // Before any file is touched.
        if (std::optional<writers::Failure> failure = writers::loadSoundLibrary())
            return fail("звук не записан: " + failure->message);
        signal.emplace(job.params, job.sound);
        content = soundContent(*signal, soundFormatOf(job.output));
    } else {
        picture = job.output == render::OutputKind::Png ? pngBytes(job) : svgBytes(job);
        if (const auto* failure = std::get_if<writers::Failure>(&picture))
            return fail(failure->message);
        content = writers::contentOf(std::get<std::string>(picture));
    }
    if (job.output != render::OutputKind::Svg) {
        std::ostringstream format;
        format << job.output;
        content.binaryFormat = format.str();
    }
    if (job.toStandardOutput())
        return writeToStandardOutput(job, content);
    if (std::optional<writers::Failure> writeError
        = writers::writeWholeFile(job.path, content, render::shownArgument))
        return fail(job.pathOption + ": не удаётся записать '" + render::shownArgument(job.path)
            + "': " + writeError->message);
    return 0;
}

int run(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const render::ParseResult parsed = render::parseArguments(args);
    if (std::holds_alternative<render::ShowHelp>(parsed)) {
        if (std::optional<writers::Failure> failure = writeOut(
                [](std::ostream& out) { out << text::inTerminalCharset(render::usageText()); }))
            return fail("не удаётся напечатать справку: " + failure->message);
        return 0;
    }
    if (std::holds_alternative<render::ShowVersion>(parsed)) {
        if (std::optional<writers::Failure> failure = writeOut(
                [](std::ostream& out) { out << text::inTerminalCharset(cli::versionText()); }))
            return fail("не удаётся напечатать версию: " + failure->message);
        return 0;
    }
    if (const auto* failure = std::get_if<render::UsageError>(&parsed))
        return fail(failure->message);
    const auto& job = std::get<render::RenderJob>(parsed);
    outOfMemoryLine = render::isSound(job.output) ? &noSound : &noPicture;
    if (job.output == render::OutputKind::Ops)
        return printOperations(job);
    return writeOutput(job);
}

} // namespace

int main(int argc, char** argv)
{
    if (!keepReserveForTheThrow())
        return failForLackOfMemory();
    try {
        // Unsynchronised streams get buffers of their own, which may already be more memory than
        // there is.
        std::ios::sync_with_stdio(false);
        for (OutOfMemoryLine* line : { &outOfMemory, &noPicture, &noSound })
            line->inTerminal = text::inTerminalCharset(line->utf8);
        writers::endOnSignals("zelks-render: ", failure, text::inTerminalCharset);
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return failForLackOfMemory();
    } catch (const std::length_error&) {
        return failForLackOfMemory();
    } catch (const std::exception& error) {
        return fail(std::string("внутренняя ошибка: ") + error.what());
    }
}
