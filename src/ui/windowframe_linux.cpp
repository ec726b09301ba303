// On X11 Qt places a top-level window by its frame (the window manager's gravity), and hands the
// minimum and maximum size to the window manager (WM_NORMAL_HINTS), as it hands them to a Wayland
// compositor (xdg_toplevel's limits), which keeps every drag inside them.
#include "ui/windowframe.h"

#include <QPoint>
#include <QWidget>

namespace ui {

void placeFrame(QWidget* window, QPoint place)
{
    window->move(place);
}

void keepSizeLimits(QWidget*) { }

} // namespace ui
