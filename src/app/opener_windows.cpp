/*
 * Hands the address to the Windows shell and reports success whatever the shell answers.
 */
#include "app/opener.h"

#include <QWidget>
#include <windows.h> // with shellapi.h: ShellExecuteW

namespace app {

bool Opener::open(const QUrl& address)
{
    // The QPointer turns null once the window is destroyed, and the shell then gets no owner.
    const HWND owner = m_mainWindow ? reinterpret_cast<HWND>(m_mainWindow->winId()) : nullptr;
    const std::wstring text = address.toString(QUrl::FullyEncoded).toStdWString();
    ShellExecuteW(owner, L"open", text.c_str(), nullptr, nullptr, SW_SHOW);
    return true;
}

} // namespace app
