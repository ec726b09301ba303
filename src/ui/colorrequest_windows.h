// ColorRequest: what TColorDialog on Windows hands the system's colour dialog, ChooseColorW, built
// in one place: the short form opened on the dialog's current colour (CC_RGBINIT) with a hook
// (CC_ENABLEHOOK) that leaves every message to the dialog's default handling, no other flag; the
// 16 custom colours; the owner window. Colours come and go as Qt's 0xAARRGGBB values; the alpha
// is dropped on the way in and opaque on the way out. No Qt here.
#pragma once

#include <array>
#include <cstdint>
#include <windows.h> // with commdlg.h: CHOOSECOLORW

namespace ui {

struct ColorRequest {
    static constexpr std::size_t customColorCount = 16;
    using Colors = std::array<std::uint32_t, customColorCount>;

    // The request over owner, opened on rgb, offering custom.
    ColorRequest(HWND owner, std::uint32_t rgb, const Colors& custom);
    // The request points at its own custom colours: it stays where it was made.
    ColorRequest(const ColorRequest&) = delete;
    ColorRequest& operator=(const ColorRequest&) = delete;

    // After the dialog: the colour chosen and the custom colours as they stand, opaque.
    std::uint32_t chosen() const;
    Colors customColors() const;

    std::array<COLORREF, customColorCount> custom;
    CHOOSECOLORW dialog;
};

// The hook the request carries: every message left to the dialog's default handling. For
// WM_INITDIALOG that is TRUE, the system setting the keyboard focus; for every other message 0.
UINT_PTR CALLBACK colorDialogHook(HWND dialog, UINT message, WPARAM, LPARAM);

} // namespace ui
