// TMemo: a multi-line plain-text box, the about text Memo1. It holds plain text only (nothing is
// parsed as markup) and lays every line out with the alignment of its Alignment property. While
// its whole text fits in the box it never scrolls, whatever the caret, the wheel or a click does;
// only a text grown past the box scrolls, so that the caret stays in sight. What it takes in from
// a paste, a drop or the middle button's selection is the text, and only when there is one.
#pragma once

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override = default;

    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);

    // Whether the letters of every line lie inside the box: the last line's top plus the font's
    // height in whole pixels, the line gap Qt adds below each line not counted.
    bool textFits() const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void keepStill();
};
