// The reference picture of a parameter set: what the plot library draws for it through the raster
// canvas, which the window's plot area, zelks-render's PNG and the icons must show pixel for pixel.
#pragma once

#include "plot/params.h"

#include <QImage>
#include <QSize>

namespace testsupport {

// The picture of params on a plot area of size logical pixels, at pixelRatio device pixels per
// logical pixel (its size is then floor(k w) x floor(k h)), in QImage::Format_RGB32.
QImage referencePicture(const plot::PlotParams& params, QSize size, double pixelRatio = 1.0);

} // namespace testsupport
