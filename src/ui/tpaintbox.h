// TPaintBox: the paint box Ekran. It owns the image the picture is drawn on and shows it; whenever
// the area needs painting it announces Paint, and the window draws the picture afresh through
// draw(), which also puts the picture on the screen at once when a change handler draws outside a
// paint.
//
// On a high-density screen (or under a desktop scale) the image has the screen's device pixels:
// the picture is drawn at the area's device pixel ratio and handed to Qt with that ratio, so
// nothing is resampled on its way to the screen.
#pragma once

#include "plot/pixelratio.h"

#include <QImage>
#include <QWidget>
#include <functional>

namespace ui {

class TPaintBox : public QWidget {
    Q_OBJECT

public:
    // Draws a picture on the image it is handed.
    using Drawing = std::function<void(QImage& surface)>;

    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override = default;

    // The ratio the picture is drawn at: the area's devicePixelRatioF(), within the ratios the
    // raster canvas draws (1 to 4; a denser screen gets the picture of ratio 4 enlarged).
    plot::PixelRatio pixelRatio() const;

    // Draws a picture with drawing on surface() and has it on the screen before returning, then
    // announces presented(). Called by a receiver of Paint it draws in that paint, which shows
    // the picture afterwards; elsewhere it paints the area at once, without announcing Paint. A
    // hidden area shows nothing; an area without width or height gets no drawing.
    void draw(const Drawing& drawing);

    // The image the picture is drawn on: Format_RGB32, floor(k W) x floor(k H) device pixels for
    // the area's W x H at ratio k, with k as its device pixel ratio, holding the picture drawn
    // last while it has that size. Null while the area has no width or no height.
    QImage& surface();
    // The picture drawn last (null before the first drawing).
    const QImage& picture() const { return m_image; }

signals:
    // The area needs painting: the receiver draws the picture with draw().
    void Paint(QObject* sender);
    // Once for every picture drawn by draw(), when it is on the screen (inside the area's own
    // paint, when that paint is about to show it).
    void presented();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    bool m_inPaint = false; // inside paintEvent, while Paint is being handled
    bool m_presenting = false; // inside draw()'s synchronous repaint: show, do not redraw
};

} // namespace ui
