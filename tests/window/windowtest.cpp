#include "windowtest.h"

#include "plot/renderer.h"
#include "ui/colorswatch.h"
#include "ui/imagepixels.h"
#include "ui/phasecombobox.h"
#include "ui/tspinedit.h"

#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace windowtest {

std::unique_ptr<TForm1> startWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window did not become active");
    return form;
}

plot::PlotParams readControls(const QObject* form)
{
    const auto spin = [form](const char* name) { return control<TSpinEdit>(form, name); };
    const auto swatch
        = [form](const char* name) { return control<ColorSwatch>(form, name)->rgb(); };
    plot::PlotParams p;
    p.NumP1 = spin("NumP1")->Value();
    p.Amplitud1 = spin("Amplitud1")->Value();
    p.NumP2 = spin("NumP2")->Value();
    p.Amplitud2 = spin("Amplitud2")->Value();
    p.Phase1 = control<PhaseComboBox>(form, "Phase1")->ItemIndex();
    p.period1 = spin("period1")->Value();
    p.Detail1 = spin("Detail1")->Value();
    p.unit = spin("Amplitud1")->MaxValue();
    p.Color1 = swatch("Color1");
    p.Color2 = swatch("Color2");
    p.Color3 = swatch("Color3");
    p.Color4 = swatch("Color4");
    p.Color5 = swatch("Color5");
    return p;
}

QImage referencePicture(const plot::PlotParams& params, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    plot::RasterCanvas canvas(ui::pixelsOf(image));
    plot::render(params, size.width(), size.height(), canvas);
    return image;
}

QImage onScreen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QPixmap grabbed = window->screen()->grabWindow(
        window->winId(), area.x(), area.y(), area.width(), area.height());
    QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1); // compared pixel for pixel
    return image;
}

} // namespace windowtest
