/*
 * Renders a parameter set into a new image: the image is allocated in device pixels, while
 * plot::render gets the logical size and the canvas carries the same ratio.
 */
#include "support/picture.h"

#include "plot/pixelratio.h"
#include "plot/rastercanvas.h"
#include "plot/renderer.h"
#include "ui/imagepixels.h"

namespace testsupport {

QImage referencePicture(const plot::PlotParams& params, QSize size, double pixelRatio)
{
    const plot::PixelRatio ratio(pixelRatio);
    QImage image(
        ratio.deviceSize(size.width()), ratio.deviceSize(size.height()), QImage::Format_RGB32);
    plot::RasterCanvas canvas(ui::pixelsOf(image), ratio);
    plot::render(params, size.width(), size.height(), canvas);
    return image;
}

} // namespace testsupport
