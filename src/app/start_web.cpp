#include "app/fontsubstitutions.h"
#include "app/start.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/val.h>
#include <string>

namespace app {

namespace {

// Calls the page's hook name (a function the page hands the program) with the arguments, where the
// page has one.
template <typename... Args> void tellPage(const char* name, Args... args)
{
    emscripten::val hook = emscripten::val::module_property(name);
    if (hook.typeOf().as<std::string>() == "function")
        hook(args...);
}

// The main window on the page's screen. Qt's web platform shows every top-level window but
// dialogs full-screen: the main window is given its normal state back when it is shown, at its
// stored place, or at the screen's top-left where the screen has no room for its frame there. The
// page is told where the frame stands at every move and resize (Module.zelksWindowFrame) and keeps
// its screen as large as the frame's right and bottom edges need, so that it can be panned to all
// of the window.
class PagePlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QMainWindow*>(watched);
        if (!window || !window->isWindow())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Polish && !m_placed) {
            // Before it is shown: where the window's frame was put.
            m_place = window->pos();
        } else if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
            window->move(m_place);
            const QRect screen = window->screen()->availableGeometry();
            const QRect frame = window->frameGeometry();
            if (frame.right() > screen.right() || frame.bottom() > screen.bottom())
                window->move(screen.topLeft());
            tellFrame(window);
        } else if (m_placed && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            tellFrame(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void tellFrame(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        tellPage("zelksWindowFrame", frame.x(), frame.y(), frame.width(), frame.height());
    }

    bool m_placed = false;
    QPoint m_place;
};

// Qt's settings on the web, where its colour dialog keeps the custom colours, are the browser's
// local storage, unless the browser has cookies off: then Qt takes ini files instead, which the
// application object points where none can be written. Cookies are off for the program.
void keepSettingsFromTheBrowser()
{
    emscripten::val property = emscripten::val::object();
    property.set("value", false);
    emscripten::val::global("Object").call<void>("defineProperty",
        emscripten::val::global("navigator"), std::string("cookieEnabled"), property);
}

// Ends the program with exit code 0 and tells the page (Module.zelksEnded), once, from the event
// loop's next round rather than from inside the handler that asked.
void endSoon()
{
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    QTimer::singleShot(0, [] {
        tellPage("zelksEnded", 0);
        emscripten_force_exit(0);
    });
}

// Qt's event loop for the application does not return on the web: QApplication::exec() leaves
// through the browser with the loop's object still listed as running, though its place on the
// stack has been given back and is written over by later calls (a dialog's loop does). Qt's
// quitting walks that list and reads the lost object, out of bounds. The application's quit is
// therefore taken here: it ends the program instead of reaching Qt.
class EndOnQuit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            endSoon();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A browser reports Alt as held while its own key goes down and as let go while it comes up; Qt's
// key events take the held keys as X11 reports them, from before the event, and turn the bit of a
// modifier's own key over (QKeyEvent::modifiers). Qt 6.4's web platform hands the browser's bits on
// unchanged, so Alt's press reads as Alt not held, and the menu bar, which takes the keyboard when
// Alt alone is pressed and let go, never sees it. Alt's own bit is set here as Qt expects it: off
// while it goes down, on while it comes up (as often as the event passes, with the same result).
class AltAsQtExpects : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride
            || type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) {
                const Qt::KeyboardModifiers held = key->QInputEvent::modifiers();
                key->setModifiers(
                    type == QEvent::KeyRelease ? held | Qt::AltModifier : held & ~Qt::AltModifier);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::optional<int> startBeforeQt(int&, char**, std::span<const std::string_view>)
{
    return std::nullopt;
}

void startWithApplication()
{
    keepSettingsFromTheBrowser();
    pinFontSubstitutions();
    qApp->installEventFilter(new AltAsQtExpects(qApp));
    qApp->installEventFilter(new PagePlacement(qApp));
    // Once the window is closed (or the program asked to quit) the program ends the runtime itself.
    qApp->installEventFilter(new EndOnQuit(qApp));
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, endSoon);
}

std::string environmentAsked()
{
    return shownVariable("QT_QPA_PLATFORM", QProcessEnvironment::systemEnvironment());
}

const char* startEnding()
{
    return ", окно показать негде\n";
}

void showStartFailure(const std::string& line)
{
    // The browser's console; the page says that the program ended.
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace app
