#include "app/guardedapplication.h"

#include "app/qttranslation.h"

#include <QMessageBox>
#include <exception>

namespace app {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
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
