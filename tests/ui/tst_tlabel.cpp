// ui::TLabel, the label that is clicked (the swatch and the address link are ones): which
// button presses make a click, and that a click leaves the focus where it is.
#include "support/keys.h"
#include "support/offscreen.h"
#include "ui/tlabel.h"
#include "ui/tstatictext.h"
#include "widgetwindows.h"

#include <QtTest>

using namespace widgettest;

class TstTLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_locale = QLocale(); }
    void cleanup() { QLocale::setDefault(m_locale); }

    void click_data();
    void click();

private:
    QLocale m_locale;
};

void TstTLabel::click_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedInside");
    QTest::addColumn<int>("clicks");

    for (const char* widget : { "swatch", "label" }) {
        const QString name = QLatin1String(widget);
        QTest::addRow("%s: left click", widget) << name << Qt::LeftButton << true << 1;
        QTest::addRow("%s: right click", widget) << name << Qt::RightButton << true << 0;
        QTest::addRow("%s: left press, released outside", widget)
            << name << Qt::LeftButton << false << 0;
    }
}

void TstTLabel::click()
{
    QFETCH(QString, widget);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releasedInside);
    QFETCH(int, clicks);

    // A spin box holding a number above its maximum keeps the focus: clicking the swatch or the
    // label must not clamp it.
    SpinWindow w(1, 30, 5);
    QWidget* target = nullptr;
    if (widget == QLatin1String("swatch"))
        target = new ui::TStaticText(&w.window);
    else
        target = new ui::TLabel(&w.window);
    target->setGeometry(10, 30, 17, 17);
    target->show();
    QVERIFY(w.ready());
    QTest::keyClicks(w.edit(), QStringLiteral("5"));
    QCOMPARE(w.box->text(), QStringLiteral("55"));

    QSignalSpy clickSpy(target, SIGNAL(Click(QObject*)));
    QTest::mousePress(target, button, {}, QPoint(8, 8));
    QTest::mouseRelease(target, button, {}, releasedInside ? QPoint(8, 8) : QPoint(40, 8));
    QCOMPARE(clickSpy.count(), clicks);
    QVERIFY(allFrom(clickSpy, target));
    QVERIFY(w.edit()->hasFocus());
    QCOMPARE(w.box->text(), QStringLiteral("55"));
}

int main(int argc, char** argv)
{
    testsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    TstTLabel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tlabel.moc"
