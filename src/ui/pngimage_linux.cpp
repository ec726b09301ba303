#include "ui/pngimage.h"

#include <QFile>
#include <png.h>

namespace ui {

QImage readPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(
            &png, bytes.constData(), static_cast<std::size_t>(bytes.size())))
        return {};
    // Blue, green, red, alpha in memory is Format_ARGB32 on a little-endian machine, and
    // PNG_FORMAT_ARGB on a big-endian one.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return {};
    }
    if (!png_image_finish_read(
            &png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr))
        return {};
    return image;
}

} // namespace ui
