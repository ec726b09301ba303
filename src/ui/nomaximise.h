// NoMaximise: keeps a window without a maximise button from being maximised where the window's
// flags do not reach the decoration. An X11 window manager reads the flags and offers no maximise
// button and no maximise command; Qt's own Wayland decoration draws its maximise button whatever
// the flags, and the compositor's shortcuts do not ask them either. There a window whose flags
// lack the maximise button hint goes back to its normal state as soon as it is maximised.
#pragma once

#include <QObject>

class QWidget;

namespace ui {

class NoMaximise : public QObject {
    Q_OBJECT

public:
    // Watches window; on a platform whose decorations follow the flags (X11, offscreen) it does
    // nothing unless always is set.
    explicit NoMaximise(QWidget* window, bool always = decorationIgnoresFlags());
    ~NoMaximise() override = default;

    // Wayland: Qt draws the decoration itself, or the compositor does without the flags.
    static bool decorationIgnoresFlags();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const m_window;
};

} // namespace ui
