#include "ui/tmemo.h"

#include <QTextDocument>
#include <QTextOption>

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // The text starts a pixel inside the box's edge, as in a memo without a border.
    document()->setDocumentMargin(1);
}

Qt::Alignment TMemo::Alignment() const
{
    return document()->defaultTextOption().alignment();
}

void TMemo::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}
