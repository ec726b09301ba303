/*
 * Hands http and https addresses opened through QDesktopServices to the Windows shell while the
 * object lives.
 */
#include "windows/shellopener.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <windows.h> // with shellapi.h: ShellExecuteW

namespace windows {

namespace {
constexpr const char* webSchemes[] = { "http", "https" };
}

ShellOpener::ShellOpener(QWidget* mainWindow)
    : m_mainWindow(mainWindow)
{
    // Qt looks the slot up by its name at run time, so renaming open() alone would still compile.
    for (const char* scheme : webSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

ShellOpener::~ShellOpener()
{
    for (const char* scheme : webSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void ShellOpener::open(const QUrl& address)
{
    const HWND owner = m_mainWindow ? reinterpret_cast<HWND>(m_mainWindow->winId()) : nullptr;
    // The fully encoded form is plain ASCII, a space becoming %20.
    const std::wstring text = address.toString(QUrl::FullyEncoded).toStdWString();
    ShellExecuteW(owner, L"open", text.c_str(), nullptr, nullptr, SW_SHOW);
}

} // namespace windows
