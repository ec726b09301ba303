// PhaseComboBox: the editable drop-down list of start phases. Besides Qt's current index it keeps
// which entry is selected: an edit of the text that matches no entry leaves none selected.
#pragma once

#include <QComboBox>

class PhaseComboBox : public QComboBox {
    Q_OBJECT
    // Set by the stored layout in place of currentIndex: the generated code applies currentIndex
    // only after binding the events, so that it would run the change handler while loading.
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)

public:
    explicit PhaseComboBox(QWidget* parent = nullptr);
    ~PhaseComboBox() override = default;

    // The selected entry's index, or -1 when none is selected.
    int ItemIndex() const { return m_itemIndex; }
    // Selects entry index (none for -1); its text becomes the text.
    void setItemIndex(int index) { setCurrentIndex(index); }

signals:
    // When the selected entry or the text changes.
    void Change(QObject* sender);

private:
    void entryChosen(int index);
    void textChanged(const QString& text);
    void announceIfChanged();

    int m_itemIndex = -1;
    // What the last Change announced, so that one user action announces once even though Qt
    // reports its text and index parts separately.
    int m_announcedIndex = -1;
    QString m_announcedText;
};
