// The layout's font names after pinFontSubstitutions: each is shown in the Liberation face with
// its widths, in every size and style the window uses, and, with no font of those names
// installed, through Qt's own font list, without a substitution that would cost fontconfig
// fallback queries.
#include "app/fontsubstitutions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

class TstFontSubstitutions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutNamesShowLiberation_data();
    void layoutNamesShowLiberation();
};

void TstFontSubstitutions::initTestCase()
{
    app::pinFontSubstitutions();
}

void TstFontSubstitutions::layoutNamesShowLiberation_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<int>("pixelSize");

    QTest::newRow("MS Sans Serif 8") << "MS Sans Serif" << 8 << false << "Liberation Sans" << 11;
    QTest::newRow("Arial 12") << "Arial" << 12 << false << "Liberation Sans" << 16;
    QTest::newRow("Times New Roman 12, underlined")
        << "Times New Roman" << 12 << true << "Liberation Serif" << 16;
    QTest::newRow("Liberation Sans itself")
        << "Liberation Sans" << 8 << false << "Liberation Sans" << 11;
}

void TstFontSubstitutions::layoutNamesShowLiberation()
{
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, underline);
    QFETCH(QString, shownIn);
    QFETCH(int, pixelSize);

    QFont font(family, pointSize);
    font.setUnderline(underline);
    const QFontInfo info(font);
    QCOMPARE(info.family(), shownIn);
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.style(), QFont::StyleNormal);
    QCOMPARE(info.weight(), int(QFont::Normal));
    // Through the font list: no font of the layout's names is installed here.
    QVERIFY(!QFontDatabase::families().contains(family) || family.startsWith(u"Liberation"));
    QCOMPARE(QFont::substitutes(family), QStringList());
}

QTEST_MAIN(TstFontSubstitutions)
#include "tst_fontsubstitutions.moc"
