// The main window of Зелки: TForm1, its one instance Form1, and its handlers.
//
// The window is built from its stored layout, zelk.ui: every control with its place, size, texts,
// hints, fonts, colours, ranges and start-up values, and the binding of every control's event to a
// handler below. No code creates a control or binds an event. The controls are the only store of
// the parameter set: the spin boxes hold the numbers, the phase box the start phase, the swatches
// the colours. EkranPaint reads them all at the moment it draws and hands the record to the plot
// library, which draws the picture through the raster canvas into the image the plot area Ekran
// hands it; the window itself computes no pixel. The plot area asks for EkranPaint whenever it
// needs painting, and the change and click handlers call it directly, so a new value is on the
// screen before its handler returns. The hint of the control under the pointer reaches the status
// bar through ui::StatusHints; Qt's own status tips are kept out of it. The colour dialog
// ColorDialog1 keeps its own current colour and custom colours for the run; the visibility of Ekran
// alone records whether the plot view or the about view is shown.
#pragma once

#include "ui_zelk.h"

#include <QMainWindow>

namespace ui {
class TColorDialog;
}

class TForm1 : public QMainWindow, private Ui::TForm1 {
    Q_OBJECT

public:
    // Sets Form1 to the new window before the stored layout is read.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's outer width as the layout counts it: Qt's width excludes the window manager's
    // frame, which differs per desktop, so the 8-pixel frame the layout was made for is added.
    int outerWidth() const;
    // Gives the window the outer width w, frame included, within its size limits.
    void setOuterWidth(int w);

public slots:
    void Color1Click(QObject* Sender);
    void EkranPaint(QObject* Sender);
    void Color2Click(QObject* Sender);
    void Color3Click(QObject* Sender);
    void period1Change(QObject* Sender);
    void Detail1Change(QObject* Sender);
    void NumP1Change(QObject* Sender);
    void Color4Click(QObject* Sender);
    void Color5Click(QObject* Sender);
    void FormResize(QObject* Sender);
    void Phase1Change(QObject* Sender);
    // Bound to menu commands, whose signals carry no sender, hence the default.
    void N3Click(QObject* Sender = nullptr);
    void N2Click(QObject* Sender = nullptr);
    void Button1Click(QObject* Sender);
    void Link_wukClick(QObject* Sender);

signals:
    // After each change of the window's size.
    void Resize(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A close that is through ends the program: asked for now, not left to Qt's quit after the
    // last window, which any window shown before it comes (a dialog, a menu) would call off.
    void closeEvent(QCloseEvent* event) override;

private:
    // The click on a colour swatch: the dialog, on OK the swatch's new colour, then the plot.
    void chooseColor(ui::TStaticText* swatch, QObject* Sender);

    ui::TColorDialog* const ColorDialog1;
};

extern TForm1* Form1;
