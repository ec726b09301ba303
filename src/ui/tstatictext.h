// TStaticText: a caption-less, borderless rectangle filled with one colour of the picture; a left
// click on it announces itself so that the window can offer the colour dialog.
#pragma once

#include "plot/color.h"
#include "ui/tlabel.h"

#include <QColor>

namespace ui {

class TStaticText : public TLabel {
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)

public:
    explicit TStaticText(QWidget* parent = nullptr);
    ~TStaticText() override = default;

    QColor Color() const { return m_color; }
    // Kept as an opaque RGB value; setting the colour it already has does nothing.
    void setColor(const QColor& color);
    plot::Rgb rgb() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color { Qt::black };
};

} // namespace ui
