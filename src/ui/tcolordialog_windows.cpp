// TColorDialog on Windows: the system's own colour dialog, ChooseColorW, which takes the initial
// colour and the 16 custom colours from the program and hands them back, so the program keeps them
// for the run and nothing is stored anywhere (Qt's dialog would keep its custom colours in the
// registry). Opened in its short form on the current colour with a hook that changes nothing
// (ColorRequest), owned by the main window, which the system disables while the dialog runs.
#include "ui/colorrequest_windows.h"
#include "ui/tcolordialog.h"

#include <QWidget>
#include <type_traits>

namespace ui {

static_assert(std::is_same_v<TColorDialog::CustomColors, ColorRequest::Colors>);

bool TColorDialog::run(QWidget* window)
{
    ColorRequest request(
        window ? reinterpret_cast<HWND>(window->winId()) : nullptr, m_color.rgb(), m_custom);
    const bool confirmed = ChooseColorW(&request.dialog) != FALSE;
    if (confirmed) {
        m_color = QColor::fromRgb(request.chosen());
        m_custom = request.customColors();
    }
    return confirmed;
}

} // namespace ui
