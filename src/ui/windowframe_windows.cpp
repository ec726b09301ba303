// On Windows Qt puts a top-level window's visible frame at the place asked for, the frame's
// invisible borders (those of Windows 10 and 11 left, right and below; Wine's whole border) lying
// outside it, and makes the window there. The outer frame is moved to the place when the window is
// about to be shown, and every move of the window until it is first visible (Qt moves it back once
// more) is turned into a move to the place, as WM_WINDOWPOSCHANGING comes.
//
// Every new size of a window passes WM_WINDOWPOSCHANGING too, whose default handling brings it
// into the limits that Qt answers WM_GETMINMAXINFO with. Windows' own sizing loop never proposes
// a size outside them; Wine in managed mode hands on whatever size the window manager gave its X
// window, and once it is refused Wine still believes the X window is of the refused size. Such a
// size is brought into the limits here, the edge that was not dragged kept, and a frame change at
// the window's own place and size, once the message is through, makes Wine size the X window again.
#include "ui/windowframe.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <windows.h>

namespace {

// Watches the window procedure's messages of one top-level widget's window, for as long as the
// widget lives.
class WindowMessages : public QObject, public QAbstractNativeEventFilter {
public:
    explicit WindowMessages(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~WindowMessages() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* const msg = static_cast<const MSG*>(message);
        if (msg->message != WM_WINDOWPOSCHANGING)
            return false;
        // Not while the platform window is being made, when asking for its id would make it.
        const QWindow* const handle = m_window->windowHandle();
        if (handle && handle->handle() && msg->hwnd == reinterpret_cast<HWND>(handle->winId()))
            positionChanging(msg->hwnd, *reinterpret_cast<WINDOWPOS*>(msg->lParam));
        return false;
    }

protected:
    // A new place or size of the window is on its way: position may still be changed.
    virtual void positionChanging(HWND window, WINDOWPOS& position) = 0;

private:
    QWidget* const m_window;
};

class FramePlacer final : public WindowMessages {
public:
    FramePlacer(QWidget* window, QPoint place)
        : WindowMessages(window)
        , m_window(window)
        , m_place(place)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes once the platform window exists, made at Qt's place, before it is
        // shown.
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            SetWindowPos(reinterpret_cast<HWND>(m_window->windowHandle()->winId()), nullptr,
                m_place.x(), m_place.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void positionChanging(HWND window, WINDOWPOS& position) override
    {
        if (IsWindowVisible(window)) {
            deleteLater(); // on the screen: from now on the place is the user's
        } else if (!(position.flags & SWP_NOMOVE)) {
            position.x = m_place.x();
            position.y = m_place.y();
        }
    }

    QWidget* const m_window;
    const QPoint m_place;
};

class SizeTakeBack final : public WindowMessages {
public:
    using WindowMessages::WindowMessages;

private:
    void positionChanging(HWND window, WINDOWPOS& position) override
    {
        if ((position.flags & SWP_NOSIZE) || IsIconic(window) || IsZoomed(window))
            return;
        MINMAXINFO limits {};
        limits.ptMaxTrackSize = { INT_MAX, INT_MAX };
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        const LONG width
            = std::clamp<LONG>(position.cx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
        const LONG height
            = std::clamp<LONG>(position.cy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
        if (width == position.cx && height == position.cy)
            return;
        // A frame dragged by its left or top edge keeps its right or bottom edge where it was, as
        // Windows' sizing loop keeps it; the default handling would keep the dragged edge instead.
        RECT outer {};
        if (!(position.flags & SWP_NOMOVE) && GetWindowRect(window, &outer)) {
            if (position.x != outer.left && position.x + position.cx == outer.right)
                position.x = outer.right - width;
            if (position.y != outer.top && position.y + position.cy == outer.bottom)
                position.y = outer.bottom - height;
        }
        position.cx = width;
        position.cy = height;
        if (m_pending)
            return;
        // The frame follows once the message is through.
        m_pending = true;
        QTimer::singleShot(0, this, [this, window] {
            m_pending = false;
            RECT now {};
            if (GetWindowRect(window, &now))
                SetWindowPos(window, nullptr, now.left, now.top, now.right - now.left,
                    now.bottom - now.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        });
    }

    bool m_pending = false;
};

} // namespace

namespace ui {

void placeFrame(QWidget* window, QPoint place)
{
    window->move(place);
    new FramePlacer(window, place); // owned by the window until it is shown
}

void keepSizeLimits(QWidget* window)
{
    new SizeTakeBack(window); // owned by the window
}

} // namespace ui
