// HiddenFocus: keeps the keyboard focus of one window off its hidden controls. A control that is
// hidden, or whose parent is, while it holds the focus gives the focus to the window itself (the
// focus then is on no control, and a spin box sees the loss of focus as any other); a hidden
// control that is handed the focus, as the menu bar hands it back to the control it took it from
// when its keyboard mode ends, passes it on to the window at once. While the menu bar holds the
// keyboard, the control it will hand the focus back to counts as holding it: hidden (by a command
// of the menu), it loses the focus there and then, and the menu bar gives it to the window. Qt
// alone moves the focus of a hidden control to the next control that can take it, or leaves it
// where it was when none can, and gives the focus to a hidden control when asked to.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

class HiddenFocus : public QObject {
    Q_OBJECT

public:
    // Watches every control of window; stops when destroyed.
    explicit HiddenFocus(QWidget* window);
    ~HiddenFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void toWindow();

    QWidget* const m_window;
    // The control that gave the focus to the menu bar, while the bar holds it.
    QPointer<QWidget> m_lentToMenuBar;
};

} // namespace ui
