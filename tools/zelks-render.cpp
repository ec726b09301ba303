// zelks-render: draws the plot picture of one parameter set without a window, as a PNG image, an
// SVG drawing or a listing of the drawing operations. See usageText() for the command line.
//
// Every failure, a lack of memory included, ends with exit code 2 and one line on stderr; the
// picture file is then neither written nor touched.
#include "outputfile.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "renderoptions.h"
#include "svgcanvas.h"
#include "ui/rastercanvas.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int failure = 2;

int fail(const std::string& message)
{
    std::cerr << "zelks-render: " << message << '\n';
    return failure;
}

// Said when memory runs out, so it is written without building a string first.
constexpr std::string_view outOfMemory
    = "zelks-render: не хватает памяти, картинка не нарисована\n";

int failForLackOfMemory()
{
    std::string_view rest = outOfMemory;
    while (!rest.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return failure;
}

// Writes text to stdout and tells why it could not, if it could not.
std::optional<std::string> writeOut(const std::function<void(std::ostream&)>& print)
{
    errno = 0;
    print(std::cout);
    std::cout.flush();
    if (std::cout)
        return std::nullopt;
    return errno != 0 ? render::systemReason(errno) : std::string("вывод закрыт");
}

int printOperations(const render::RenderJob& job)
{
    if (std::optional<std::string> error = writeOut([&](std::ostream& out) {
            plot::TextCanvas canvas(out);
            plot::render(job.params, job.width, job.height, canvas);
        }))
        return fail("--ops: не удаётся писать в стандартный вывод: " + *error);
    return 0;
}

// libpng reports its warnings and errors straight to stderr when the program using it sets no
// handlers of its own; they would stand before the tool's one line. While it encodes, stderr
// leads nowhere.
class StderrSilenced {
public:
    StderrSilenced()
        : saved_(::dup(STDERR_FILENO))
    {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;
    ~StderrSilenced()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }

private:
    int saved_;
};

std::optional<QByteArray> pngBytes(const render::RenderJob& job, std::string& error)
{
    QImage image(job.width, job.height, QImage::Format_RGB32);
    if (image.isNull()) {
        error = "--width/--height: не хватает памяти для картинки " + std::to_string(job.width)
            + "x" + std::to_string(job.height);
        return std::nullopt;
    }
    // The paint fills the whole area first; this only keeps stray memory out of any file.
    image.fill(0xFFFFFFFFu);
    ui::RasterCanvas canvas(image);
    plot::render(job.params, job.width, job.height, canvas);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    bool encoded = false;
    {
        const StderrSilenced quiet;
        encoded = writer.write(image);
    }
    // The encoder writes into memory, so memory is all it can run short of.
    if (!encoded) {
        error = job.pathOption + ": не удаётся закодировать картинку PNG: не хватает памяти";
        return std::nullopt;
    }
    return bytes;
}

QByteArray svgBytes(const render::RenderJob& job)
{
    render::SvgCanvas canvas(job.width, job.height);
    plot::render(job.params, job.width, job.height, canvas);
    const std::string document = canvas.document();
    return QByteArray(document.data(), static_cast<qsizetype>(document.size()));
}

int writePicture(const render::RenderJob& job)
{
    std::string error;
    std::optional<QByteArray> bytes;
    if (job.output == render::OutputKind::Png)
        bytes = pngBytes(job, error);
    else
        bytes = svgBytes(job);
    if (!bytes)
        return fail(error);
    if (std::optional<std::string> writeError = render::writeWholeFile(job.path,
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size()))))
        return fail(job.pathOption + ": не удаётся записать '" + render::shownArgument(job.path)
            + "': " + *writeError);
    return 0;
}

int run(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const render::ParseResult parsed = render::parseArguments(args);
    if (std::holds_alternative<render::ShowHelp>(parsed)) {
        if (std::optional<std::string> error
            = writeOut([](std::ostream& out) { out << render::usageText(); }))
            return fail("не удаётся напечатать справку: " + *error);
        return 0;
    }
    if (const auto* error = std::get_if<render::UsageError>(&parsed))
        return fail(error->message);
    const auto& job = std::get<render::RenderJob>(parsed);
    if (job.output == render::OutputKind::Ops)
        return printOperations(job);
    return writePicture(job);
}

// The tool speaks only through its own messages: Qt's (libpng's warnings among them) would come
// in English before them. A fatal one still ends the run with the tool's code.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg) {
        std::fputs("zelks-render: внутренняя ошибка Qt, картинка не нарисована\n", stderr);
        std::_Exit(failure);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    qInstallMessageHandler(quietQt);
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return failForLackOfMemory();
    } catch (const std::length_error&) {
        return failForLackOfMemory();
    } catch (const std::exception& error) {
        return fail(std::string("внутренняя ошибка: ") + error.what());
    }
}
