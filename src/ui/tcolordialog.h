// TColorDialog: the window's one colour dialog, ColorDialog1. It runs Qt's own colour dialog (the
// widget one: basic colours, the screen picker, the hex field, custom colours) and keeps, for the
// run, what that dialog would otherwise share and store on its own: the current colour, black at
// start and afterwards the colour last confirmed, and the 16 custom colours, unset at start.
//
// Qt's custom colours are one set for the whole process, changed the moment the user adds one and
// kept in the user's QtProject.conf. Here they are the dialog's: every opening starts from the
// colours kept by the last confirmed opening, and a cancelled opening's changes are undone; Qt's
// settings files, where its dialog would keep them, are pointed for the whole process at a place
// where no file can exist (tcolordialog_linux.cpp).
//
// On Windows, where Qt's settings are the registry and cannot be pointed elsewhere, the system's
// own colour dialog takes the place of Qt's (tcolordialog_windows.cpp): it keeps nothing.
//
// What the two share, the state and the active window and focus given back, is tcolordialog.cpp;
// each platform's file runs its dialog.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <array>

class QWidget;

namespace ui {

class TColorDialog : public QObject {
    Q_OBJECT

public:
    static constexpr int customColorCount = 16;
    // How Qt shows a custom colour slot that was never set.
    static constexpr QRgb unsetCustomColor = 0xffffffff;
    using CustomColors = std::array<QRgb, customColorCount>;

    // The dialog opens over owner's window, modal to the whole program.
    explicit TColorDialog(QWidget* owner);
    ~TColorDialog() override = default;

    // Runs the dialog on Color() and the kept custom colours. True when the user confirmed with OK:
    // the chosen colour, as an RGB value, becomes Color() and the custom colours as they stand are
    // kept. Cancel, Escape, closing the dialog or a dialog that cannot run give false and change
    // nothing. On return the window that was active and its focus are back.
    bool Execute();

    QColor Color() const { return m_color; }

private:
    // The platform's dialog over window: true on OK, with m_color and m_custom then updated.
    bool run(QWidget* window);

    QPointer<QWidget> m_owner;
    QColor m_color { Qt::black };
    CustomColors m_custom;
};

} // namespace ui
