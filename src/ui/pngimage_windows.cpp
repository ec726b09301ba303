/*
 * Loads a PNG file as a 32-bit ARGB image; a failed load gives a null image.
 */
#include "ui/pngimage.h"

namespace ui {

QImage readPng(const QString& path)
{
    QImage image;
    if (!image.load(path, "PNG"))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace ui
