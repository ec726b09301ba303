/*
 * Runs as an event filter on the application. Events that may change what lies under the pointer
 * only start a zero-time timer; its timeout calls update, which finds the hint and writes it to
 * the status bar if it differs from m_current. The events themselves go on to their receivers,
 * tooltip requests excepted.
 */
#include "ui/statushints.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QStatusBar>
#include <QWidget>

namespace ui {

StatusHints::StatusHints(QStatusBar* statusBar, QObject* parent)
    : QObject(parent)
    , m_statusBar(statusBar)
{
    m_lookUp.setSingleShot(true);
    m_lookUp.setInterval(0);
    connect(&m_lookUp, &QTimer::timeout, this, &StatusHints::update);
    qApp->installEventFilter(this);
}

StatusHints::~StatusHints()
{
    qApp->removeEventFilter(this);
}

QString StatusHints::hintOf(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QString hint = w->statusTip();
        if (!hint.isEmpty()) {
            const qsizetype bar = hint.indexOf(u'|');
            // "A|B|C" gives "B|C"; "A|" gives an empty text, and the parents are not asked.
            return bar < 0 ? hint : hint.mid(bar + 1);
        }
    }
    return {};
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return true;
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // One pending lookup serves a whole burst of events, as it reads the pointer's position
        // only when it runs.
        if (!m_lookUp.isActive())
            m_lookUp.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void StatusHints::update()
{
    const QString hint = hintOf(QApplication::widgetAt(QCursor::pos()));
    // A null and an empty QString compare equal, so going between places without a hint leaves the
    // bar alone.
    if (hint == m_current)
        return;
    m_current = hint;
    if (hint.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(hint);
}

} // namespace ui
