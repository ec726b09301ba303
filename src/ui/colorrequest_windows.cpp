/*
 * Carries colours through one run of the system's dialog: the constructor converts them into the
 * structure, and after the dialog has run, chosen() and customColors() convert back what it left
 * there.
 */
#include "ui/colorrequest_windows.h"

namespace {

// COLORREF keeps red in the lowest byte, so 0xff112233 becomes 0x00332211.
COLORREF colorRef(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

std::uint32_t rgbOf(COLORREF ref)
{
    return 0xff000000u | std::uint32_t { GetRValue(ref) } << 16
        | std::uint32_t { GetGValue(ref) } << 8 | GetBValue(ref);
}

} // namespace

namespace ui {

UINT_PTR CALLBACK colorDialogHook(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : 0;
}

// The structure is zeroed first, so fields not set below reach the system as null or 0.
ColorRequest::ColorRequest(HWND owner, std::uint32_t rgb, const Colors& colors)
    : dialog {}
{
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = colorRef(colors[i]);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.rgbResult = colorRef(rgb);
    dialog.lpCustColors = custom.data();
    dialog.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    dialog.lpfnHook = colorDialogHook;
}

std::uint32_t ColorRequest::chosen() const
{
    return rgbOf(dialog.rgbResult);
}

ColorRequest::Colors ColorRequest::customColors() const
{
    Colors colors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = rgbOf(custom[i]);
    return colors;
}

} // namespace ui
