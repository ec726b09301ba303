/*
 * Opens the program's window, plays user actions on it and turns what its inputs show into maps a
 * test can compare. An Action is plain data made by the small builder functions, so a table of
 * cases can hold it; perform() later finds the control by object name and sends it real events.
 * Checks inside perform() mark the running test as failed but return only from perform() itself,
 * so the overload for a list asks after each action whether to go on. Parameter sets take the
 * other path: text to PlotParams, and from there to the same name-to-text map that is read from
 * the window.
 */
#include "windowtest.h"

#include "plot/color.h"
#include "ui/tcombobox.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <sstream>

namespace windowtest {

// Waits for activation because key actions go to QApplication::focusWidget(), which is null while
// no window of the program is active. A timeout only warns, and the caller still gets the window.
std::unique_ptr<TForm1> startWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window did not become active");
    return form;
}

namespace {

// Each name serves twice: as the object name of the control in the window and as the key
// numberOf() or colourOf() looks up, so a renamed control must be changed in both places.
const QStringList spinBoxes { "NumP1", "Amplitud1", "NumP2", "Amplitud2", "period1", "Detail1" };
const QStringList swatches { "Color1", "Color2", "Color3", "Color4", "Color5" };
// The position in this list is the value Phase1 holds: 0 stands for "0", 3 for "270".
const QStringList phaseEntries { "0", "90", "180", "270" };

// The fields of the parameter set by the name of the input that holds them.
std::int32_t& numberOf(plot::PlotParams& params, const QString& input)
{
    if (input == "NumP1")
        return params.NumP1;
    if (input == "Amplitud1")
        return params.Amplitud1;
    if (input == "NumP2")
        return params.NumP2;
    if (input == "Amplitud2")
        return params.Amplitud2;
    if (input == "period1")
        return params.period1;
    if (input == "Detail1")
        return params.Detail1;
    if (input == "Phase1")
        return params.Phase1;
    qFatal("no input %s", qPrintable(input));
}

plot::Rgb& colourOf(plot::PlotParams& params, const QString& swatch)
{
    // Must stand in the same order as swatches, whose index picks the entry: "Color3" is found at
    // 2 and gives &params.Color3.
    plot::Rgb* colours[]
        = { &params.Color1, &params.Color2, &params.Color3, &params.Color4, &params.Color5 };
    const qsizetype index = swatches.indexOf(swatch);
    if (index < 0)
        qFatal("no swatch %s", qPrintable(swatch));
    return *colours[index];
}

} // namespace

plot::PlotParams paramsWith(const QString& changes)
{
    plot::PlotParams params;
    // For "period1=13 NumP1=4" the first pair has its equals sign at 7, so the name is the 7
    // characters before it and the value "13" starts at 8. Extra spaces are skipped, an empty
    // string gives the start-up set, and of two pairs with one name the later wins. Phase1 takes
    // the index of its entry, not the degrees: "Phase1=1" means 90.
    for (const QString& pair : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString name = pair.left(equals);
        const QString value = pair.mid(equals + 1);
        if (swatches.contains(name))
            colourOf(params, name) = *plot::parseHex(value.toStdString());
        else
            numberOf(params, name) = value.toInt();
    }
    return params;
}

// Every named control must exist with the type asked for, since the result of the lookup is used
// without a check.
QMap<QString, QString> inputsShown(const QObject* form)
{
    QMap<QString, QString> shown;
    for (const QString& name : spinBoxes)
        shown.insert(name, control<ui::TSpinEdit>(form, qPrintable(name))->text());
    shown.insert("Phase1", control<ui::TComboBox>(form, "Phase1")->currentText());
    for (const QString& name : swatches)
        shown.insert(name,
            QString::fromStdString(
                plot::toHex(control<ui::TStaticText>(form, qPrintable(name))->rgb())));
    return shown;
}

QMap<QString, QString> inputsShowing(const plot::PlotParams& params)
{
    // numberOf() and colourOf() need a set they may change, hence the copy; nothing is written to
    // it.
    plot::PlotParams copy = params;
    QMap<QString, QString> shown;
    for (const QString& name : spinBoxes)
        shown.insert(name, QString::number(numberOf(copy, name)));
    // A Phase1 of 2 gives "180"; an index outside the list gives an empty string, which shows up
    // as a difference in the comparison.
    shown.insert("Phase1", phaseEntries.value(params.Phase1));
    for (const QString& name : swatches)
        shown.insert(name, QString::fromStdString(plot::toHex(colourOf(copy, name))));
    return shown;
}

QString describe(const plot::PlotParams& params)
{
    std::ostringstream out;
    out << params;
    return QString::fromStdString(out.str());
}

void pointAt(QWidget* widget, QPoint point)
{
    QTest::mouseMove(widget, point);
    QCoreApplication::processEvents();
}

QImage onScreen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    // The grab takes coordinates relative to the window, so the widget's corner is mapped into it
    // however deeply the widget is nested.
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QPixmap grabbed = window->screen()->grabWindow(
        window->winId(), area.x(), area.y(), area.width(), area.height());
    // One fixed format without alpha, so that two images differ only where their colours do.
    QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1); // compared pixel for pixel
    return image;
}

namespace {

// number carries the key, the outer width or the wheel's turn, depending on kind; perform() casts
// it back to Qt::Key for the key actions.
Action make(Action::Kind kind, const char* control, const QString& text = {}, int number = 0,
    Qt::KeyboardModifiers modifiers = {})
{
    Action action;
    action.kind = kind;
    action.control = QLatin1String(control);
    action.text = text;
    action.number = number;
    action.modifiers = modifiers;
    return action;
}

} // namespace

Action clickArrow(const char* box, const char* arrow)
{
    return make(Action::ClickArrow, box, QLatin1String(arrow));
}

Action pressKey(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return make(Action::PressKey, control, {}, key, modifiers);
}

Action type(const char* control, const QString& text)
{
    return make(Action::Type, control, text);
}

Action paste(const char* control, const QString& text)
{
    return make(Action::Paste, control, text);
}

Action leave()
{
    return make(Action::Leave, "");
}

Action hide(const char* control)
{
    return make(Action::Hide, control);
}

Action resizeTo(int outerWidth)
{
    return make(Action::Resize, "", {}, outerWidth);
}

Action wheel(const char* control, int angle)
{
    return make(Action::Wheel, control, {}, angle);
}

Action click(const char* control)
{
    return make(Action::Click, control);
}

Action drop(const char* control, const QString& text)
{
    return make(Action::Drop, control, text);
}

Action sendKey(const char* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    return make(Action::SendKey, control, {}, key, modifiers);
}

Action sendText(const char* control, const QString& text)
{
    return make(Action::SendText, control, text);
}

Action sendKeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The empty name is what makes perform() look for the focus instead of a named control.
    return sendKey("", key, modifiers);
}

Action sendTextToFocus(const QString& text)
{
    return sendText("", text);
}

namespace {

// The field a user clicks into to type: the edit field of a spin box or of the phase box.
QWidget* fieldOf(QWidget* control)
{
    if (auto* edit = control->findChild<QLineEdit*>())
        return edit;
    return control;
}

void focusByClick(QWidget* control)
{
    // A control may hand its focus to a widget inside it, so the proxy is the one asked. No click
    // is made when the focus is already there, as it would move the caret and drop a selection an
    // earlier action left.
    QWidget* focusable = control->focusProxy() ? control->focusProxy() : control;
    if (!focusable->hasFocus())
        QTest::mouseClick(fieldOf(control), Qt::LeftButton);
}

// Delivered to the control itself, as Qt passes it on from the field inside, which ignores the
// wheel. Whether a turn of the wheel moves the focus Qt decides from the focus policies before
// delivering, for events from the window system only; the end-to-end test turns a real wheel.
void turnWheel(QWidget* control, int angle)
{
    const QPointF centre = QRectF(control->rect()).center();
    QWheelEvent event(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, angle),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

// Enter, move and drop over the window at the control's middle; Qt's window hands them to the
// control there that takes drops, or to the nearest parent that does, or to none.
void dropText(TForm1* form, QWidget* control, const QString& text)
{
    QWindow* window = form->windowHandle();
    QVERIFY(window);
    // The events go to the window, so the control's middle is given in the form's coordinates.
    const QPoint at = control->mapTo(form, control->rect().center());
    // May live on the stack because sendEvent returns only after the event has been handled.
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) {
        // Refused where it is: the user lets go there, and the drop goes nowhere.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return;
    }
    // Enter has to come before move and drop, since Qt's window settles on entering which widget
    // the later events go to.
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

// Where a key sent to the focus goes now: the control that holds the focus, else the window.
QWidget* focusOrWindow(TForm1* form)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : form;
}

} // namespace

void perform(TForm1* form, const Action& action)
{
    // With an empty name target stays null, which only Leave, Resize, SendKey and SendText can
    // cope with; the other kinds need a control.
    QWidget* target
        = action.control.isEmpty() ? nullptr : control(form, qPrintable(action.control));
    if (!action.control.isEmpty())
        QVERIFY2(target, qPrintable("no control " + action.control));
    switch (action.kind) {
    case Action::ClickArrow: {
        // The arrow is found by its own object name within the spin box, the "up" or "down" in
        // text.
        auto* arrow = target->findChild<QAbstractButton*>(action.text);
        QVERIFY(arrow);
        QTest::mouseClick(arrow, Qt::LeftButton);
        break;
    }
    case Action::PressKey:
        focusByClick(target);
        QTest::keyClick(
            QApplication::focusWidget(), static_cast<Qt::Key>(action.number), action.modifiers);
        break;
    case Action::Type:
        QTest::mouseClick(fieldOf(target), Qt::LeftButton);
        // Selecting everything makes the first typed character replace the old text. With an empty
        // text nothing is typed and the old content stays, selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), action.text);
        break;
    case Action::Paste:
        QTest::mouseClick(fieldOf(target), Qt::LeftButton);
        // The text stays on the clipboard after the action, where later actions find it.
        QGuiApplication::clipboard()->setText(action.text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Action::Leave:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case Action::Hide:
        target->hide();
        break;
    case Action::Resize: {
        // The difference between outer and inner width is the frame. If the frame takes 8, an
        // outer width of 1000 asks for an inner one of 992; the height is kept.
        form->resize(action.number - (form->outerWidth() - form->width()), form->height());
        // The window system may apply the new size later, so this and the following checks poll
        // until the values agree or time runs out.
        QTRY_COMPARE(form->outerWidth(), action.number);
        const auto* ekran = control<ui::TPaintBox>(form, "Ekran");
        // The window keeps its plot area 129 pixels narrower than its outer width (the inset
        // FormResize applies), written out here so that a change of the window's rule shows.
        QTRY_COMPARE(ekran->width(), action.number - 129);
        // The picture is in the device pixels of the area's ratio.
        const plot::PixelRatio ratio = ekran->pixelRatio();
        // Waiting for the picture as well means the next action starts from a finished repaint.
        QTRY_COMPARE(ekran->picture().size(),
            QSize(ratio.deviceSize(ekran->width()), ratio.deviceSize(ekran->height())));
        break;
    }
    case Action::Wheel:
        turnWheel(target, action.number);
        break;
    case Action::Click:
        QTest::mouseClick(fieldOf(target), Qt::LeftButton);
        break;
    case Action::Drop:
        dropText(form, target, action.text);
        break;
    case Action::SendKey:
        QTest::keyClick(target ? target : focusOrWindow(form), static_cast<Qt::Key>(action.number),
            action.modifiers);
        break;
    case Action::SendText:
        // The receiver is worked out once, before the first key, so a focus change caused by one
        // character does not redirect the rest.
        QTest::keyClicks(target ? target : focusOrWindow(form), action.text);
        break;
    }
}

void perform(TForm1* form, const Actions& actions)
{
    // Stops at the first failed action, because those after it would act on a window in an
    // unexpected state.
    for (const Action& action : actions) {
        perform(form, action);
        if (QTest::currentTestFailed())
            return;
    }
}

UrlRecorder::UrlRecorder(const QStringList& schemes)
    : m_schemes(schemes)
{
    // Qt calls the handler by its name, so open must remain a slot that takes a QUrl. Handlers are
    // shared by the whole process: a second recorder for the same scheme would replace the first,
    // and the end of either would remove the handler.
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    // Qt must not keep a handler pointing to an object that is gone; this is why the schemes are
    // stored.
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace windowtest
