#include "ui/tmainmenu.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOptionMenuItem>

namespace ui {

MainMenuStyle::MainMenuStyle()
    : QProxyStyle(QApplication::style()->name())
{
}

MainMenuStyle* MainMenuStyle::instance()
{
    static QPointer<MainMenuStyle> style;
    if (!style) {
        style = new MainMenuStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

void MainMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The bar holds the focus exactly while it is in keyboard mode.
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget
        && widget->hasFocus()) {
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
    setStyle(ui::MainMenuStyle::instance());
}

} // namespace ui
