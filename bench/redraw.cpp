// How long one redraw of the window takes at a given width: what every change handler does,
// EkranPaint drawing the largest set and putting it on the screen (until the plot area announces
// presented()), and the drawing alone, into an image of the plot area's size of its own; the
// difference is the presentation.
//
//   zelks-redraw [RUNS [OUTER_WIDTH...]]   default 40 runs at 490, 1920, 3840 and 32775
//
// Needs a display (the real backing store of the platform); bench/peers.sh runs it under Xvfb.
// Prints one line a width: the median and the maximum of each, in milliseconds.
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
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const int runs = args.isEmpty() ? 40 : args[0].toInt();
    std::vector<int> widths;
    for (qsizetype i = 1; i < args.size(); ++i)
        widths.push_back(args[i].toInt());
    if (widths.empty())
        widths = { 490, 1920, 3840, bench::widestOuterWidth };
    if (runs <= 0 || std::any_of(widths.begin(), widths.end(), [](int w) { return w < 490; })) {
        std::fputs(
            "usage: zelks-redraw [RUNS [OUTER_WIDTH...]] (RUNS > 0, widths >= 490)\n", stderr);
        return 2;
    }

    TForm1 form;
    bench::showAndWait(form);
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
        std::printf("width %5d (plot %5d x %d): redraw median %6.2f ms, max %6.2f ms;"
                    " draw median %6.2f ms, max %6.2f\n",
            width, ekran->width(), ekran->height(), bench::median(redraw), maximum(redraw),
            bench::median(draw), maximum(draw));
        std::fflush(stdout);
    }
    return 0;
}
