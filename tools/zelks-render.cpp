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
#include "text/terminalcharset.h"
#include "tools/renderoptions.h"
#include "tools/renderoutput.h"
#include "writers/outputfile.h"
#include "writers/systemreason.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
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
    if (std::optional<writers::Failure> failure
        = writeOut([&](std::ostream& out) { render::listOperations(job, out); }))
        return fail("--ops: не удаётся писать в стандартный вывод: " + failure->message);
    return 0;
}

int writeOutput(const render::RenderJob& job)
{
    if (std::optional<std::string> failure = render::writeOutput(job, STDOUT_FILENO))
        return fail(*failure);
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
