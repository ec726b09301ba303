// TGroupBox: the group boxes of the window, drawn as the stored layout expects them: an etched
// frame whose top line runs through the middle of the caption's line, the caption on the frame
// line near its left end, and the frame's inside free for the controls at their stored places.
// Qt's Fusion look would put the caption above the frame and the frame's top line where the
// layout has its first input.
#pragma once

#include <QGroupBox>
#include <QProxyStyle>

namespace ui {

// The look above for group boxes; everything else is the application style's.
class GroupBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    GroupBoxStyle();
    ~GroupBoxStyle() override = default;

    // Frame: from half a caption line down (less one pixel) to the bottom. Label: the caption's
    // width, 8 pixels from the left, one caption line high at the top. Contents: inside the frame.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
        SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget = nullptr) const override;
};

class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* parent = nullptr);
    ~TGroupBox() override = default;
};

} // namespace ui
