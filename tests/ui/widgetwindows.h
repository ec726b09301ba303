// What the widget tests share: windows that hold a spin box or the phase box placed as the main
// window places its controls, an event counter and a check of a signal's senders.
#pragma once

#include "support/keys.h"
#include "ui/tcombobox.h"
#include "ui/tlabel.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <climits>
#include <memory>

namespace widgettest {

// Counts the events of one type that reach a widget.
class EventCounter : public QObject {
public:
    EventCounter(QWidget* widget, QEvent::Type type)
        : m_type(type)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    const QEvent::Type m_type;
};

inline bool allFrom(const QSignalSpy& spy, QObject* sender)
{
    for (const QList<QVariant>& arguments : spy)
        if (arguments.value(0).value<QObject*>() != sender)
            return false;
    return true;
}

// A window holding a spin box, a plain field and a second spin box, placed as the main window
// places its controls, so that the focus has somewhere to go.
class SpinWindow {
public:
    SpinWindow(int minValue, int maxValue, int value)
        : box(new ui::TSpinEdit(&window))
        , other(new QLineEdit(&window))
        , second(new ui::TSpinEdit(&window))
    {
        box->setMinValue(minValue);
        box->setMaxValue(maxValue);
        box->setValue(value);
        box->setGeometry(10, 10, 41, 22);
        other->setGeometry(60, 10, 80, 22);
        second->setGeometry(150, 10, 41, 22);
        second->setMinValue(1);
        second->setMaxValue(30);
        window.resize(200, 50);
        window.show();
        window.activateWindow();
    }

    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        box->setFocus();
        return edit()->hasFocus();
    }

    QLineEdit* edit() const { return box->findChild<QLineEdit*>(QStringLiteral("edit")); }
    QAbstractButton* arrow(const char* name) const
    {
        return box->findChild<QAbstractButton*>(QLatin1String(name));
    }

    // Puts a text into the box as the user would: typed over the whole text, or pasted.
    void replaceText(const QString& text)
    {
        QTest::keyClick(edit(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) {
            QTest::keyClick(edit(), Qt::Key_Backspace);
            return;
        }
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
    }

    QWidget window;
    ui::TSpinEdit* const box;
    QLineEdit* const other;
    ui::TSpinEdit* const second;
};

// A window with the phase list, its entries and selection set in the order the code generated
// from the stored layout sets them: empty entries, the selection, then the entries' texts.
class PhaseWindow {
public:
    PhaseWindow()
        : phase(new ui::TComboBox(&window))
    {
        for (int i = 0; i < 4; ++i)
            phase->addItem(QString());
        phase->setProperty("ItemIndex", 1);
        const QStringList texts { "0", "90", "180", "270" };
        for (int i = 0; i < 4; ++i)
            phase->setItemText(i, texts[i]);
        phase->setGeometry(10, 10, 60, 22);
        window.resize(200, 200);
        window.show();
        window.activateWindow();
    }

    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        phase->setFocus();
        return phase->hasFocus();
    }

    QWidget window;
    ui::TComboBox* const phase;
};

} // namespace widgettest
