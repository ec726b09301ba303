/*
 * Paints the widget as one solid colour, and reports a changed colour to a running screen reader.
 */
#include "ui/tstatictext.h"

#include <QAccessible>
#include <QPainter>

namespace ui {

TStaticText::TStaticText(QWidget* parent)
    : TLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // paintEvent() fills the whole rectangle, so Qt need not clear it first; that relies on
    // m_color staying opaque.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStaticText::setColor(const QColor& color)
{
    // Alpha is dropped before comparing: (255, 0, 0, 128) equals a stored (255, 0, 0) and changes
    // nothing.
    const QColor opaque(color.red(), color.green(), color.blue());
    if (opaque == m_color)
        return;
    m_color = opaque;
    update();
    // A screen reader hears the colour in the swatch's description.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

plot::Rgb TStaticText::rgb() const
{
    return { static_cast<std::uint8_t>(m_color.red()), static_cast<std::uint8_t>(m_color.green()),
        static_cast<std::uint8_t>(m_color.blue()) };
}

void TStaticText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace ui
