// Draws the program's icon, a small picture of the three curves made by the program's own
// renderer, at every size the build needs: zelks-<size>.png for 16, 32, 48, 64, 128 and 256
// pixels and zelks.svg, the 64-pixel picture as lines. Each size is drawn at its own resolution;
// 256 is the 128-pixel picture at device pixel ratio 2, its lines two pixels wide. Run by the
// build:
// zelks-icons <directory>. The PNG and SVG files are written by zelks-render's own writers.
#include "plot/canvas.h"
#include "plot/params.h"
#include "plot/rastercanvas.h"
#include "plot/renderer.h"
#include "text/text.h"
#include "writers/outputfile.h"
#include "writers/pngfile.h"
#include "writers/svgcanvas.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

// The renderer draws the vertical axis at x = 20 (pen width 2: columns 19 and 20) and the
// horizontal one 20 pixels above the bottom. The icon is the square whose first column and last
// row hold those axes, so the picture is drawn on an area that much larger and moved left by 19.
constexpr int shiftLeft = plot::axisInset - 1;

// Passes every operation on, moved left by shiftLeft. The icon pictures use small coordinates
// only, so the shift cannot overflow.
class ShiftedCanvas final : public plot::Canvas {
public:
    explicit ShiftedCanvas(plot::Canvas& target)
        : m_target(target)
    {
    }

    void setBrushColor(plot::Rgb color) override { m_target.setBrushColor(color); }
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override
    {
        m_target.fillRect(left - shiftLeft, top, right - shiftLeft, bottom);
    }
    void setPenColor(plot::Rgb color) override { m_target.setPenColor(color); }
    void setPenWidth(std::int32_t width) override { m_target.setPenWidth(width); }
    void moveTo(std::int32_t x, std::int32_t y) override { m_target.moveTo(x - shiftLeft, y); }
    void lineTo(std::int32_t x, std::int32_t y) override { m_target.lineTo(x - shiftLeft, y); }

private:
    plot::Canvas& m_target;
};

struct IconPicture {
    int size; // of the drawn picture
    plot::PlotParams params;
    // The larger sizes drawn from the same picture at a device pixel ratio, as a screen of that
    // density shows it: size * ratio pixels, the curves at that resolution and every line ratio
    // times as wide. 0 for none.
    int ratios[2];
};

plot::PlotParams iconParams(int unit, int amplitude1, int amplitude2, int scale)
{
    plot::PlotParams p;
    p.unit = unit;
    p.Amplitud1 = amplitude1;
    p.Amplitud2 = amplitude2;
    p.NumP1 = 1;
    p.NumP2 = 2;
    p.period1 = scale;
    p.Detail1 = 20;
    return p;
}

// One period of the upper curve spans the width; the sum's lowest point stays inside.
const IconPicture pictures[] = {
    { 16, iconParams(1, 2, 2, 3), {} },
    { 32, iconParams(3, 3, 3, 5), {} },
    { 48, iconParams(4, 4, 4, 7), {} },
    { 64, iconParams(5, 5, 5, 10), {} },
    { 128, iconParams(10, 10, 10, 20), { 2, 0 } },
};
constexpr int svgPicture = 64;

void draw(const IconPicture& picture, plot::Canvas& canvas)
{
    ShiftedCanvas shifted(canvas);
    plot::render(
        picture.params, shiftLeft + picture.size + 5, picture.size + plot::axisInset, shifted);
}

// Writes bytes to the file name in directory; false, with a line on stderr, when that fails.
bool write(const std::string& directory, const std::string& name, const std::string& bytes)
{
    const std::string path = directory + "/" + name;
    if (const std::optional<writers::Failure> failure
        = writers::writeWholeFile(path, bytes, text::shownArgument)) {
        std::fprintf(stderr, "zelks-icons: %s\n", failure->message.c_str());
        return false;
    }
    return true;
}

// The picture at ratio, size * ratio pixels a side, as zelks-<that size>.png.
bool savePng(const IconPicture& picture, int ratio, const std::string& directory)
{
    const int side = picture.size * ratio;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
    const plot::PixelBuffer image { pixels.data(), side, side, side };
    plot::RasterCanvas canvas(image, plot::PixelRatio(ratio));
    draw(picture, canvas);
    const writers::Result<std::string> encoded = writers::encodePng(image);
    if (const auto* failure = std::get_if<writers::Failure>(&encoded)) {
        std::fprintf(stderr, "zelks-icons: %d: %s\n", side, failure->message.c_str());
        return false;
    }
    return write(
        directory, "zelks-" + std::to_string(side) + ".png", std::get<std::string>(encoded));
}

bool saveSvg(const IconPicture& picture, const std::string& directory)
{
    writers::SvgCanvas canvas(picture.size, picture.size);
    draw(picture, canvas);
    return write(directory, "zelks.svg", canvas.document());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zelks-icons <directory>\n", stderr);
        return 2;
    }
    const std::string directory = argv[1];
    std::set<int> drawn;
    for (const IconPicture& picture : pictures) {
        if (!savePng(picture, 1, directory))
            return 1;
        drawn.insert(picture.size);
        for (int ratio : picture.ratios)
            if (ratio != 0) {
                if (!savePng(picture, ratio, directory))
                    return 1;
                drawn.insert(picture.size * ratio);
            }
        if (picture.size == svgPicture && !saveSvg(picture, directory))
            return 1;
    }
    // The build installs the sizes it names (ZELKS_ICON_SIZES); these pictures must be those.
    const std::set<int> named { ZELKS_ICON_SIZES };
    if (drawn != named) {
        std::fputs(
            "zelks-icons: the pictures drawn are not the sizes ZELKS_ICON_SIZES names\n", stderr);
        return 1;
    }
    return 0;
}
