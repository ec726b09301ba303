// Draws the program's icon, a small picture of the three curves made by the program's own
// renderer, as the two images src/resources/zelks-32.png and zelks-16.png. Run by hand after a
// change of the picture: zelks-icons <directory>.
#include "plot/params.h"
#include "plot/renderer.h"
#include "ui/imagepixels.h"

#include <QImage>
#include <cstdio>

namespace {

struct IconPicture {
    int size;
    plot::PlotParams params;
};

// The renderer draws the vertical axis at x = 20 and the horizontal one 20 pixels above the
// bottom; the picture is drawn on a larger image and the icon cut from it so that both axes lie
// on its edges: the vertical one in its first column, the horizontal one in its last row.
QImage drawIcon(const IconPicture& icon)
{
    constexpr int axisInset = 20;
    const int left = axisInset - 1;
    QImage image(left + icon.size + 5, icon.size + axisInset, QImage::Format_RGB32);
    plot::RasterCanvas canvas(ui::pixelsOf(image));
    plot::render(icon.params, image.width(), image.height(), canvas);
    return image.copy(left, 0, icon.size, icon.size).convertToFormat(QImage::Format_Indexed8);
}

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: zelks-icons <directory>\n", stderr);
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const IconPicture icons[] = { { 32, iconParams(3, 3, 3, 5) }, { 16, iconParams(1, 2, 2, 3) } };
    for (const IconPicture& icon : icons) {
        const QString file = QStringLiteral("%1/zelks-%2.png").arg(directory).arg(icon.size);
        if (!drawIcon(icon).save(file)) {
            std::fprintf(stderr, "zelks-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
