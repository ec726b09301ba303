// NoMaximise: keeps a window without a maximise button from being maximised once it is on the
// screen, wherever the window's flags do not reach the decoration: openbox, by design, lets no
// Motif hint take its maximise button or window-menu command away; Qt's own Wayland decoration
// draws its maximise button whatever the flags, and the compositor's shortcuts do not ask them
// either. A window whose flags lack the maximise button hint and that is maximised after it was
// first exposed goes back to its normal state at once. A window already maximised when it is first
// exposed (the desktop's start in the maximised state) stays so.
#pragma once

#include <QObject>

class QWidget;

namespace ui {

class NoMaximise : public QObject {
    Q_OBJECT

public:
    // Watches window, which must not be shown yet.
    explicit NoMaximise(QWidget* window);
    ~NoMaximise() override = default;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const m_window;
    // Whether the window has been exposed: a maximise from then on is taken back.
    bool m_exposed = false;
};

} // namespace ui
