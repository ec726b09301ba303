// StatusHints: brings the hint of the control under the mouse pointer to the status bar, and keeps
// pop-up hints (tooltips) off in the whole program.
//
// A control's hint is its statusTip; one without a hint takes the first one met going outward
// through its parents. Of a hint holding "|" only the part after the first "|" is shown. The status
// bar shows the current hint as its only text and is rewritten only when the hint changes.
//
// The hint is looked up once the events waiting have been handled (a zero-time single-shot timer)
// after anything that can change what lies under the pointer: the pointer moving, entering or
// leaving a control, and controls being shown, hidden, moved or resized.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QStatusBar;
class QWidget;

namespace ui {

class StatusHints : public QObject {
    Q_OBJECT

public:
    // Watches the whole application and writes into statusBar; stops when destroyed.
    explicit StatusHints(QStatusBar* statusBar, QObject* parent = nullptr);
    ~StatusHints() override;

    // The hint shown for a control under the pointer (null: none is under it).
    static QString hintOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QStatusBar* const m_statusBar;
    QTimer m_lookUp;
    QString m_current;
};

} // namespace ui
