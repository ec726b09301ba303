// PlotArea: the paint box Ekran. It owns the image the picture is drawn on and shows it; whenever
// the area needs painting it announces Paint so that the window draws the picture afresh.
#pragma once

#include <QImage>
#include <QWidget>

class PlotArea : public QWidget {
    Q_OBJECT

public:
    explicit PlotArea(QWidget* parent = nullptr);
    ~PlotArea() override = default;

    // The image to draw the next picture on: Format_RGB32, one pixel per logical pixel of the
    // area, sized to the area now. Its content is whatever was drawn last.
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

    QImage m_image;
    bool m_inPaint = false; // inside paintEvent, while Paint is being handled
    bool m_presenting = false; // inside present()'s synchronous repaint: show, do not redraw
};
