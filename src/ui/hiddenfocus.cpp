#include "ui/hiddenfocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenuBar>
#include <QWidget>

namespace ui {

HiddenFocus::HiddenFocus(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &HiddenFocus::focusChanged);
}

HiddenFocus::~HiddenFocus()
{
    qApp->removeEventFilter(this);
}

void HiddenFocus::toWindow()
{
    m_window->setFocus(Qt::OtherFocusReason);
}

namespace {

bool holds(const QWidget* widget, const QWidget* focus)
{
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

bool HiddenFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: the cheap tests first.
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusOut && type != QEvent::Hide) || !watched->isWidgetType()
        || static_cast<QWidget*>(watched)->window() != m_window)
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason
        && !qobject_cast<QMenuBar*>(widget)) {
        m_lentToMenuBar = widget;
    } else if (type == QEvent::Hide && !event->spontaneous() && widget != m_window
        && m_window->isVisible()) {
        // Before Qt's own move: the hide event reaches the control first, then Qt looks for the
        // next control that can take the focus.
        QWidget* focus = QApplication::focusWidget();
        if (focus != m_window && holds(widget, focus)) {
            toWindow();
        } else if (qobject_cast<QMenuBar*>(focus) && holds(widget, m_lentToMenuBar)) {
            QFocusEvent lost(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(m_lentToMenuBar, &lost);
            m_lentToMenuBar = nullptr;
            // Taken from the menu bar, which ends its keyboard mode with nothing to hand back.
            toWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}

void HiddenFocus::focusChanged(QWidget*, QWidget* now)
{
    if (!qobject_cast<QMenuBar*>(now))
        m_lentToMenuBar = nullptr;
    if (now && now != m_window && now->window() == m_window && m_window->isVisible()
        && !now->isVisible())
        toWindow();
}

} // namespace ui
