#include "zelk.h"

#include "plot/description.h"
#include "plot/fitwidth.h"
#include "plot/params.h"
#include "plot/renderer.h"
#include "ui/accessibility.h"
#include "ui/authorsite.h"
#include "ui/imagepixels.h"
#include "ui/nomaximise.h"
#include "ui/pngimage.h"
#include "ui/statushints.h"
#include "ui/tcolordialog.h"
#include "ui/windowframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QUrl>
#include <optional>

TForm1* Form1 = nullptr;

namespace {

// The window's place on the screen. uic applies only the size of the stored geometry.
constexpr QPoint storedPlace { 197, 121 };
// The window manager's frame the layout counts in the window's width (4 pixels each side).
constexpr int frameWidth = 8;
// The resize rule: the plot area ends 129 pixels, the group boxes begin 125 pixels, before the
// window's outer right edge.
constexpr int plotAreaInset = 129;
constexpr int groupBoxInset = 125;
// The width both views are shown at when the user switches between them.
constexpr int viewWidth = 490;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , ColorDialog1(new ui::TColorDialog(this))
{
    Form1 = this;
    ui::installAccessibility();
    setupUi(this);
    // The author's address is fixed when the program is built, not in the stored layout.
    const QString site = QString::fromUtf8(ui::authorSite);
    Link_wuk->setText(site);
    Link_wuk->setStatusTip(site);
    // Window flags and the place are no Designer properties: a minimise and a close button, a
    // system menu, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui::placeFrame(this, storedPlace);
    // Designer holds one image per icon; the window's icon has two. They are read as the PNG
    // files they are, without Qt's format detection.
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ui::readPng(QStringLiteral(":/icons/zelks-32.png"))));
    icon.addPixmap(QPixmap::fromImage(ui::readPng(QStringLiteral(":/icons/zelks-16.png"))));
    setWindowIcon(icon);
    new ui::StatusHints(StatusBar1, this); // owned by the window
    // A control handed the keyboard focus while it is hidden (a screen reader can hand it) gives
    // it to the window itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now != this && now->window() == this && isVisible() && !now->isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    new ui::NoMaximise(this); // owned by the window
    ui::keepSizeLimits(this);
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

int TForm1::outerWidth() const
{
    return width() + frameWidth;
}

void TForm1::setOuterWidth(int w)
{
    resize(w - frameWidth, height());
}

bool TForm1::event(QEvent* event)
{
    // Qt would write a control's status tip into the status bar on its own; the hint mechanism
    // alone decides what the status bar shows.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    emit Resize(this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Input the window had already been sent when it closed is still delivered afterwards: a click
    // on a swatch then ran the colour dialog over the hidden window, its showing called off Qt's
    // pending quit, and once it closed the program sat on with no window. After quit() a dialog's
    // run ends at once.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TForm1::EkranPaint(QObject*)
{
    plot::PlotParams params;
    params.NumP1 = NumP1->Value();
    params.Amplitud1 = Amplitud1->Value();
    params.NumP2 = NumP2->Value();
    params.Amplitud2 = Amplitud2->Value();
    params.Phase1 = Phase1->ItemIndex();
    params.period1 = period1->Value();
    params.Detail1 = Detail1->Value();
    params.unit = Amplitud1->MaxValue();
    params.Color1 = Color1->rgb();
    params.Color2 = Color2->rgb();
    params.Color3 = Color3->rgb();
    params.Color4 = Color4->rgb();
    params.Color5 = Color5->rgb();

    Ekran->draw([this, &params](QImage& surface) {
        plot::RasterCanvas canvas(ui::pixelsOf(surface), Ekran->pixelRatio());
        plot::render(params, Ekran->width(), Ekran->height(), canvas);
    });
    // What a screen reader says of the picture; Qt announces each new description.
    const QString description = QString::fromStdString(plot::describe(params));
    if (Ekran->accessibleDescription() != description)
        Ekran->setAccessibleDescription(description);
}

// Reaches the controls through Form1 rather than this, as the window's design writes this one
// handler; there is only one window, so Form1 is this.
void TForm1::FormResize(QObject*)
{
    const int w = Form1->outerWidth();
    Form1->Ekran->resize(w - plotAreaInset, Form1->Ekran->height());
    Form1->GrBox1->move(w - groupBoxInset, Form1->GrBox1->y());
    Form1->GrBox2->move(w - groupBoxInset, Form1->GrBox2->y());
    Form1->GrBox3->move(w - groupBoxInset, Form1->GrBox3->y());
}

void TForm1::N3Click(QObject*)
{
    close();
}

// The change handlers of the inputs. period1Change (period1, Amplitud1, Amplitud2) and
// NumP1Change (NumP1, NumP2) first apply the fit-to-width rule to their own box, whichever of
// their boxes changed: when 6 × period1 × NumP1 is wider than the plot area less 36, the box is
// set to that width div (6 × the other box's value), which the setting brings into the box's
// range. The setting changes the box's text, so its change event runs the same handler once more,
// nested, which finds the rule met and draws; the outer run then draws again. A corrected change
// is thus drawn twice, both times with the corrected value, any other change once, and a step at
// a box's bound, which changes no text, not at all. Detail1Change and Phase1Change apply no rule
// and only draw.

void TForm1::period1Change(QObject* Sender)
{
    if (const std::optional<std::int32_t> fitting
        = plot::fitToWidth(period1->Value(), NumP1->Value(), Ekran->width() - plot::fitMargin,
            period1->MinValue(), period1->MaxValue()))
        period1->setValue(*fitting);
    EkranPaint(Sender);
}

void TForm1::Detail1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::NumP1Change(QObject* Sender)
{
    if (const std::optional<std::int32_t> fitting
        = plot::fitToWidth(NumP1->Value(), period1->Value(), Ekran->width() - plot::fitMargin,
            NumP1->MinValue(), NumP1->MaxValue()))
        NumP1->setValue(*fitting);
    EkranPaint(Sender);
}

void TForm1::Phase1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::chooseColor(ui::TStaticText* swatch, QObject* Sender)
{
    // The dialog opens on its own colour, not on the swatch's.
    if (ColorDialog1->Execute())
        swatch->setColor(ColorDialog1->Color());
    EkranPaint(Sender);
}

void TForm1::Color1Click(QObject* Sender)
{
    chooseColor(Color1, Sender);
}

void TForm1::Color2Click(QObject* Sender)
{
    chooseColor(Color2, Sender);
}

void TForm1::Color3Click(QObject* Sender)
{
    chooseColor(Color3, Sender);
}

void TForm1::Color4Click(QObject* Sender)
{
    chooseColor(Color4, Sender);
}

void TForm1::Color5Click(QObject* Sender)
{
    chooseColor(Color5, Sender);
}

void TForm1::N2Click(QObject*)
{
    // Which view is shown is Ekran's visibility; isVisible() would be false for every control of a
    // window not shown yet. Every control of the view shown is hidden, and a hidden control gives
    // the keyboard focus to the window itself; Qt would move it on to the next control that can
    // take it, and the menu bar in keyboard mode would hand it back to the hidden one. The input
    // that had it sees its loss of focus.
    if (Form1->isVisible())
        Form1->setFocus(Qt::OtherFocusReason);
    const bool plotShown = !Form1->Ekran->isHidden();
    Form1->Button1->setVisible(plotShown);
    Form1->Link_wuk->setVisible(plotShown);
    Form1->Memo1->setVisible(plotShown);
    Form1->Ekran->setVisible(!plotShown);
    Form1->GrBox1->setVisible(!Form1->Ekran->isHidden());
    Form1->GrBox3->setVisible(!Form1->Ekran->isHidden());
    Form1->GrBox2->setVisible(!Form1->Ekran->isHidden());
    Form1->setOuterWidth(viewWidth);
}

void TForm1::Button1Click(QObject* Sender)
{
    N2Click(Sender);
}

void TForm1::Link_wukClick(QObject*)
{
    // The address is the build's constant, not whatever the label shows; what the desktop makes of
    // the request is its own affair.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(ui::authorSite)));
}
