// What the window tests share: a main that builds the program's own application object, the
// window shown and active, a fixture that gives each test function a new window, the parameter
// sets the tables write out and what the inputs show, the reference picture of a parameter set,
// what the screen shows of a control, and user actions for the tables of cases.
#pragma once

#include "app/fontsubstitutions.h"
#include "app/guardedapplication.h"
#include "plot/params.h"
#include "support/offscreen.h"
#include "support/picture.h"
#include "zelk.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QTest>
#include <QUrl>
#include <memory>

namespace windowtest {

// A new window, shown at its place and active, as the program starts it.
std::unique_ptr<TForm1> startWindow();

template <class T = QWidget> T* control(const QObject* form, const char* name)
{
    return form->findChild<T*>(QLatin1String(name));
}

// The parameter set a table writes out: the start-up one with the named inputs changed, as
// "period1=13 NumP1=4", a swatch by its colour ("Color5=#0c2238").
plot::PlotParams paramsWith(const QString& changes);

// What the inputs show, by name: each spin box's text, the phase box's entry, each swatch's
// colour; and what they show of a parameter set whose numbers are written as decimal text.
QMap<QString, QString> inputsShown(const QObject* form);
QMap<QString, QString> inputsShowing(const plot::PlotParams& params);

// A parameter set as plot::operator<< writes it, for a failing comparison's message.
QString describe(const plot::PlotParams& params);

// The picture the plot library draws for params on a plot area of the given size.
using testsupport::referencePicture;

// Rests the mouse pointer on point of widget and lets the window follow it (its hints, say).
void pointAt(QWidget* widget, QPoint point);

// What the screen shows of widget now, read from the window's backing store (the offscreen
// platform has one device pixel per logical pixel).
QImage onScreen(const QWidget* widget);

// One thing a user does in the window, performed with the mouse and the keyboard.
struct Action {
    enum Kind {
        ClickArrow,
        PressKey,
        Type,
        Paste,
        Leave,
        Hide,
        Resize,
        Wheel,
        Click,
        Drop,
        SendKey,
        SendText
    };
    Kind kind = PressKey;
    QString control; // object name of the control acted on; empty for a key sent to the focus
    QString text; // what is typed, sent, pasted or dropped; "up" or "down" for an arrow
    int number = 0; // the key, the window's outer width, or the wheel's turn in eighths of a degree
    Qt::KeyboardModifiers modifiers;
};
using Actions = QList<Action>;

// A click on the up or down arrow of a spin box.
Action clickArrow(const char* box, const char* arrow);
// A key pressed in a control; a click into its field first gives it the focus if it has not.
Action pressKey(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A click into the control's field, Ctrl+A, then the text typed key by key.
Action type(const char* control, const QString& text);
// A click into the control's field, Ctrl+A, then the text pasted with Ctrl+V.
Action paste(const char* control, const QString& text);
// Tab, from whichever control has the focus.
Action leave();
// The control hidden, as a change of view does to the group boxes.
Action hide(const char* control);
// The window resized to an outer width, and the plot area repainted by the platform.
Action resizeTo(int outerWidth);
// One notch of the mouse wheel over the control (positive: away from the user), as Qt hands it
// to the control.
Action wheel(const char* control, int angle);
// A left click into the control's field (or the control itself, when it has none).
Action click(const char* control);
// Keys sent just as they are, with no click into a field and nothing selected first. sendKey and
// sendText send them to the control itself, as QTest sends keys to a widget; sendKeyToFocus and
// sendTextToFocus to wherever the focus is at that moment: the control that holds it, else the
// window. All of a text goes where its first key goes.
Action sendKey(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
Action sendText(const char* control, const QString& text);
Action sendKeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
Action sendTextToFocus(const QString& text);
// Text dragged from another program and dropped onto the middle of the control, delivered to the
// window as the window system delivers a drop, so that Qt picks the control that takes it.
Action drop(const char* control, const QString& text);

void perform(TForm1* form, const Action& action);
void perform(TForm1* form, const Actions& actions);

// Takes the requests to open a web address that would go to the desktop, for the given schemes,
// while it lives.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    explicit UrlRecorder(const QStringList& schemes);
    ~UrlRecorder() override;

    QList<QUrl> requests;

public slots:
    void open(const QUrl& url) { requests << url; }

private:
    const QStringList m_schemes;
};

// What most window tests build on: every test function gets a new window in m_form, started as
// the program starts it, and the window goes again after the function.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_form = startWindow(); }
    void cleanup() { m_form.reset(); }

protected:
    std::unique_ptr<TForm1> m_form;
};

} // namespace windowtest

Q_DECLARE_METATYPE(windowtest::Action)

// Like QTEST_MAIN, but with the program's application object and font substitutions, on the
// offscreen platform unless another is named.
#define ZELKS_WINDOW_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        testsupport::defaultToOffscreen();                                                         \
        app::GuardedApplication application(argc, argv);                                           \
        app::pinFontSubstitutions();                                                               \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
