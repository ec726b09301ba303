#include "ui/tbutton.h"

#include "ui/takesinput.h"

#include <QKeyEvent>

namespace ui {

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (takesInput(this))
            emit Click(this);
    });
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Qt's push button clicks on Return only as an (auto-)default button, and an auto-default
    // button becomes the default one while it has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter
        && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace ui
