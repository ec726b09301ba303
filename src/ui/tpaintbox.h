// TPaintBox: the paint box Ekran. It owns the image the picture is drawn on and shows it; whenever
// the area needs painting it announces Paint so that the window draws the picture afresh.
//
// On a high-density screen (or under a desktop scale) the image has the screen's device pixels:
// the picture is drawn at the area's device pixel ratio and handed to Qt with that ratio, so
// nothing is resampled on its way to the screen.
#pragma once

#include "plot/pixelratio.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace ui {

class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override = default;

    // The ratio the picture is drawn at: the area's devicePixelRatioF(), within the ratios the
    // raster canvas draws (1 to 4; a denser screen gets the picture of ratio 4 enlarged).
    plot::PixelRatio pixelRatio() const;
    // The image to draw the next picture on: Format_RGB32, floor(k W) x floor(k H) device pixels
    // for the area's W x H at ratio k, with k as its device pixel ratio. Null while the area has
    // no width or no height: there is nothing to draw then. Its content is whatever was drawn
    // last.
    QImage& surface();
    // The picture drawn last (null before the first drawing).
    const QImage& picture() const { return m_image; }

    // Puts the picture drawn on surface() on the screen before returning. Inside the area's own
    // paint the paint itself shows it afterwards; a hidden area shows nothing.
    void present();

signals:
    // The area needs painting: the receiver draws the picture on surface() and calls present().
    void Paint(QObject* sender);
    // Once for every picture handed over by present(), when it is on the screen (inside the
    // area's own paint, when that paint is about to show it).
    void presented();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPicture();
    // Puts the picture straight into the image the painter paints on, when that is an image
    // of 32-bit pixels at the picture's own ratio (the raster backing store); a picture tens of
    // megabytes large then reaches it with non-temporal stores, in bands by a few threads at
    // once. False when painter must draw it.
    bool copyToDevice(QPainter& painter) const;

    QImage m_image;
    bool m_inPaint = false; // inside paintEvent, while Paint is being handled
    bool m_presenting = false; // inside present()'s synchronous repaint: show, do not redraw
};

} // namespace ui
