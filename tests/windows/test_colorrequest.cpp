// The request the Windows build hands ChooseColorW, as built by ui::ColorRequest: exactly the flags
// CC_RGBINIT and CC_ENABLEHOOK, the current colour, the 16 custom colours in their order, the owner
// window, nothing else set; a hook that leaves every message to the default handling; and the
// colours read back from the request as the dialog leaves it.
#include "ui/colorrequest_windows.h"

#include <gtest/gtest.h>

namespace {

ui::ColorRequest::Colors someColors()
{
    ui::ColorRequest::Colors colors;
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = 0xff000000u | static_cast<std::uint32_t>(i * 0x0f1e2d);
    return colors;
}

TEST(ColorRequest, FlagsAreRgbInitAndEnableHookOnly)
{
    const ui::ColorRequest request(nullptr, 0xff000000u, someColors());
    EXPECT_EQ(request.dialog.Flags, 0x11u);
    EXPECT_EQ(request.dialog.Flags, static_cast<DWORD>(CC_RGBINIT | CC_ENABLEHOOK));
    EXPECT_EQ(request.dialog.lStructSize, sizeof(CHOOSECOLORW));
    EXPECT_EQ(request.dialog.lpfnHook, &ui::colorDialogHook);
    EXPECT_EQ(request.dialog.hInstance, nullptr);
    EXPECT_EQ(request.dialog.lpTemplateName, nullptr);
    EXPECT_EQ(request.dialog.lCustData, 0);
}

TEST(ColorRequest, OwnerIsTheWindowGiven)
{
    const HWND owner = reinterpret_cast<HWND>(0x12340);
    const ui::ColorRequest request(owner, 0xff000000u, someColors());
    EXPECT_EQ(request.dialog.hwndOwner, owner);
}

TEST(ColorRequest, CustomColoursInTheirOrderAndPointedAt)
{
    const ui::ColorRequest::Colors colors = someColors();
    const ui::ColorRequest request(nullptr, 0xff000000u, colors);
    ASSERT_EQ(request.dialog.lpCustColors, request.custom.data());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::uint32_t rgb = colors[i];
        EXPECT_EQ(
            request.dialog.lpCustColors[i], RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff))
            << i;
    }
    EXPECT_EQ(request.customColors(), colors);
}

// The dialog writes its result into the request: read back as opaque colours.
TEST(ColorRequest, ResultsReadBack)
{
    ui::ColorRequest request(nullptr, 0xff000000u, someColors());
    request.dialog.rgbResult = RGB(0x12, 0x34, 0x56);
    request.custom[15] = RGB(0xab, 0xcd, 0xef);
    EXPECT_EQ(request.chosen(), 0xff123456u);
    EXPECT_EQ(request.customColors()[15], 0xffabcdefu);
}

// The initial colour, as (Qt's colour, the COLORREF the dialog gets).
struct Initial {
    std::uint32_t rgb;
    COLORREF expected;
};

class ColorRequestInitial : public testing::TestWithParam<Initial> { };

TEST_P(ColorRequestInitial, IsTheCurrentColourWithoutAlpha)
{
    const ui::ColorRequest request(nullptr, GetParam().rgb, someColors());
    EXPECT_EQ(request.dialog.rgbResult, GetParam().expected);
    EXPECT_EQ(request.chosen(), GetParam().rgb | 0xff000000u);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorRequestInitial,
    testing::Values(Initial { 0xff000000u, RGB(0, 0, 0) }, Initial { 0xffff0000u, RGB(255, 0, 0) },
        Initial { 0xff00ff00u, RGB(0, 255, 0) }, Initial { 0xff0000ffu, RGB(0, 0, 255) },
        Initial { 0xff808080u, RGB(128, 128, 128) }, Initial { 0x00123456u, RGB(0x12, 0x34, 0x56) },
        Initial { 0xffffffffu, RGB(255, 255, 255) }));

// Messages the hook is given, each of which it must leave to the dialog: 0, or for WM_INITDIALOG
// TRUE, which lets the system set the focus.
struct Message {
    UINT message;
    UINT_PTR expected;
};

class ColorDialogHook : public testing::TestWithParam<Message> { };

TEST_P(ColorDialogHook, LeavesTheMessageToTheDialog)
{
    EXPECT_EQ(ui::colorDialogHook(nullptr, GetParam().message, IDOK, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Messages, ColorDialogHook,
    testing::Values(Message { WM_INITDIALOG, TRUE }, Message { WM_COMMAND, 0 },
        Message { WM_CLOSE, 0 }, Message { WM_KEYDOWN, 0 }, Message { WM_LBUTTONDOWN, 0 },
        Message { WM_PAINT, 0 }, Message { WM_CTLCOLORDLG, 0 }, Message { WM_DESTROY, 0 },
        Message { WM_NOTIFY, 0 }, Message { WM_USER, 0 }));

} // namespace
