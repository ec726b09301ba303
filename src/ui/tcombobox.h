// TComboBox: the editable drop-down list of start phases. Besides Qt's current index it keeps
// which entry is selected, by the rules of the list the program was made for: choosing an entry
// selects it; a typed character that begins an entry completes the text to it; any other edit of
// the text leaves no entry selected. Qt's own completion and its matching of the text on Return
// or on leaving the box are off, and the wheel changes the entry only when the box has the focus.
#pragma once

#include <QComboBox>

namespace ui {

class TComboBox : public QComboBox {
    Q_OBJECT
    // Set by the stored layout in place of currentIndex: the generated code applies currentIndex
    // only after binding the events, so that it would run the change handler while loading.
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)

public:
    explicit TComboBox(QWidget* parent = nullptr);
    ~TComboBox() override = default;

    // The selected entry's index, or -1 when none is selected.
    int ItemIndex() const { return m_itemIndex; }
    // Selects entry index (none for -1); its text becomes the text. Announces nothing.
    void setItemIndex(int index);
    // Entry index chosen as a pick from the list chooses it: selected, its text the text, and
    // Change announced, unless it is the selected entry already.
    void choose(int index);

signals:
    // At most once per user action: when an entry is chosen, when a typed character changes the
    // selected entry or goes into the text, on every Backspace, and on any other edit of the text.
    void Change(QObject* sender);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void chooseStep(int key);
    void typeCharacters(QKeyEvent* event);
    void backspace(QKeyEvent* event);
    void edited();
    void showEntry(int index);

    int m_itemIndex = -1;
    // Set while the box changes its own text, so that the change is not taken for a user's edit.
    bool m_showing = false;
};

} // namespace ui
