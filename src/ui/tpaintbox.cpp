#include "ui/tpaintbox.h"

#include <QPainter>
#include <QScopedValueRollback>

namespace ui {

TPaintBox::TPaintBox(QWidget* parent)
    : QWidget(parent)
{
    // Every paint covers the whole area with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

plot::PixelRatio TPaintBox::pixelRatio() const
{
    return plot::PixelRatio(devicePixelRatioF());
}

namespace {

QSize deviceSize(QSize size, const plot::PixelRatio& ratio)
{
    return { ratio.deviceSize(size.width()), ratio.deviceSize(size.height()) };
}

} // namespace

QImage& TPaintBox::surface()
{
    const plot::PixelRatio ratio = pixelRatio();
    const QSize wanted = deviceSize(size(), ratio);
    if (m_image.size() != wanted || m_image.devicePixelRatio() != ratio.value()) {
        m_image = wanted.isEmpty() ? QImage() : QImage(wanted, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio.value());
    }
    return m_image;
}

void TPaintBox::draw(const Drawing& drawing)
{
    if (QImage& image = surface(); !image.isNull())
        drawing(image);
    if (!m_inPaint) {
        // The picture is drawn, so the repaint below only has to show it; without the flag it
        // would announce Paint and the picture would be drawn a second time.
        const QScopedValueRollback presenting(m_presenting, true);
        repaint();
    }
    emit presented();
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!m_presenting) {
        const QScopedValueRollback inPaint(m_inPaint, true);
        emit Paint(this);
    }
    QPainter painter(this);
    const plot::PixelRatio ratio = pixelRatio();
    if (m_image.isNull() || m_image.size() != deviceSize(size(), ratio)
        || m_image.devicePixelRatio() != ratio.value()) {
        // Nobody drew for this size (no receiver of Paint): show the window's face.
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Drawn at the painter's own ratio the picture lands pixel for pixel. Where Qt scales it
    // after all (a screen denser than the canvas draws, a grab at another ratio) each pixel
    // becomes a block, without smoothing, so that lines stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), m_image);
    // At a fractional ratio the last device column and row can be a part of a pixel that no
    // logical pixel's block takes: they show the window's face, as beyond the area.
    const QSizeF covered = m_image.deviceIndependentSize();
    if (covered.width() < width())
        painter.fillRect(
            QRectF(covered.width(), 0, width() - covered.width(), height()), palette().window());
    if (covered.height() < height())
        painter.fillRect(QRectF(0, covered.height(), covered.width(), height() - covered.height()),
            palette().window());
}

} // namespace ui
