// The cost of one redraw of the plot area on denser screens: the picture drawn by the raster
// canvas into the area's image at device pixel ratio k, then that image drawn onto a backing
// store of the same ratio as the window's paint does, for plot areas from the start-up width to
// that of a window as wide as a 3840-pixel screen, at k = 1, 1.5 and 2. The set is the most
// samples the boxes allow (NumP1 20, Detail1 100) with the scale that spreads the curves across
// the area and both amplitudes at their maximum, the dearest picture at each width.
#include "plot/renderer.h"
#include "ui/imagepixels.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int plotHeight = 361;

plot::PlotParams dearestSet(int width)
{
    plot::PlotParams params;
    params.NumP1 = 20;
    params.Detail1 = 100;
    params.Amplitud1 = 30;
    params.Amplitud2 = 30;
    // 20 periods of 6.28 radians across the area right of the vertical axis.
    params.period1 = std::max(1, (width - 36) * 100 / (20 * 628));
    return params;
}

void redrawAtRatio(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const plot::PixelRatio ratio(static_cast<double>(state.range(1)) / 100.0);
    const plot::PlotParams params = dearestSet(width);
    QImage picture(ratio.deviceSize(width), ratio.deviceSize(plotHeight), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio.value());
    QImage backingStore(picture.size(), QImage::Format_RGB32);
    backingStore.setDevicePixelRatio(ratio.value());
    for (auto _ : state) {
        plot::RasterCanvas canvas(ui::pixelsOf(picture), ratio);
        plot::render(params, width, plotHeight, canvas);
        QPainter painter(&backingStore);
        painter.drawImage(QPointF(0, 0), picture);
        painter.end();
        benchmark::DoNotOptimize(backingStore.constBits());
    }
    state.counters["devicePixels"] = static_cast<double>(picture.width()) * picture.height();
}

// Plot area widths: the start-up area, and those of windows as wide as a 1920- and a
// 3840-pixel screen (the area is 129 pixels narrower than the window); ratios in hundredths.
BENCHMARK(redrawAtRatio)
    ->ArgNames({ "width", "ratio%" })
    ->ArgsProduct({ { 361, 1791, 3711 }, { 100, 150, 200 } })
    ->Unit(benchmark::kMillisecond);

} // namespace
