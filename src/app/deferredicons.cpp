#include "app/deferredicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <optional>

namespace ui {

namespace {

// An icon that is the style's standard icon once anything needs its pixels or sizes, asked for
// only then.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
        const QWidget* widget)
        : style_(style)
        , which_(which)
        , widget_(const_cast<QWidget*>(widget))
        , direction_(option ? option->direction : QGuiApplication::layoutDirection())
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(
        const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon_ ? icon_->isNull() : false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        if (!icon_) {
            QStyleOption option;
            option.direction = direction_;
            icon_ = style_ ? style_->standardIcon(which_, &option, widget_) : QIcon();
        }
        return *icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_; // only read
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

class DeferringStyle final : public QProxyStyle {
public:
    explicit DeferringStyle(QStyle* base)
        : QProxyStyle(base)
    {
    }

    QIcon standardIcon(
        StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(new DeferredIconEngine(baseStyle(), which, option, widget));
    }
};

} // namespace

QStyle* deferringStyle(QStyle* base)
{
    return new DeferringStyle(base);
}

void deferExtensionButtonIcon()
{
    // The proxy takes over the style the application has now, -style included.
    QApplication::setStyle(deferringStyle(QApplication::style()));
}

} // namespace ui
