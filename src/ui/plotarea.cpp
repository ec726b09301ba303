#include "ui/plotarea.h"

#include <QPainter>
#include <QScopedValueRollback>

PlotArea::PlotArea(QWidget* parent)
    : QWidget(parent)
{
    // Every paint covers the whole area with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& PlotArea::surface()
{
    if (m_image.size() != size())
        m_image = QImage(size(), QImage::Format_RGB32);
    return m_image;
}

void PlotArea::present()
{
    if (!m_inPaint) {
        // The picture is already drawn, so the repaint below only has to show it; without the
        // flag it would announce Paint and the picture would be drawn a second time.
        const QScopedValueRollback presenting(m_presenting, true);
        repaint();
    }
    emit presented();
}

void PlotArea::paintEvent(QPaintEvent*)
{
    if (!m_presenting) {
        const QScopedValueRollback inPaint(m_inPaint, true);
        emit Paint(this);
    }
    showPicture();
}

void PlotArea::showPicture()
{
    QPainter painter(this);
    if (m_image.size() != size()) {
        // Nobody drew for this size (no receiver of Paint): show the window's face.
        painter.fillRect(rect(), palette().window());
        return;
    }
    // The picture has one pixel per logical pixel; on a denser screen each becomes a block of
    // device pixels, without smoothing, so that lines stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), m_image);
}
