#include "app/guardedapplication.h"

#include "app/qttranslation.h"

#include <QMessageBox>
#include <QSettings>
#include <exception>

namespace app {

namespace {

// No file can exist below a device file, so a settings file there can be neither read nor
// created: the attempts fail quietly and leave the user's files alone. Windows keeps Qt's settings
// in the registry, which cannot be pointed elsewhere; there the colour dialog is the system's and
// Qt's settings are not used.
void keepQtSettingsAway()
{
#ifndef Q_OS_WIN
    const QString nowhere = QStringLiteral("/dev/null");
    for (const auto scope : { QSettings::UserScope, QSettings::SystemScope }) {
        QSettings::setPath(QSettings::NativeFormat, scope, nowhere);
        QSettings::setPath(QSettings::IniFormat, scope, nowhere);
    }
#endif
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    keepQtSettingsAway();
    loadQtTranslation();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void GuardedApplication::showError(const QString& message)
{
    // The title is the application's name, which Qt takes from the executable's file name.
    QMessageBox::critical(activeWindow(), applicationName(), message);
}

} // namespace app
