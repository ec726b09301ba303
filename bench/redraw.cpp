// How long one redraw of the window takes at a given width: what every change handler does,
// EkranPaint drawing the largest set and putting it on the screen (until the plot area announces
// presented()), and the drawing alone, into an image of the plot area's size of its own; the
// difference is the presentation.
//
//   zelks-redraw [RUNS [OUTER_WIDTH...]]
//
// Default 40 runs at the outer widths of 490 pixels and of screens 1920, 3840 and 7680 device
// pixels wide, and of the widest window X allows (32767 device pixels inside); QT_SCALE_FACTOR
// sets the device pixel ratio. Needs a display as wide as the window (the real backing store of
// the platform, all of it presented); bench/peers.sh runs it under an Xvfb that wide. Like the
// program it starts no session bus and writes nothing under the home folder. Prints one line a
// width: the median and the maximum of each, in milliseconds.
#include "app/sessionenvironment.h"
#include "plot/params.h"
#include "plot/renderer.h"
#include "ui/imagepixels.h"
#include "widewindow.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of each of runs calls of step, the event loop turned between them as between two
// user actions.
std::vector<double> timed(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv)
{
    app::settleSessionEnvironment();
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const int runs = args.isEmpty() ? 40 : args[0].toInt();
    std::vector<int> widths;
    for (qsizetype i = 1; i < args.size(); ++i)
        widths.push_back(args[i].toInt());
    if (runs <= 0 || std::any_of(widths.begin(), widths.end(), [](int w) { return w < 490; })) {
        std::fputs(
            "usage: zelks-redraw [RUNS [OUTER_WIDTH...]] (RUNS > 0, widths >= 490)\n", stderr);
        return 2;
    }

    TForm1 form;
    bench::showAndWait(form);
    const qreal ratio = form.devicePixelRatioF();
    if (widths.empty()) {
        widths = { 490 };
        for (const int screen : { 1920, 3840, 7680 })
            if (const int width = static_cast<int>(screen / ratio); width > 490)
                widths.push_back(width);
        widths.push_back(bench::widestOuterWidth(form));
    }
    ui::TPaintBox* ekran = bench::control<ui::TPaintBox>(form, "Ekran");
    int presented = 0;
    QObject::connect(ekran, &ui::TPaintBox::presented, [&presented] { ++presented; });
    for (const int width : widths) {
        bench::widen(form, width);
        presented = 0;
        const std::vector<double> redraw = timed(runs, [&] { form.EkranPaint(nullptr); });
        if (presented != runs) {
            std::fprintf(
                stderr, "zelks-redraw: %d of %d redraws reached the screen\n", presented, runs);
            return 1;
        }
        // The same picture as EkranPaint draws it, without putting it on the screen.
        plot::PlotParams params;
        params.NumP1 = 20;
        params.Detail1 = 100;
        params.period1 = bench::control<ui::TSpinEdit>(form, "period1")->Value();
        QImage image = ekran->surface().copy();
        const std::vector<double> draw = timed(runs, [&] {
            plot::RasterCanvas canvas(ui::pixelsOf(image), ekran->pixelRatio());
            plot::render(params, ekran->width(), ekran->height(), canvas);
        });
        std::printf("ratio %.2f width %5d (plot %5d x %d device pixels): redraw median %6.2f ms,"
                    " max %6.2f ms; draw median %6.2f ms, max %6.2f\n",
            ratio, width, ekran->surface().width(), ekran->surface().height(),
            bench::median(redraw), maximum(redraw), bench::median(draw), maximum(draw));
        std::fflush(stdout);
    }
    return 0;
}
