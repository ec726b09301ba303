// The cost of one paint. The renderer draws into a canvas that only counts operations and into
// the raster canvas of a 361 x 361 image, for the start-up set, the largest set the boxes allow
// and sets typed far beyond them. For the largest set two baselines run beside it: its operations
// recorded once and replayed straight into the raster canvas (the pixels alone), and the same
// lines drawn with QPainter, setting the pen before each line as a typical Qt program does.
//
// Every benchmark reports "allocs", the calls of operator new per paint, counted by the
// replacement below.
#include "plot/recordingcanvas.h"
#include "plot/renderer.h"
#include "ui/imagepixels.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

namespace {

std::atomic<std::int64_t> allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int plotSize = 361;
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

class CountingCanvas final : public plot::Canvas {
public:
    void setBrushColor(plot::Rgb) override { ++brushColors; }
    void fillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { ++fills; }
    void setPenColor(plot::Rgb) override { ++penColors; }
    void setPenWidth(std::int32_t) override { ++penWidths; }
    void moveTo(std::int32_t, std::int32_t) override { ++moves; }
    void lineTo(std::int32_t, std::int32_t) override { ++lines; }

    std::int64_t total() const
    {
        return brushColors + fills + penColors + penWidths + moves + lines;
    }

    std::int64_t brushColors = 0;
    std::int64_t fills = 0;
    std::int64_t penColors = 0;
    std::int64_t penWidths = 0;
    std::int64_t moves = 0;
    std::int64_t lines = 0;
};

plot::PlotParams startUpSet()
{
    return {};
}

plot::PlotParams largestSet()
{
    plot::PlotParams params;
    params.NumP1 = 20;
    params.Detail1 = 100;
    params.period1 = 1;
    return params;
}

plot::PlotParams hugeDetailSet()
{
    plot::PlotParams params;
    params.NumP1 = 20;
    params.Detail1 = int32Max;
    return params;
}

plot::PlotParams hugePeriodCountSet()
{
    plot::PlotParams params;
    params.NumP1 = int32Max;
    return params;
}

plot::PlotParams mostNegativeScaleSet()
{
    plot::PlotParams params;
    params.period1 = int32Min;
    return params;
}

// Runs paint once per iteration and reports the operator-new calls per paint.
template <class Paint> void measure(benchmark::State& state, Paint&& paint)
{
    const std::int64_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        paint();
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before),
        benchmark::Counter::kAvgIterations);
}

void renderCounting(benchmark::State& state, plot::PlotParams params)
{
    CountingCanvas canvas;
    measure(state, [&] { plot::render(params, plotSize, plotSize, canvas); });
    const double paints = static_cast<double>(state.iterations());
    state.counters["ops"] = static_cast<double>(canvas.total()) / paints;
    state.counters["lines"] = static_cast<double>(canvas.lines) / paints;
}

void renderRaster(benchmark::State& state, plot::PlotParams params)
{
    QImage image(plotSize, plotSize, QImage::Format_RGB32);
    plot::RasterCanvas canvas(ui::pixelsOf(image));
    measure(state, [&] { plot::render(params, plotSize, plotSize, canvas); });
    benchmark::DoNotOptimize(image.constBits());
}

BENCHMARK_CAPTURE(renderCounting, startUp, startUpSet());
BENCHMARK_CAPTURE(renderCounting, largest, largestSet());
BENCHMARK_CAPTURE(renderCounting, hugeDetail, hugeDetailSet());
BENCHMARK_CAPTURE(renderCounting, hugePeriodCount, hugePeriodCountSet());
BENCHMARK_CAPTURE(renderCounting, mostNegativeScale, mostNegativeScaleSet());

BENCHMARK_CAPTURE(renderRaster, startUp, startUpSet());
BENCHMARK_CAPTURE(renderRaster, largest, largestSet());
BENCHMARK_CAPTURE(renderRaster, hugeDetail, hugeDetailSet());
BENCHMARK_CAPTURE(renderRaster, hugePeriodCount, hugePeriodCountSet());
BENCHMARK_CAPTURE(renderRaster, mostNegativeScale, mostNegativeScaleSet());

std::vector<plot::Operation> recorded(const plot::PlotParams& params)
{
    plot::RecordingCanvas recording;
    plot::render(params, plotSize, plotSize, recording);
    return recording.operations();
}

// Baseline: the largest set's operations, computed beforehand, straight into the raster canvas.
void replayRaster(benchmark::State& state)
{
    const std::vector<plot::Operation> operations = recorded(largestSet());
    QImage image(plotSize, plotSize, QImage::Format_RGB32);
    plot::RasterCanvas canvas(ui::pixelsOf(image));
    measure(state, [&] { plot::replay(operations, canvas); });
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(replayRaster);

QColor qColorOf(plot::Rgb color)
{
    return QColor(color.red, color.green, color.blue);
}

// What a typical Qt program does: every operation through QPainter, a new pen before every line.
class PainterCanvas final : public plot::Canvas {
public:
    explicit PainterCanvas(QImage& image)
        : m_painter(&image)
    {
    }

    void setBrushColor(plot::Rgb color) override { m_brush = qColorOf(color); }
    void fillRect(
        std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override
    {
        m_painter.fillRect(QRect(left, top, right - left, bottom - top), m_brush);
    }
    void setPenColor(plot::Rgb color) override { m_pen = qColorOf(color); }
    void setPenWidth(std::int32_t width) override { m_penWidth = width; }
    void moveTo(std::int32_t x, std::int32_t y) override { m_position = QPoint(x, y); }
    void lineTo(std::int32_t x, std::int32_t y) override
    {
        m_painter.setPen(QPen(m_pen, m_penWidth));
        m_painter.drawLine(m_position, QPoint(x, y));
        m_position = QPoint(x, y);
    }

private:
    QPainter m_painter;
    QColor m_brush;
    QColor m_pen;
    int m_penWidth = 1;
    QPoint m_position;
};

// Baseline (b): the same operations drawn with QPainter.
void replayQPainter(benchmark::State& state)
{
    const std::vector<plot::Operation> operations = recorded(largestSet());
    QImage image(plotSize, plotSize, QImage::Format_RGB32);
    measure(state, [&] {
        PainterCanvas canvas(image);
        plot::replay(operations, canvas);
    });
    benchmark::DoNotOptimize(image.constBits());
}
BENCHMARK(replayQPainter);

} // namespace

BENCHMARK_MAIN();
