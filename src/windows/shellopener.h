// ShellOpener: the web addresses the program opens (QDesktopServices::openUrl, http and https)
// handed to the Windows shell as the user-interface thread's own call: ShellExecuteW with the main
// window's handle (the parent of any message the shell shows), the operation "open", the address,
// no parameters, no working folder and SW_SHOW. Qt's own opener would make that call from a thread
// of its own, with no window. What the shell answers is its own business: nothing is shown.
#pragma once

#include <QObject>
#include <QPointer>

class QUrl;
class QWidget;

namespace windows {

class ShellOpener : public QObject {
    Q_OBJECT

public:
    // Takes the web addresses for as long as it lives.
    explicit ShellOpener(QWidget* mainWindow);
    ~ShellOpener() override;

public slots:
    void open(const QUrl& address);

private:
    QPointer<QWidget> m_mainWindow;
};

} // namespace windows
