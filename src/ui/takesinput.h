// Whether a control takes input now: it is shown and enabled, and no modal window blocks its
// window (the colour dialog blocks the main window while it runs). Qt's mouse and keyboard input
// already keep to that; a screen reader's press or value through the accessibility interface, and
// Qt's own interfaces for buttons and menu items, do not, so the controls ask here.
#pragma once

#include <QApplication>
#include <QWidget>

namespace ui {

inline bool takesInput(const QWidget* control)
{
    if (!control->isVisible() || !control->isEnabled())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal->isAncestorOf(control) || modal == control->window();
}

} // namespace ui
