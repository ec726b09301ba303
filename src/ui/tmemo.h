// TMemo: a multi-line plain-text box, the about text Memo1. It holds plain text only (nothing is
// parsed as markup) and lays every line out with the alignment of its Alignment property.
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
};
