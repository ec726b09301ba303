// TPaintBox: the paint box Ekran. Whenever the area needs painting it announces Paint, and the
// window draws the picture afresh through draw(), which also puts a picture on the screen at once
// when a change handler draws outside a paint.
//
// Where Qt paints the area on the window's backing store and that is an image of 32-bit pixels
// (as on the xcb and offscreen platforms) the picture is drawn once, straight into that image
// under the area, inside a paint of the area; elsewhere (a grab into a pixmap, a part of the area
// repainted, an area not at a whole device pixel) it is drawn on an image of the area's own, which
// the paint then shows.
//
// On a high-density screen (or under a desktop scale) the picture has the screen's device pixels:
// it is drawn at the area's device pixel ratio and handed to Qt with that ratio, so nothing is
// resampled on its way to the screen.
#pragma once

#include "plot/pixelratio.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QBackingStore;
class QPainter;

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

    // Draws a picture with drawing and has it on the screen before returning, then announces
    // presented(). drawing gets an image in Format_RGB32 of floor(k W) x floor(k H) device pixels
    // for the area's W x H at ratio k, with k as its device pixel ratio, which holds the picture
    // drawn last when it has that size. Called by a receiver of Paint it draws in that paint;
    // elsewhere it paints the area at once, without announcing Paint. A hidden area gets the
    // picture on its own image; an area without width or height gets none.
    void draw(const Drawing& drawing);

    // The area's own image, of the size and ratio draw() hands over, holding the picture drawn
    // last; null while the area has no width or no height.
    QImage& surface();
    // The picture drawn last, in Format_RGB32 at the area's ratio: null before the first drawing,
    // and from a move of the area or a new backing store of its window (a resize of the window)
    // until a paint draws again.
    QImage picture() const;

signals:
    // The area needs painting: the receiver draws the picture with draw().
    void Paint(QObject* sender);
    // Once for every picture drawn by draw(), when it is on the screen (inside the area's own
    // paint, when that paint is about to show it).
    void presented();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Whatever paints the area's place next paints over the picture in the backing store.
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the picture drawn last lies when it was drawn straight into the window's backing
    // store: that store and its size then, the first byte of its image, the area's part of it.
    struct InStore {
        const QBackingStore* store;
        QSize storeSize;
        const uchar* bits;
        QRect part;
    };

    // Draws inside the paint of painter: straight into the image painted on, or on the area's
    // own image, which the painter then draws.
    void drawIn(QPainter& painter, const Drawing& drawing);
    // The image painter paints on, when the whole area is painted now and lands on it pixel for
    // pixel, at a whole device pixel, in 32-bit pixels; the area's part of it goes to part.
    QImage* screenImage(QPainter& painter, QRect& part) const;
    // The backing store's image while it still holds the picture drawn last, else null.
    const QImage* storeImage() const;
    // The picture drawn last on the area's own image, from the backing store when it is there.
    void takeFromStore();
    // The area's own image, made anew when the area's size or ratio has changed.
    QImage& ownImage();

    QImage m_image;
    std::optional<InStore> m_inStore;
    QPainter* m_painter = nullptr; // inside paintEvent
    const Drawing* m_pending = nullptr; // draw()'s drawing, for the paint it asks for
    bool m_drawn = false; // a picture was drawn in the current paint
};

} // namespace ui
