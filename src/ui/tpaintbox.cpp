#include "ui/tpaintbox.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QScopedValueRollback>
#include <cstring>
#include <utility>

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

// The image of widget's window's backing store, when it is one.
const QImage* backingImage(const QWidget& widget)
{
    QBackingStore* const store = widget.backingStore();
    QPaintDevice* const device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)
                                                           : nullptr;
}

bool hasPixelsOf32Bits(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// A copy of part of image, which has 32-bit pixels, in Format_RGB32 at ratio. Row by row rather
// than through QImage's conversions, which share large images out to a pool of threads.
QImage copyOf(const QImage& image, QRect part, qreal ratio)
{
    QImage copy(part.size(), QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(copy.scanLine(y), image.constScanLine(part.top() + y) + part.left() * 4,
            static_cast<std::size_t>(part.width()) * 4);
    copy.setDevicePixelRatio(ratio);
    return copy;
}

} // namespace

void TPaintBox::draw(const Drawing& drawing)
{
    if (m_painter) {
        drawIn(*m_painter, drawing);
    } else {
        m_pending = &drawing;
        repaint();
        // A hidden area, or one whose window is not on the screen, is not painted.
        if (std::exchange(m_pending, nullptr)) {
            m_inStore.reset();
            if (QImage& image = ownImage(); !image.isNull())
                drawing(image);
        }
    }
    emit presented();
}

QImage& TPaintBox::surface()
{
    takeFromStore();
    return ownImage();
}

QImage TPaintBox::picture() const
{
    if (m_inStore) {
        const QImage* store = storeImage();
        return store ? copyOf(*store, m_inStore->part, pixelRatio().value()) : QImage();
    }
    return m_image;
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QScopedValueRollback inPaint(m_painter, &painter);
    m_drawn = false;
    if (const Drawing* drawing = std::exchange(m_pending, nullptr))
        drawIn(painter, *drawing);
    else
        emit Paint(this);
    const QSizeF covered = QSizeF(deviceSize(size(), pixelRatio())) / pixelRatio().value();
    if (!m_drawn || covered.isEmpty()) {
        // Nobody drew (no receiver of Paint): show the window's face, over the picture's pixels
        // when they are in the backing store.
        takeFromStore();
        painter.fillRect(rect(), palette().window());
        return;
    }
    // At a fractional ratio the last device column and row can be a part of a pixel that no
    // logical pixel's block takes: they show the window's face, as beyond the area.
    if (covered.width() < width())
        painter.fillRect(
            QRectF(covered.width(), 0, width() - covered.width(), height()), palette().window());
    if (covered.height() < height())
        painter.fillRect(QRectF(0, covered.height(), covered.width(), height() - covered.height()),
            palette().window());
}

void TPaintBox::hideEvent(QHideEvent* event)
{
    takeFromStore();
    QWidget::hideEvent(event);
}

void TPaintBox::moveEvent(QMoveEvent* event)
{
    // Qt may have carried the area's pixels to the new place already, or not: the picture is
    // drawn again there.
    if (m_inStore) {
        m_inStore.reset();
        m_image = QImage();
        update();
    }
    QWidget::moveEvent(event);
}

void TPaintBox::resizeEvent(QResizeEvent* event)
{
    takeFromStore();
    QWidget::resizeEvent(event);
}

void TPaintBox::drawIn(QPainter& painter, const Drawing& drawing)
{
    m_drawn = true;
    QRect part;
    if (QImage* screen = screenImage(painter, part)) {
        QImage view(screen->bits() + part.top() * screen->bytesPerLine() + part.left() * 4,
            part.width(), part.height(), screen->bytesPerLine(), QImage::Format_RGB32);
        view.setDevicePixelRatio(pixelRatio().value());
        drawing(view);
        m_inStore = InStore { backingStore(), backingStore()->size(), screen->constBits(), part };
        return;
    }
    m_inStore.reset();
    QImage& image = ownImage();
    if (image.isNull())
        return;
    drawing(image);
    // Where Qt scales the picture after all (a screen denser than the canvas draws, a grab at
    // another ratio) each pixel becomes a block, without smoothing, so that lines stay sharp.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), image);
}

QImage* TPaintBox::screenImage(QPainter& painter, QRect& part) const
{
    // Only the backing store's image: a grab into a pixmap paints on an image too.
    QPaintEngine* const engine = painter.paintEngine();
    const QImage* const store = backingImage(*this);
    if (!engine || engine->type() != QPaintEngine::Raster || !store)
        return nullptr;
    QPaintDevice* const device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* const target = static_cast<QImage*>(device);
    if (target->constBits() != store->constBits() || !hasPixelsOf32Bits(target->format()))
        return nullptr;
    const plot::PixelRatio ratio = pixelRatio();
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio.value()
        || transform.m22() != ratio.value())
        return nullptr;
    const QPoint origin(qRound(transform.dx()), qRound(transform.dy()));
    if (origin.x() != transform.dx() || origin.y() != transform.dy())
        return nullptr;
    const QRect area(origin, deviceSize(size(), ratio));
    if (area.isEmpty() || !target->rect().contains(area))
        return nullptr;
    // The picture is drawn whole, so the paint must cover the whole area.
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty() && clip.intersected(area) != QRegion(area))
        return nullptr;
    part = area;
    return target;
}

const QImage* TPaintBox::storeImage() const
{
    const QBackingStore* const store = backingStore();
    if (!m_inStore || store != m_inStore->store || store->size() != m_inStore->storeSize)
        return nullptr;
    const QImage* const image = backingImage(*this);
    if (!image || image->constBits() != m_inStore->bits || !image->rect().contains(m_inStore->part))
        return nullptr;
    return image;
}

void TPaintBox::takeFromStore()
{
    if (!m_inStore)
        return;
    const QImage* store = storeImage();
    m_image = store ? copyOf(*store, m_inStore->part, pixelRatio().value()) : QImage();
    m_inStore.reset();
}

QImage& TPaintBox::ownImage()
{
    const plot::PixelRatio ratio = pixelRatio();
    const QSize wanted = deviceSize(size(), ratio);
    if (m_image.size() != wanted || m_image.devicePixelRatio() != ratio.value()) {
        m_image = wanted.isEmpty() ? QImage() : QImage(wanted, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(ratio.value());
    }
    return m_image;
}

} // namespace ui
