// The canvas the window and the command-line renderer draw on: the six plot operations written
// straight into the pixels of a QImage, keeping the pixel contract of plot::Canvas.
#pragma once

#include "plot/canvas.h"

#include <QImage>

namespace ui {

class RasterCanvas final : public plot::Canvas {
public:
    // Draws on image, which must be in QImage::Format_RGB32 and outlive the canvas.
    explicit RasterCanvas(QImage& image);

    void setBrushColor(plot::Rgb color) override;
    void fillRect(std::int32_t left, std::int32_t top, std::int32_t right,
        std::int32_t bottom) override;
    void setPenColor(plot::Rgb color) override;
    void setPenWidth(std::int32_t width) override;
    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;

private:
    QImage& image_;
    // ... state and helpers
};

} // namespace ui
