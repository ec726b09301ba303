// TColorDialog on Windows: the system's own colour dialog, ChooseColorW, which takes the initial
// colour and the 16 custom colours from the program and hands them back, so the program keeps them
// for the run and nothing is stored anywhere (Qt's dialog would keep its custom colours in the
// registry). Opened in its short form on the current colour, owned by the main window, which the
// system disables while the dialog runs.
#include "ui/tcolordialog.h"

#include <QWidget>
#include <windows.h> // with commdlg.h: ChooseColorW

namespace {

COLORREF colorRef(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QRgb rgbOf(COLORREF ref)
{
    return qRgb(GetRValue(ref), GetGValue(ref), GetBValue(ref));
}

} // namespace

namespace ui {

bool TColorDialog::run(QWidget* window)
{
    std::array<COLORREF, customColorCount> custom;
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = colorRef(m_custom[i]);
    CHOOSECOLORW request {};
    request.lStructSize = sizeof request;
    request.hwndOwner = window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
    request.rgbResult = colorRef(m_color.rgb());
    request.lpCustColors = custom.data();
    request.Flags = CC_RGBINIT;
    const bool confirmed = ChooseColorW(&request) != FALSE;
    if (confirmed) {
        m_color = QColor::fromRgb(rgbOf(request.rgbResult));
        for (std::size_t i = 0; i < custom.size(); ++i)
            m_custom[i] = rgbOf(custom[i]);
    }
    return confirmed;
}

} // namespace ui
