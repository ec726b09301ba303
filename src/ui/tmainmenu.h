// TMainMenu: the window's menu bar MainMenu1. In keyboard mode (after Alt, or Alt and an arrow)
// the item that Return would run is drawn selected, in the highlight the application style gives
// an open menu; Qt's Fusion look marks an item only while its drop-down is open, so a keyboard
// user saw no mark on the bar at all. Hovering with the mouse keeps the style's own look.
#pragma once

#include <QMenuBar>
#include <QProxyStyle>

namespace ui {

class MainMenuStyle : public QProxyStyle {
    Q_OBJECT

public:
    MainMenuStyle();
    ~MainMenuStyle() override = default;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
};

class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* parent = nullptr);
    ~TMainMenu() override = default;
};

} // namespace ui
