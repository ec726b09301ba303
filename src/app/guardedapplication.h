// GuardedApplication: the application object of the program. An exception that escapes a handler
// ends that handler only: it is shown in the standard error box, captioned with the application's
// title, and the event loop goes on with the next event. Qt's own texts are Russian from the start.
#pragma once

#include <QApplication>

namespace app {

class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override = default;

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box: an error icon, the message, one OK button; modal.
    static void showError(const QString& message);
};

} // namespace app
