#include "zelk.h"

#include "plot/params.h"
#include "plot/renderer.h"
#include "ui/imagepixels.h"
#include "ui/statushints.h"

#include <QEvent>
#include <QIcon>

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

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    Form1 = this;
    setupUi(this);
    // Window flags and the place are no Designer properties: a minimise and a close button, a
    // system menu, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(storedPlace);
    // Designer holds one image per icon; the window's icon has two.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/zelks-32.png"), { 32, 32 });
    icon.addFile(QStringLiteral(":/icons/zelks-16.png"), { 16, 16 });
    setWindowIcon(icon);
    new ui::StatusHints(StatusBar1, this); // owned by the window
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

    QImage& image = Ekran->surface();
    plot::RasterCanvas canvas(ui::pixelsOf(image));
    plot::render(params, image.width(), image.height(), canvas);
    Ekran->present();
}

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

// The handlers below redraw the plot; the rules they apply before that come with the editing of
// the parameters, the colour dialog and the about view.

void TForm1::period1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Detail1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::NumP1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Phase1Change(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Color1Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Color2Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Color3Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Color4Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Color5Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::N2Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Button1Click(QObject* Sender)
{
    EkranPaint(Sender);
}

void TForm1::Link_wukClick(QObject* Sender)
{
    EkranPaint(Sender);
}
