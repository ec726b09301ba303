// TSpinEdit: the whole-number input box with an up and a down arrow that holds one input of
// the parameter set. Its text is the only store of the value: reading it never clamps, setting it
// clamps and announces every change of the text at once, nested settings included.
#pragma once

#include <QWidget>
#include <cstdint>

class QAbstractButton;
class QLineEdit;

namespace ui {

class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    explicit TSpinEdit(QWidget* parent = nullptr);
    ~TSpinEdit() override = default;

    int MinValue() const { return m_minValue; }
    int MaxValue() const { return m_maxValue; }
    int Increment() const { return m_increment; }
    // Changing the range leaves the text as it is; the next setting or loss of focus applies it.
    void setMinValue(int value) { m_minValue = value; }
    void setMaxValue(int value) { m_maxValue = value; }
    void setIncrement(int value) { m_increment = value; }

    // The text read as a whole number, or MinValue when it is not one; never brought into range.
    int Value() const;
    // Brings value into [MinValue, MaxValue] and makes its decimal form the text; when that
    // changes the text, Change is emitted before this returns.
    void setValue(int value);

    QString text() const;

    QSize sizeHint() const override { return { 41, 22 }; }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Once for every change of the text, whatever caused it.
    void Change(QObject* sender);
    // A typed character was refused (and the system beep sounded).
    void inputRejected();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setClamped(std::int64_t value);
    void step(int direction);
    bool acceptsTyped(const QString& typed) const;
    void clampOnFocusLoss();

    QLineEdit* const m_edit;
    QAbstractButton* const m_up;
    QAbstractButton* const m_down;
    int m_minValue = 0;
    int m_maxValue = 100;
    int m_increment = 1;
    // The menu bar took the focus from the box for its keyboard mode and has not handed it back.
    bool m_lentToMenuBar = false;
    // The text as last taken, and whether the box itself is setting it now.
    QString m_acceptedText;
    bool m_settingText = false;
};

} // namespace ui
