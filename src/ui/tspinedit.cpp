#include "ui/tspinedit.h"

#include "plot/params.h"
#include "ui/editfield.h"
#include "ui/takesinput.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace ui {

namespace {

constexpr int arrowWidth = 13;
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;

QToolButton* makeArrow(
    QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& accessibleName)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessibleName);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The steps of an arrow held down: one when it is released over the arrow, and while it is held
// over it one after 400 ms and then every 100 ms. Qt's own auto-repeat restarts a coarse timer
// at every repeat, so its lateness adds up (README, "Measured choices"); here every repeat is due
// at a fixed time after the press.
class ArrowRepeat : public QObject {
public:
    ArrowRepeat(QAbstractButton* arrow, std::function<void()> step)
        : QObject(arrow)
        , m_arrow(arrow)
        , m_step(std::move(step))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(arrow, &QAbstractButton::pressed, this, [this] {
            m_pressed.start();
            m_repeats = 0;
            scheduleNext();
        });
        connect(arrow, &QAbstractButton::released, &m_timer, &QTimer::stop);
        connect(arrow, &QAbstractButton::clicked, this, [this] { m_step(); });
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Held but moved off the arrow: no step, until the pointer comes back.
            if (m_arrow->isDown())
                m_step();
            ++m_repeats;
            scheduleNext();
        });
    }

private:
    void scheduleNext()
    {
        const qint64 due = repeatDelayMs + qint64 { m_repeats } * repeatIntervalMs;
        m_timer.start(static_cast<int>(std::max<qint64>(0, due - m_pressed.elapsed())));
    }

    QAbstractButton* const m_arrow;
    const std::function<void()> m_step;
    QTimer m_timer;
    QElapsedTimer m_pressed;
    int m_repeats = 0;
};

bool isTypingSequence(const QKeyEvent& key)
{
    // With Ctrl held a key is an editing shortcut (paste, cut, undo), and keys without text
    // (caret movement, Delete on some platforms) type nothing: both go to the edit field
    // unfiltered.
    return !(key.modifiers() & Qt::ControlModifier) && !key.text().isEmpty();
}

} // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_up(makeArrow(this, "up", Qt::UpArrow, QStringLiteral("больше")))
    , m_down(makeArrow(this, "down", Qt::DownArrow, QStringLiteral("меньше")))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setText(QString::number(m_minValue));
    m_edit->setTextMargins(0, 0, arrowWidth, 0);
    // Composed input would bypass the typing filter; a number box needs no input method.
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Typing, paste and cut are the ways in; text dropped from elsewhere would arrive without the
    // focus, so that no loss of focus ever brought it into the range.
    m_edit->setAcceptDrops(false);
    m_edit->installEventFilter(this);
    QPalette field = m_edit->palette();
    field.setColor(QPalette::Base, Qt::white);
    field.setColor(QPalette::Text, Qt::black);
    m_edit->setPalette(field);

    setFocusPolicy(m_edit->focusPolicy());
    setFocusProxy(m_edit);

    m_acceptedText = m_edit->text();
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& now) {
        // A box that takes no input keeps its text, but for its own settings: a screen reader can
        // write into the field of a hidden box, or of a window the colour dialog blocks.
        if (!m_settingText && !takesInput(this)) {
            const QSignalBlocker quiet(m_edit);
            m_edit->setText(m_acceptedText);
            return;
        }
        m_acceptedText = now;
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent changed(this, Value());
            QAccessible::updateAccessibility(&changed);
        }
        emit Change(this);
    });
    for (QAbstractButton* arrow : { m_up, m_down })
        connect(arrow, &QAbstractButton::pressed, m_edit, [this] {
            if (takesInput(this))
                m_edit->setFocus(Qt::MouseFocusReason);
        });
    // The mouse cannot reach a hidden arrow, or one of a window the colour dialog blocks; a screen
    // reader's press can, and is refused there.
    new ArrowRepeat(m_up, [this] {
        if (takesInput(this))
            step(+1);
    });
    new ArrowRepeat(m_down, [this] {
        if (takesInput(this))
            step(-1);
    });

    resize(sizeHint());
}

int TSpinEdit::Value() const
{
    return plot::readSpinText(m_edit->text().toStdString(), m_minValue);
}

void TSpinEdit::setValue(int value)
{
    setClamped(value);
}

QString TSpinEdit::text() const
{
    return m_edit->text();
}

void TSpinEdit::setClamped(std::int64_t value)
{
    const QString text = QString::number(plot::clampToRange(value, m_minValue, m_maxValue));
    if (text == m_edit->text())
        return;
    // textChanged, and with it Change, is emitted from inside setText.
    const QScopedValueRollback<bool> own(m_settingText, true);
    m_edit->setText(text);
}

void TSpinEdit::step(int direction)
{
    setClamped(std::int64_t { Value() } + std::int64_t { direction } * m_increment);
}

bool TSpinEdit::acceptsTyped(const QString& typed) const
{
    const QString decimalPoint = QLocale().decimalPoint();
    if (typed == decimalPoint)
        return true;
    for (const QChar c : typed) {
        const bool accepted = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'
            || (decimalPoint.size() == 1 && c == decimalPoint.front())
            || (c.category() == QChar::Other_Control && c != u'\r' && c != u'\n');
        if (!accepted)
            return false;
    }
    return true;
}

void TSpinEdit::clampOnFocusLoss()
{
    const std::string text = m_edit->text().toStdString();
    // A number reads the same whatever the fallback; a text that is not one reads as the fallback.
    const bool isNumber = plot::readSpinText(text, 0) == plot::readSpinText(text, 1);
    const std::int32_t value = plot::readSpinText(text, m_minValue);
    if (isNumber && (value < m_minValue || value > m_maxValue))
        setClamped(value);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) {
            step(key.key() == Qt::Key_Up ? +1 : -1);
            return true;
        }
        if (isCommandCharacter(key))
            return true;
        if (isTypingSequence(key) && !acceptsTyped(key.text())) {
            QApplication::beep();
            emit inputRejected();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        m_lentToMenuBar = false;
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus to another control counts; the window losing activation, a
        // popup (the context menu) or the menu bar taking the keyboard leave the text alone.
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
        m_lentToMenuBar = reason == Qt::MenuBarFocusReason;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason)
            clampOnFocusLoss();
    } else if (event->type() == QEvent::Hide && !event->spontaneous()
        && (m_edit->hasFocus() || m_lentToMenuBar) && window()->isVisible()) {
        // Hidden with its group box while the window stays: the focus leaves the box, though Qt
        // moves it, and announces the loss, only when another control can take it; and the menu
        // bar in keyboard mode, having taken the focus from the box, would not hand it back. A
        // window being hidden is no move of the focus; its deactivation may reach Qt only
        // afterwards.
        m_lentToMenuBar = false;
        clampOnFocusLoss();
    }
    return QWidget::eventFilter(watched, event);
}

bool TSpinEdit::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        lendAccessibleName(*this, *m_edit);
    return QWidget::event(event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_edit->setGeometry(rect());
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    const int top = frame;
    const int bottom = height() - frame;
    const int upHeight = (bottom - top) / 2;
    const int x = width() - frame - arrowWidth;
    m_up->setGeometry(x, top, arrowWidth, upHeight);
    m_down->setGeometry(x, top + upHeight, arrowWidth, bottom - top - upHeight);
}

} // namespace ui
