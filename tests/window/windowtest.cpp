#include "windowtest.h"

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

std::unique_ptr<TForm1> startWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window did not become active");
    return form;
}

plot::PlotParams readControls(const QObject* form)
{
    const auto spin = [form](const char* name) { return control<ui::TSpinEdit>(form, name); };
    const auto swatch
        = [form](const char* name) { return control<ui::TStaticText>(form, name)->rgb(); };
    plot::PlotParams p;
    p.NumP1 = spin("NumP1")->Value();
    p.Amplitud1 = spin("Amplitud1")->Value();
    p.NumP2 = spin("NumP2")->Value();
    p.Amplitud2 = spin("Amplitud2")->Value();
    p.Phase1 = control<ui::TComboBox>(form, "Phase1")->ItemIndex();
    p.period1 = spin("period1")->Value();
    p.Detail1 = spin("Detail1")->Value();
    p.unit = spin("Amplitud1")->MaxValue();
    p.Color1 = swatch("Color1");
    p.Color2 = swatch("Color2");
    p.Color3 = swatch("Color3");
    p.Color4 = swatch("Color4");
    p.Color5 = swatch("Color5");
    return p;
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
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QPixmap grabbed = window->screen()->grabWindow(
        window->winId(), area.x(), area.y(), area.width(), area.height());
    QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1); // compared pixel for pixel
    return image;
}

namespace {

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
    const QPoint at = control->mapTo(form, control->rect().center());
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
    QWidget* target
        = action.control.isEmpty() ? nullptr : control(form, qPrintable(action.control));
    if (!action.control.isEmpty())
        QVERIFY2(target, qPrintable("no control " + action.control));
    switch (action.kind) {
    case Action::ClickArrow: {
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), action.text);
        break;
    case Action::Paste:
        QTest::mouseClick(fieldOf(target), Qt::LeftButton);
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
        form->resize(action.number - (form->outerWidth() - form->width()), form->height());
        QTRY_COMPARE(form->outerWidth(), action.number);
        const auto* ekran = control<ui::TPaintBox>(form, "Ekran");
        // The window keeps its plot area 129 pixels narrower than its outer width (the inset
        // FormResize applies), written out here so that a change of the window's rule shows.
        QTRY_COMPARE(ekran->width(), action.number - 129);
        // The picture is in the device pixels of the area's ratio.
        const plot::PixelRatio ratio = ekran->pixelRatio();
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
        QTest::keyClicks(target ? target : focusOrWindow(form), action.text);
        break;
    }
}

void perform(TForm1* form, const Actions& actions)
{
    for (const Action& action : actions) {
        perform(form, action);
        if (QTest::currentTestFailed())
            return;
    }
}

UrlRecorder::UrlRecorder(const QStringList& schemes)
    : m_schemes(schemes)
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace windowtest
