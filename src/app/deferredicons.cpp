/*
 * Puts a proxy in front of the application's style so that the icon of a tool bar's extension
 * button is not loaded when it is requested. The proxy answers that one request with an icon whose
 * engine remembers the request, and passes other icon requests on to the wrapped style. The first
 * call that needs pixels or sizes makes the engine fetch the real icon, which it then keeps for
 * later calls.
 */
#include "app/deferredicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <optional>

namespace app {

namespace {

// An icon that is the style's standard icon once anything needs its pixels or sizes, asked for
// only then.
class DeferredIconEngine final : public QIconEngine {
public:
    // The option may not outlive the call, so only its layout direction is kept.
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
        const QWidget* widget)
        : m_style(style)
        , m_which(which)
        , m_widget(const_cast<QWidget*>(widget))
        , m_direction(option ? option->direction : QGuiApplication::layoutDirection())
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
    // Answers false before the fetch, so a null check alone does not load the icon.
    bool isNull() override { return m_icon ? m_icon->isNull() : false; }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        // An empty result is kept too and not asked for again.
        if (!m_icon) {
            QStyleOption option;
            option.direction = m_direction;
            m_icon = m_style ? m_style->standardIcon(m_which, &option, m_widget) : QIcon();
        }
        return *m_icon;
    }

    // Becomes null if the style is destroyed before the fetch; the icon is then empty.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget; // only read
    Qt::LayoutDirection m_direction;
    std::optional<QIcon> m_icon;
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
        // Passing the base style, not this proxy, keeps the fetch from getting another deferred
        // icon back, without end. QIcon takes ownership of the engine.
        return QIcon(new DeferredIconEngine(baseStyle(), which, option, widget));
    }
};

} // namespace

QStyle* deferringStyle(QStyle* base)
{
    return new DeferringStyle(base);
}

// Needs the QApplication to exist; each further call would wrap the style once more.
void deferExtensionButtonIcon()
{
    // The proxy takes over the style the application has now, -style included.
    QApplication::setStyle(deferringStyle(QApplication::style()));
}

} // namespace app
