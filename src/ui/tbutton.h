// TButton: the push button OK of the about view. With the focus on it, Return and the keypad's
// Enter click it, as Space does; it is never the window's default or cancel button, so Return
// pressed anywhere else does nothing. Click announces a click of the button while it takes input
// (ui::takesInput): Qt's own press through the accessibility interface clicks a hidden button, or
// one of a window the colour dialog blocks, as well.
#pragma once

#include <QPushButton>

namespace ui {

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);
    ~TButton() override = default;

signals:
    void Click(QObject* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
