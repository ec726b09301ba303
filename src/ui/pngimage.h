// Reading a PNG file (a resource included) with libpng, as the one format it is. Qt's own image
// reading asks every installed image format plugin first whether it knows the file, loading each,
// which costs the window's start more than decoding its icons does. On Windows Qt's own reading
// (pngimage_windows.cpp): the static Qt there has PNG built in, with no plugin to load.
#pragma once

#include <QImage>
#include <QString>

namespace ui {

// The PNG file at path as a QImage in Format_ARGB32, or a null image when it cannot be read or
// is no PNG file.
QImage readPng(const QString& path);

} // namespace ui
