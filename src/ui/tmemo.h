// TMemo: a multi-line plain-text box, the about text Memo1. It holds plain text only (nothing is
// parsed as markup) and lays every line out with the alignment of its Alignment property. While
// its whole text fits in the box it never scrolls, whatever the caret, the wheel or a click does;
// only a text grown past the box scrolls, so that the caret stays in sight. What it takes in from
// a paste, a drop or the middle button's selection is the text, and only when there is one.
//
// The about view is hidden at start-up, and laying its text out loads the text's font. So the
// text, the font and the alignment the stored layout gives the memo wait until the memo is first
// shown, and only then reach the document; toPlainText() and Alignment() answer with them in the
// meantime. The stored layout sets them through this class (uic calls these members), and so
// must everyone: QWidget::setFont on a memo not shown yet would be overridden at its first show.
#pragma once

#include <QFont>
#include <QPlainTextEdit>
#include <optional>

namespace ui {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override = default;

    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);

    QString toPlainText() const;
    void setPlainText(const QString& text);
    void setFont(const QFont& font);

    // Whether the letters of every line lie inside the box: the last line's top plus the font's
    // height in whole pixels, the line gap Qt adds below each line not counted.
    bool textFits() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void showEvent(QShowEvent* event) override;

private:
    void keepStill();
    void applyAlignment(Qt::Alignment alignment);

    // What waits for the first show; empty from then on.
    struct Pending {
        std::optional<QString> text;
        std::optional<QFont> font;
        std::optional<Qt::Alignment> alignment;
    };
    std::optional<Pending> m_pending = Pending {};
};

} // namespace ui
