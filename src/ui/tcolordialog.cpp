/*
 * Wraps the platform's run so that the window active before it and that window's focus are put
 * back afterwards, whatever the user answered.
 */
#include "ui/tcolordialog.h"

#include <QApplication>
#include <QWidget>

namespace ui {

TColorDialog::TColorDialog(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{
    m_custom.fill(unsetCustomColor);
}

bool TColorDialog::Execute()
{
    // Guarded pointers, since either widget may be destroyed while the dialog runs.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool confirmed = run(m_owner ? m_owner->window() : nullptr);
    if (active && QApplication::activeWindow() != active)
        active->activateWindow();
    if (focus && focus->window() == active && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::ActiveWindowFocusReason);
    return confirmed;
}

} // namespace ui
