/*
 * Turns a left press and release into one Click signal, with m_pressed carrying the press over to
 * the release.
 */
#include "ui/clicklabel.h"

#include <QMouseEvent>

namespace ui {

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
    }
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before m_pressed is cleared; a release outside the label ends the press without a
    // click.
    const bool click = event->button() == Qt::LeftButton && m_pressed
        && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Click(this);
}

} // namespace ui
