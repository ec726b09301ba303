// The window set up for the redraw and held-key benchmarks: shown, at a given outer width, with
// 20 periods at detail 100, the largest set the boxes allow, at the largest scale up to the
// start-up one that the fit-to-width rule lets through at that width.
#pragma once

#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "zelk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// X's largest window, in device pixels.
constexpr int widestDevicePixels = 32767;

template <class Widget> Widget* control(TForm1& form, const char* name)
{
    auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) {
        std::fprintf(stderr, "bench: the window has no %s\n", name);
        std::exit(2);
    }
    return widget;
}

// Gives the shown window the outer width and the largest set, and waits for its picture.
inline void widen(TForm1& form, int outerWidth)
{
    ui::TPaintBox* ekran = control<ui::TPaintBox>(form, "Ekran");
    form.setOuterWidth(outerWidth);
    QElapsedTimer waited;
    waited.start();
    while (form.outerWidth() != outerWidth && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (form.outerWidth() != outerWidth) {
        std::fprintf(stderr, "bench: the window stayed %d wide instead of %d\n", form.outerWidth(),
            outerWidth);
        std::exit(2);
    }
    // 6 x scale x 20 periods must fit into the plot area less 36.
    const int fitting = (ekran->width() - 36) / (6 * 20);
    control<ui::TSpinEdit>(form, "period1")->setValue(std::clamp(fitting, 1, 13));
    control<ui::TSpinEdit>(form, "Detail1")->setValue(100);
    control<ui::TSpinEdit>(form, "NumP1")->setValue(20);
    QApplication::processEvents();
    if (control<ui::TSpinEdit>(form, "NumP1")->Value() != 20) {
        std::fprintf(stderr, "bench: 20 periods do not fit at width %d\n", outerWidth);
        std::exit(2);
    }
}

// The outer width of the widest window X allows at the window's device pixel ratio: 32767 device
// pixels inside, with the frame the layout counts.
inline int widestOuterWidth(const TForm1& form)
{
    return static_cast<int>(widestDevicePixels / form.devicePixelRatioF()) + form.outerWidth()
        - form.width();
}

// Shows the window and waits until it is on the screen.
inline void showAndWait(TForm1& form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "bench: the window was not shown\n");
        std::exit(2);
    }
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench
