// The pixels of a QImage as the raster canvas's buffer, so that the canvas draws straight into the
// image.
#pragma once

#include "plot/rastercanvas.h"

#include <QImage>
#include <cstdint>

namespace ui {

// image must be in QImage::Format_RGB32 (which the raster canvas writes), so not null, and keep its
// size while the buffer is used. Detaches a shared image first, as QImage::bits() does. The
// buffer is in device pixels; the image's device pixel ratio is the canvas's to be given.
inline plot::PixelBuffer pixelsOf(QImage& image)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    return { reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
        image.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t)) };
}

} // namespace ui
