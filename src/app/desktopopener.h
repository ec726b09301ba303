// DesktopOpener: hands a web address to the desktop, as Qt's own desktop services do on a Unix
// desktop (xdg-open, else the browser the environment names, else a browser found on the PATH),
// but with the environment the program was started with: the settings the program makes for Qt
// itself (see app/sessionenvironment.h) are not the browser's. Nothing the opener does is shown.
#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QUrl>

namespace app {

class DesktopOpener : public QObject {
    Q_OBJECT

public:
    explicit DesktopOpener(QProcessEnvironment environment, QObject* parent = nullptr);
    ~DesktopOpener() override;

    // The command that opens the address with the environment given: the program's full path
    // first; empty when nothing on that environment's PATH can open it.
    static QStringList command(const QUrl& address, const QProcessEnvironment& environment);

    // Takes the web addresses (http, https) that QDesktopServices::openUrl is asked to open.
    void handleWebAddresses();

public slots:
    // Starts the opener, detached; true once it runs.
    bool open(const QUrl& address);

private:
    const QProcessEnvironment m_environment;
    bool m_handling = false;
};

} // namespace app
