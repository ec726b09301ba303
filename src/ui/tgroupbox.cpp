/*
 * Draws group boxes with an etched frame interrupted by the caption, through a proxy style that
 * each TGroupBox sets on itself. The geometry is worked out in subControlRect, and
 * drawComplexControl asks it for the frame and the caption, so a change there moves the painting
 * too. Controls other than group boxes go to the base style.
 */
#include "ui/tgroupbox.h"

#include "ui/sharedstyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace ui {

namespace {

constexpr int captionLeft = 8;

} // namespace

// The base style is made anew by name: given the application's style object itself, the proxy
// would take ownership of it.
GroupBoxStyle::GroupBoxStyle()
    : QProxyStyle(QApplication::style()->name())
{
}

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const int line = box->fontMetrics.height();
    // With a line height of 16 the frame starts 16 / 2 - 1 = 7 pixels down, level with the middle
    // of the caption.
    const QRect frame = box->rect.adjusted(0, line / 2 - 1, 0, 0);
    switch (subControl) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxLabel:
        if (box->text.isEmpty())
            return {};
        return { box->rect.left() + captionLeft, box->rect.top(),
            box->fontMetrics.horizontalAdvance(box->text), line };
    case SC_GroupBoxContents:
        return frame.adjusted(2, 2, -2, -2);
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // Etched: a shadow line with a light line inside it.
    qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette,
        true, 1, 0);
    if (box->text.isEmpty())
        return;
    // The caption interrupts the frame line: the face colour a pixel either side, then the text.
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    // Has to come after the frame, as it erases the piece of the top line behind the caption.
    painter->fillRect(label.adjusted(-1, 0, 1, 0), box->palette.window());
    drawItemText(painter, label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
        box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
}

TGroupBox::TGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    // A widget does not take ownership of the style set on it, so the boxes can share one.
    setStyle(sharedStyle<GroupBoxStyle>());
}

} // namespace ui
