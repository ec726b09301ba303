// The top-level window's frame, where each window system differs from the stored layout: where
// the outer frame's top-left corner lands, and whether the frame keeps the window's size limits.
#pragma once

class QPoint;
class QWidget;

namespace ui {

// Places window, a top-level widget not shown yet, with its outer frame's top-left corner at
// place, in the screen coordinates the window system reports for the frame. On X11 that is
// QWidget::move; Qt for Windows 10 and 11 would instead put the visible part of the frame there,
// inside the frame's invisible borders (GetWindowRect's left lying those pixels further left).
void placeFrame(QWidget* window, QPoint place);

// Holds window, a top-level widget, to its minimum and maximum size wherever the window system
// lets a frame take a size outside them, for as long as it lives. Wine with a window manager (its
// default, managed mode) is such a place: it gives X no size limits for a resizable window, so
// the manager sizes the X window freely, while Windows' side of the window keeps the limited size
// and leaves the rest unpainted. There the window takes its own size back once the new one has
// been refused. Window systems that pass the limits on to the frame have nothing to do.
void keepSizeLimits(QWidget* window);

} // namespace ui
