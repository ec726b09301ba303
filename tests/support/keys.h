// Keys: a key sequence for a row of a widget test's table, replayed on the widget with
// QTestEventList. The window tests say theirs with windowtest::Action, by the controls' names.
#pragma once

#include <QString>
#include <QtTest>

class Keys {
public:
    Keys& type(const QString& text)
    {
        m_events.addKeyClicks(text);
        return *this;
    }
    Keys& press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_events.addKeyClick(key, modifiers);
        return *this;
    }
    Keys& ctrl(Qt::Key key) { return press(key, Qt::ControlModifier); }
    Keys& selectAll() { return ctrl(Qt::Key_A); }
    Keys& paste() { return ctrl(Qt::Key_V); }
    operator QTestEventList() const { return m_events; }

private:
    QTestEventList m_events;
};
