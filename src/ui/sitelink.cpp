/*
 * Shows a fixed address as caption and status tip and sizes itself to it; each trigger goes
 * through fitCaption(), which does nothing until both flags are set.
 */
#include "ui/sitelink.h"

#include "ui/authorsite.h"

#include <QEvent>

namespace ui {

SiteLink::SiteLink(QWidget* parent)
    : ClickLabel(parent)
{
    const QString address = QString::fromUtf8(ui::authorSite);
    setTextFormat(Qt::PlainText);
    setText(address);
    setStatusTip(address);
}

void SiteLink::setAutoSize(bool on)
{
    m_autoSize = on;
    fitCaption();
}

void SiteLink::changeEvent(QEvent* event)
{
    ClickLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

void SiteLink::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        // Set before the call, or fitCaption() would return without resizing.
        m_shown = true;
        fitCaption();
    }
    ClickLabel::showEvent(event);
}

void SiteLink::fitCaption()
{
    if (m_autoSize && m_shown)
        resize(sizeHint());
}

} // namespace ui
