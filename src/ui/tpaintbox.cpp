#include "ui/tpaintbox.h"

#include "plot/widestores.h"

#include <QPaintEngine>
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

void TPaintBox::present()
{
    if (!m_inPaint) {
        // The picture is already drawn, so the repaint below only has to show it; without the
        // flag it would announce Paint and the picture would be drawn a second time.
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
    showPicture();
}

bool TPaintBox::copyToDevice(QPainter& painter) const
{
    QPaintEngine* const engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* const device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* const target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // Only where the picture lands pixel for pixel, at a whole-pixel place.
    const QTransform transform = painter.deviceTransform();
    const qreal ratio = m_image.devicePixelRatio();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio
        || transform.m22() != ratio)
        return false;
    const QPoint origin(qRound(transform.dx()), qRound(transform.dy()));
    if (origin.x() != transform.dx() || origin.y() != transform.dy())
        return false;

    const QRect picture(origin, m_image.size());
    QRegion region = engine->systemClip();
    region = region.isEmpty() ? QRegion(picture) : region.intersected(picture);
    region = region.intersected(target->rect());
    for (const QRect& part : region) {
        const auto* from
            = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(part.top() - origin.y()))
            + (part.left() - origin.x());
        auto* to = reinterpret_cast<std::uint32_t*>(target->scanLine(part.top())) + part.left();
        plot::widestores::copyBlock(to, target->bytesPerLine() / 4, from,
            m_image.bytesPerLine() / 4, static_cast<std::size_t>(part.width()),
            static_cast<std::size_t>(part.height()));
    }
    return true;
}

void TPaintBox::showPicture()
{
    QPainter painter(this);
    const plot::PixelRatio ratio = pixelRatio();
    if (m_image.isNull() || m_image.size() != deviceSize(size(), ratio)
        || m_image.devicePixelRatio() != ratio.value()) {
        // Nobody drew for this size (no receiver of Paint): show the window's face.
        painter.fillRect(rect(), palette().window());
        return;
    }
    // Drawn at the painter's own ratio the picture lands pixel for pixel. Where Qt has to scale
    // it after all (a screen denser than the canvas draws, a grab at another ratio) each pixel
    // becomes a block, without smoothing, so that lines stay sharp.
    if (!copyToDevice(painter)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QPointF(0, 0), m_image);
    }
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
