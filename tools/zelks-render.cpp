// zelks-render: draws the plot picture of one parameter set without a window, as a PNG image, an
// SVG drawing or a listing of the drawing operations. See usageText() for the command line.
#include "outputfile.h"
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "renderoptions.h"
#include "svgcanvas.h"
#include "ui/rastercanvas.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int failure = 2;

int fail(const std::string& message)
{
    std::cerr << "zelks-render: " << message << '\n';
    return failure;
}

int printOperations(const render::RenderJob& job)
{
    plot::TextCanvas canvas(std::cout);
    plot::render(job.params, job.width, job.height, canvas);
    std::cout.flush();
    if (!std::cout)
        return fail("--ops: не удаётся писать в стандартный вывод");
    return 0;
}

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
    if (!writer.write(image)) {
        error = job.pathOption
            + ": не удаётся закодировать картинку PNG: " + writer.errorString().toStdString();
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
    if (std::optional<std::string> writeError = render::writeWholeFile(job.path, *bytes))
        return fail(job.pathOption + ": не удаётся записать '" + job.path + "': " + *writeError);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const render::ParseResult parsed = render::parseArguments(args);
    if (std::holds_alternative<render::ShowHelp>(parsed)) {
        std::cout << render::usageText();
        return 0;
    }
    if (const auto* error = std::get_if<render::UsageError>(&parsed))
        return fail(error->message);
    const auto& job = std::get<render::RenderJob>(parsed);
    if (job.output == render::OutputKind::Ops)
        return printOperations(job);
    return writePicture(job);
}
