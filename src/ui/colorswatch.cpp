/*
 * Shows one flat colour and reports left clicks on it. setColor() stores the colour and schedules
 * the repaint; a press arms m_pressed, and the release decides whether Click is emitted.
 */
#include "ui/colorswatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorSwatch::setColor(const QColor& color)
{
    // Without alpha the fill covers every old pixel, as WA_OpaquePaintEvent promises; an invalid
    // colour becomes black.
    const QColor opaque(color.red(), color.green(), color.blue());
    if (opaque == m_color)
        return;
    m_color = opaque;
    update();
}

plot::Rgb ColorSwatch::rgb() const
{
    return { static_cast<std::uint8_t>(m_color.red()), static_cast<std::uint8_t>(m_color.green()),
        static_cast<std::uint8_t>(m_color.blue()) };
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    event->accept();
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A press released outside is no click, and the flag is cleared before Click reaches its
    // receivers.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click(this);
}
