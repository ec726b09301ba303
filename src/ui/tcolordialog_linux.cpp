#include "ui/tcolordialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QWidget>

namespace ui {

namespace {

void giveQtTheCustomColors(const TColorDialog::CustomColors& colors)
{
    for (int i = 0; i < TColorDialog::customColorCount; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(colors[std::size_t(i)]));
}

} // namespace

TColorDialog::TColorDialog(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    m_custom.fill(unsetCustomColor);
}

bool TColorDialog::Execute()
{
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();

    // Qt's custom colours are shared and changed at once by the user: each opening starts from the
    // ones kept, so what a cancelled opening changed is gone at the next.
    giveQtTheCustomColors(m_custom);
    // On the heap and watched: should its parent window go while the dialog runs, the dialog goes
    // with it and counts as cancelled.
    const QPointer<QColorDialog> dialog
        = new QColorDialog(m_color, m_owner ? m_owner->window() : nullptr);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    const bool confirmed = dialog->exec() == QDialog::Accepted && dialog;
    if (confirmed) {
        const QColor chosen = dialog->selectedColor();
        m_color = QColor(chosen.red(), chosen.green(), chosen.blue());
        for (int i = 0; i < customColorCount; ++i)
            m_custom[std::size_t(i)] = QColorDialog::customColor(i).rgba();
    }
    delete dialog.data();

    if (active && QApplication::activeWindow() != active)
        active->activateWindow();
    if (focus && focus->window() == active && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    return confirmed;
}

} // namespace ui
