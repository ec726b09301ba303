#include "ui/tcombobox.h"

#include "ui/editfield.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QWheelEvent>
#include <algorithm>

namespace ui {

namespace {

constexpr Qt::KeyboardModifiers commandModifiers
    = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isPrintable(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The wheel never moves the focus here (Qt's combo box takes it on a turn of the wheel).
    setFocusPolicy(Qt::StrongFocus);
    QLineEdit* edit = lineEdit();
    // Qt's inline completer would write the completed text in a second step, which looked like
    // a second change; the completion here is the box's own, one step per key.
    edit->setCompleter(nullptr);
    // Composed input would bypass the typing rules; the entries are plain digits.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Typing, paste and cut are the ways in, as in the spin boxes; nothing is dropped in.
    edit->setAcceptDrops(false);
    setAcceptDrops(false);
    // Qt selects an entry matching the text when Return is pressed or the field loses the focus;
    // here an entry is selected only by choosing it or by the completion of a typed character.
    disconnect(edit, &QLineEdit::returnPressed, this, nullptr);
    disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    connect(edit, &QLineEdit::textEdited, this, &TComboBox::edited);
    connect(this, &QComboBox::activated, this, &TComboBox::choose);
}

bool TComboBox::event(QEvent* event)
{
    if (event->type() == QEvent::Show)
        lendAccessibleName(*this, *lineEdit());
    return QComboBox::event(event);
}

void TComboBox::setItemIndex(int index)
{
    m_itemIndex = index >= 0 && index < count() ? index : -1;
    setCurrentIndex(m_itemIndex);
}

void TComboBox::showEntry(int index)
{
    const QScopedValueRollback showing(m_showing, true);
    setCurrentIndex(index);
    // Qt leaves the text alone when its current index does not change, as after an edit.
    lineEdit()->setText(itemText(index));
}

void TComboBox::choose(int index)
{
    // An entry is selected only while the text is that entry, so choosing the selected entry
    // again changes nothing.
    if (index < 0 || index == m_itemIndex)
        return;
    m_itemIndex = index;
    showEntry(index);
    lineEdit()->selectAll();
    emit Change(this);
}

void TComboBox::chooseStep(int key)
{
    const int last = count() - 1;
    if (last < 0)
        return;
    int index = 0; // with no entry selected every step starts at the first entry
    if (key == Qt::Key_PageDown)
        index = last;
    else if (m_itemIndex >= 0 && key == Qt::Key_Down)
        index = std::min(m_itemIndex + 1, last);
    else if (m_itemIndex >= 0 && key == Qt::Key_Up)
        index = std::max(m_itemIndex - 1, 0);
    choose(index);
}

void TComboBox::typeCharacters(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const QString candidate
        = (edit->hasSelectedText() ? text.left(edit->selectionStart()) : text) + event->text();
    int entry = -1;
    for (int i = 0; i < count() && entry < 0; ++i)
        if (itemText(i).startsWith(candidate, Qt::CaseInsensitive))
            entry = i;
    if (entry < 0) {
        // Goes into the text as usual; the field reports the edit.
        QComboBox::keyPressEvent(event);
        return;
    }
    const bool changed = entry != m_itemIndex;
    m_itemIndex = entry;
    showEntry(entry);
    // The completed rest is selected, so that the next character can replace it.
    edit->setSelection(static_cast<int>(candidate.size()),
        static_cast<int>(itemText(entry).size() - candidate.size()));
    if (changed)
        emit Change(this);
}

void TComboBox::backspace(QKeyEvent* event)
{
    const bool wasEmpty = lineEdit()->text().isEmpty();
    {
        const QScopedValueRollback showing(m_showing, true);
        QComboBox::keyPressEvent(event);
    }
    if (!wasEmpty)
        m_itemIndex = -1;
    // Announced even when there was nothing to delete.
    emit Change(this);
}

void TComboBox::edited()
{
    if (m_showing)
        return;
    m_itemIndex = -1;
    emit Change(this);
}

void TComboBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // With Alt held the arrows open and close the list, as Qt does.
        if (modifiers & Qt::AltModifier)
            break;
        chooseStep(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Neither types nor selects anything.
        event->ignore();
        return;
    case Qt::Key_Backspace:
        if (!(modifiers & commandModifiers)) {
            backspace(event);
            return;
        }
        break;
    default:
        break;
    }
    if (isCommandCharacter(*event)) {
        event->ignore();
        return;
    }
    if (!(modifiers & Qt::ControlModifier) && isPrintable(event->text())) {
        typeCharacters(event);
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TComboBox::wheelEvent(QWheelEvent* event)
{
    const int turn = event->angleDelta().y();
    if (!hasFocus() || turn == 0) {
        event->ignore();
        return;
    }
    chooseStep(turn > 0 ? Qt::Key_Up : Qt::Key_Down);
    event->accept();
}

} // namespace ui
