#include "ui/tmemo.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

namespace ui {

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // The text starts a pixel inside the box's edge, as in a memo without a border.
    document()->setDocumentMargin(1);
    // Qt scrolls a line as soon as its line gap reaches past the box; the stored text's last line
    // does by a few pixels, so a click on it moved the whole text up. The range Qt sets is taken
    // back to none whenever the letters fit.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TMemo::keepStill);
}

Qt::Alignment TMemo::Alignment() const
{
    if (m_pending && m_pending->alignment)
        return *m_pending->alignment;
    return document()->defaultTextOption().alignment();
}

void TMemo::setAlignment(Qt::Alignment alignment)
{
    if (m_pending)
        m_pending->alignment = alignment;
    else
        applyAlignment(alignment);
}

void TMemo::applyAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
}

QString TMemo::toPlainText() const
{
    if (m_pending && m_pending->text)
        return *m_pending->text;
    return QPlainTextEdit::toPlainText();
}

void TMemo::setPlainText(const QString& text)
{
    if (m_pending)
        m_pending->text = text;
    else
        QPlainTextEdit::setPlainText(text);
}

void TMemo::setFont(const QFont& font)
{
    if (m_pending)
        m_pending->font = font;
    else
        QWidget::setFont(font);
}

void TMemo::showEvent(QShowEvent* event)
{
    if (m_pending) {
        // In the order the layout sets them: the font and alignment before the text is laid out.
        const Pending pending = *m_pending;
        m_pending.reset();
        if (pending.font)
            QWidget::setFont(*pending.font);
        if (pending.alignment)
            applyAlignment(*pending.alignment);
        if (pending.text)
            QPlainTextEdit::setPlainText(*pending.text);
    }
    QPlainTextEdit::showEvent(event);
}

bool TMemo::textFits() const
{
    qreal top = document()->documentMargin();
    qreal lastTop = top;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            lastTop = top;
            top += layout->lineAt(i).height();
        }
    }
    return lastTop + fontMetrics().height() <= viewport()->height();
}

void TMemo::keepStill()
{
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && textFits())
        bar->setRange(0, 0);
}

bool TMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !source->text().isEmpty();
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    // Qt's own insertion reads the first of the offered formats without asking whether there is
    // one; the middle button with no primary selection on the X server hands it an empty offer,
    // and the program crashed.
    if (!canInsertFromMimeData(source) || isReadOnly())
        return;
    textCursor().insertText(source->text());
    ensureCursorVisible();
}

} // namespace ui
