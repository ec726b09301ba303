/*
 * Merges Qt's separate index and text signals into one Change: both handlers settle m_itemIndex,
 * then announceIfChanged() drops repeats.
 */
#include "ui/phasecombobox.h"

#include <QLineEdit>

PhaseComboBox::PhaseComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &PhaseComboBox::entryChosen);
    // Picking the current entry again after typing other text may leave the index unchanged;
    // activated still reports it.
    connect(this, &QComboBox::activated, this, &PhaseComboBox::entryChosen);
    connect(lineEdit(), &QLineEdit::textChanged, this, &PhaseComboBox::textChanged);
}

void PhaseComboBox::entryChosen(int index)
{
    m_itemIndex = index;
    announceIfChanged();
}

void PhaseComboBox::textChanged(const QString& text)
{
    // An index that still fits is kept, since findText() returns the first of several equal texts.
    if (m_itemIndex < 0 || itemText(m_itemIndex) != text)
        m_itemIndex = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    announceIfChanged();
}

void PhaseComboBox::announceIfChanged()
{
    const QString text = currentText();
    if (m_itemIndex == m_announcedIndex && text == m_announcedText)
        return;
    m_announcedIndex = m_itemIndex;
    m_announcedText = text;
    emit Change(this);
}
