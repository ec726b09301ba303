/*
 * Undoes a maximise after the fact: an event filter on the window notices the state change, and a
 * zero timer then clears the maximised bit.
 */
#include "ui/nomaximise.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace ui {

NoMaximise::NoMaximise(QWidget* window, bool always)
    : QObject(window)
    , m_window(window)
{
    if (always)
        window->installEventFilter(this);
}

bool NoMaximise::decorationIgnoresFlags()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool NoMaximise::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange
        && (m_window->windowState() & Qt::WindowMaximized)
        && !(m_window->windowFlags() & Qt::WindowMaximizeButtonHint)) {
        // Once the state change is through: the platform is still applying it now.
        QTimer::singleShot(0, m_window, [window = m_window] {
            // Tested again because the state may have changed before the timer ran; only the
            // maximised bit is cleared, so a minimised or full-screen bit stays.
            if (window->windowState() & Qt::WindowMaximized)
                window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
