// TLabel: a label that announces a left click on it: the about view's link Link_wuk, and the base
// of the colour swatches. With AutoSize on it keeps the size of its caption in its font, whatever
// size the layout stored. Measuring the caption loads the font, so a label that has never been
// shown takes that size when it is first shown.
#pragma once

#include <QLabel>

namespace ui {

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);
    ~TLabel() override = default;

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Announces Click as a click with the mouse does (a screen reader's press).
    void click() { emit Click(this); }

signals:
    // A left press and release inside the label.
    void Click(QObject* sender);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitCaption();

    bool m_pressed = false;
    bool m_autoSize = false;
    bool m_shown = false; // shown at least once
};

} // namespace ui
