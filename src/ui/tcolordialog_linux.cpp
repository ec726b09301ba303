#include "ui/tcolordialog.h"

#include <QColorDialog>
#include <QSettings>

namespace ui {

namespace {

void giveQtTheCustomColors(const TColorDialog::CustomColors& colors)
{
    for (int i = 0; i < TColorDialog::customColorCount; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(colors[std::size_t(i)]));
}

// Qt's dialog would read its custom colours from the user's QtProject.conf and write them back at
// the end. No file can exist below a device file, so a settings file there can be neither read nor
// created: the attempts fail quietly and leave the user's files alone.
void keepQtSettingsAway()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (const auto scope : { QSettings::UserScope, QSettings::SystemScope }) {
        QSettings::setPath(QSettings::NativeFormat, scope, nowhere);
        QSettings::setPath(QSettings::IniFormat, scope, nowhere);
    }
}

} // namespace

bool TColorDialog::run(QWidget* window)
{
    keepQtSettingsAway();
    // Qt's custom colours are shared and changed at once by the user: each opening starts from the
    // ones kept, so what a cancelled opening changed is gone at the next.
    giveQtTheCustomColors(m_custom);
    // On the heap and watched: should its parent window go while the dialog runs, the dialog goes
    // with it and counts as cancelled.
    const QPointer<QColorDialog> dialog = new QColorDialog(m_color, window);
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
    return confirmed;
}

} // namespace ui
