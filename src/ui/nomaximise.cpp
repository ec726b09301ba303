#include "ui/nomaximise.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

NoMaximise::NoMaximise(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool NoMaximise::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* const handle = m_window->windowHandle();
    if (watched == m_window && event->type() == QEvent::Show && !m_exposed && handle) {
        // The platform window exists from the first show on; its first exposure ends the start.
        handle->installEventFilter(this);
    } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        m_exposed = true;
        handle->removeEventFilter(this);
    } else if (watched == m_window && event->type() == QEvent::WindowStateChange && m_exposed
        && (m_window->windowState() & Qt::WindowMaximized)
        && !(m_window->windowFlags() & Qt::WindowMaximizeButtonHint)) {
        // Once the state change is through: the platform is still applying it now.
        QTimer::singleShot(0, m_window, [window = m_window] {
            if (window->windowState() & Qt::WindowMaximized)
                window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
