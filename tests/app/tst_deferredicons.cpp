// The style that defers the menu bar's extension icon: that icon is asked of the style below it
// only when its pixels are first needed, once, and is then that style's icon; every other
// standard icon comes from the style below at once and unchanged.
#include "app/deferredicons.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The style below, counting how often each standard icon is asked of it.
class CountingStyle final : public QProxyStyle {
public:
    QIcon standardIcon(
        StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        ++asked[which];
        return QProxyStyle::standardIcon(which, option, widget);
    }

    mutable QHash<int, int> asked;
};

QImage pixelsOf(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage();
}

} // namespace

class TstDeferredIcons : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void extensionIconIsAskedForWhenFirstNeeded_data();
    void extensionIconIsAskedForWhenFirstNeeded();
    void otherIconsAreTheStylesAtOnce_data();
    void otherIconsAreTheStylesAtOnce();
    void theMenuBarsButtonGetsTheIcon();

private:
    CountingStyle* m_below = nullptr; // owned by m_style
    std::unique_ptr<QStyle> m_style;
};

void TstDeferredIcons::init()
{
    m_below = new CountingStyle;
    m_style.reset(app::deferringStyle(m_below));
}

void TstDeferredIcons::cleanup()
{
    m_style.reset();
    m_below = nullptr;
}

void TstDeferredIcons::extensionIconIsAskedForWhenFirstNeeded_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 8, 16, 32 })
        QTest::addRow("%d pixels", size) << size;
}

void TstDeferredIcons::extensionIconIsAskedForWhenFirstNeeded()
{
    QFETCH(int, size);
    const auto which = QStyle::SP_ToolBarHorizontalExtensionButton;
    const QIcon icon = m_style->standardIcon(which);
    QVERIFY(!icon.isNull());
    QCOMPARE(m_below->asked.value(which), 0);

    const QImage shown = pixelsOf(icon, size);
    QCOMPARE(m_below->asked.value(which), 1);
    QVERIFY(!shown.isNull());
    QCOMPARE(shown, pixelsOf(QProxyStyle().standardIcon(which), size));
    // Painting it again asks nothing more.
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    icon.paint(&painter, canvas.rect());
    painter.end();
    QCOMPARE(m_below->asked.value(which), 1);
}

void TstDeferredIcons::otherIconsAreTheStylesAtOnce_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("vertical extension") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    QTest::newRow("dialog OK") << int(QStyle::SP_DialogOkButton);
    QTest::newRow("arrow up") << int(QStyle::SP_ArrowUp);
    QTest::newRow("message box warning") << int(QStyle::SP_MessageBoxWarning);
}

void TstDeferredIcons::otherIconsAreTheStylesAtOnce()
{
    QFETCH(int, which);
    const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
    const QIcon icon = m_style->standardIcon(pixmap);
    QCOMPARE(m_below->asked.value(which), 1);
    QCOMPARE(pixelsOf(icon, 16), pixelsOf(QProxyStyle().standardIcon(pixmap), 16));
}

void TstDeferredIcons::theMenuBarsButtonGetsTheIcon()
{
    // A menu bar built under the style, too narrow for its menus, shows its extension button
    // with the style's icon.
    QApplication::setStyle(m_style.release());
    m_below = nullptr;
    QMenuBar bar;
    for (const char* title : { "Файл", "Правка", "Вид", "О программе" })
        bar.addMenu(QString::fromUtf8(title));
    bar.resize(40, 24);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const QImage onScreen = button->grab().toImage();
    QVERIFY(!onScreen.isNull());
    const QIcon expected = QApplication::style()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, button);
    QCOMPARE(pixelsOf(button->icon(), 16), pixelsOf(expected, 16));
}

QTEST_MAIN(TstDeferredIcons)
#include "tst_deferredicons.moc"
