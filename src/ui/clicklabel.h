// ClickLabel: a label that announces a left click on it: the author's web address, and the base
// of the colour swatches.
#pragma once

#include <QLabel>

namespace ui {

class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);
    ~ClickLabel() override = default;

    // Announces Click as a click with the mouse does (a screen reader's press).
    void click() { emit Click(this); }

signals:
    // A left press and release inside the label.
    void Click(QObject* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ui
