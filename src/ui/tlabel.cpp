/*
 * Turns a left press and release on a label into Click, and fits the label's size to its caption.
 * Both setAutoSize and a font change call fitCaption, which does nothing until the first showEvent
 * has set m_shown. The press is remembered in m_pressed until the left button is released.
 */
#include "ui/tlabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace ui {

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
}

void TLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fitCaption();
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void TLabel::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        fitCaption();
    }
    QLabel::showEvent(event);
}

void TLabel::fitCaption()
{
    if (m_autoSize && m_shown)
        resize(sizeHint());
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
    }
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before m_pressed is cleared below; a release outside the label clears it without
    // a click.
    const bool click = event->button() == Qt::LeftButton && m_pressed
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Click(this);
}

} // namespace ui
