/*
 * Registers the object as the http and https handler for its whole lifetime; unregistering on
 * destruction keeps QDesktopServices from holding a destroyed receiver.
 */
#include "app/opener.h"

#include <QDesktopServices>
#include <QWidget>

namespace app {

namespace {
constexpr const char* webSchemes[] = { "http", "https" };
}

Opener::Opener(QWidget* mainWindow)
    : m_mainWindow(mainWindow)
{
    for (const char* scheme : webSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

Opener::~Opener()
{
    for (const char* scheme : webSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace app
