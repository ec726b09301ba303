// TButton: the push button OK of the about view. With the focus on it, Return and the keypad's
// Enter click it, as Space does; it is never the window's default or cancel button, so Return
// pressed anywhere else does nothing.
#pragma once

#include <QPushButton>

namespace ui {

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);
    ~TButton() override = default;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
