// Opener: while it lives, the program's handler of the web addresses (http, https) that
// QDesktopServices::openUrl is asked to open, each platform opening them its own way. Nothing the
// opener does is shown.
//
// Linux (opener_linux.cpp): as Qt's own desktop services do on a Unix desktop (xdg-open, else the
// browser the environment names, else a browser found on the PATH), but with the environment the
// program was started with: the settings the program makes for Qt itself (app/sessionenvironment.h)
// are not the browser's.
//
// Windows (opener_windows.cpp): the Windows shell, as the user-interface thread's own call:
// ShellExecuteW with the main window's handle (the parent of any message the shell shows), the
// operation "open", the address, no parameters, no working folder and SW_SHOW. Qt's own opener
// would make that call from a thread of its own, with no window. What the shell answers is its own
// business.
//
// Web (opener_web.cpp): a new tab of the browser that cannot reach back into the page (noopener).
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace app {

class Opener : public QObject {
    Q_OBJECT

public:
    // mainWindow: the window that owns what the system shows.
    explicit Opener(QWidget* mainWindow);
    ~Opener() override;

    // On Linux, the command that opens the address with the environment given: the program's full
    // path first; empty when nothing on that environment's PATH can open it.
    static QStringList command(const QUrl& address, const QProcessEnvironment& environment);

public slots:
    // True once the address is handed on.
    bool open(const QUrl& address);

private:
    QPointer<QWidget> m_mainWindow;
};

} // namespace app
