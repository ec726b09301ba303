/*
 * Marks the selected menu bar item in keyboard mode by handing the base style an altered option.
 * All other drawing goes to the base style unchanged. TMainMenu sets the shared style on itself.
 */
#include "ui/tmainmenu.h"

#include "ui/sharedstyle.h"

#include <QApplication>
#include <QStyleOptionMenuItem>

namespace ui {

MainMenuStyle::MainMenuStyle()
    : QProxyStyle(QApplication::style()->name())
{
}

void MainMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The bar holds the focus exactly while it is in keyboard mode.
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget
        && widget->hasFocus()) {
        // The option comes in as const, so the sunken flag, by which the base style knows an open
        // item, is added to a copy.
        QStyleOptionMenuItem selected = *item;
        selected.state |= State_Sunken;
        QProxyStyle::drawControl(element, &selected, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

TMainMenu::TMainMenu(QWidget* parent)
    : QMenuBar(parent)
{
    setStyle(sharedStyle<MainMenuStyle>());
}

} // namespace ui
