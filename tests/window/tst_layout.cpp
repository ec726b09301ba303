// The stored layout of the main window: every control with its class, place, size, texts, hints,
// fonts, colours, ranges, visibility and tab order, the menu, and the bindings of events to
// handlers, checked against the design; and that the layout's inputs are the plot's defaults.
#include "plot/params.h"
#include "ui/authorsite.h"
#include "ui/tcombobox.h"
#include "ui/tgroupbox.h"
#include "ui/tlabel.h"
#include "ui/tmemo.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"
#include "windowtest.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QXmlStreamReader>

using windowtest::control;

namespace {

const QString periodsHint = QStringLiteral("Число отображаемых периодов");
const QString amplitudeHint = QStringLiteral("Амплитуда колебания");
const QString curveColourHint = QStringLiteral("Цвет графика");
const QString phaseHint = QStringLiteral("Начальный угол");
// Taken from the program's own constant, so the row of Link_wuk follows a change of the address;
// siteAddress() checks that it is a usable one.
const QString site = QString::fromUtf8(ui::authorSite);
// A geometry row whose size is empty: the control is sized to its caption.
constexpr QSize sizedToCaption { 0, 0 };

// What a control shows as its caption or text.
QString captionOf(const QWidget* w)
{
    // The casts accept derived classes, so ui::TLabel is read as a QLabel here.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    if (auto* button = qobject_cast<const QPushButton*>(w))
        return button->text();
    if (auto* spin = qobject_cast<const ui::TSpinEdit*>(w))
        return spin->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    // Any other class counts as having no caption. That is why the row of Memo1 expects none
    // although the memo holds text, which aboutText() checks.
    return {};
}

// One connection of the layout file, in the file's own spelling. The receiver isn't kept, since it
// has to be the window each time; bindingsOfLayoutFile() marks a connection that goes elsewhere in
// its slot.
struct Binding {
    QString sender;
    QString signal;
    QString slot;
    // Compares all three strings; QList::contains() in layoutBindsTheDesignsEvents() depends on
    // it.
    friend bool operator==(const Binding&, const Binding&) = default;
};

// Reads the connections straight from the layout's XML, without building a window. Each loop
// handles one level of nesting: readNextStartElement() returns false at the end of the enclosing
// element, and an element that isn't wanted has to be skipped whole, or its children would be
// taken for its siblings. If the file can't be opened the list is empty, which
// layoutBindsTheDesignsEvents() reports as a wrong number of bindings.
QList<Binding> bindingsOfLayoutFile()
{
    QFile file(QStringLiteral(ZELKS_UI_FILE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Binding> bindings;
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() != u"ui") {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != u"connections") {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) { // <connection>
                Binding binding;
                QString receiver;
                while (xml.readNextStartElement()) {
                    // Reading the text moves on to the element's end tag, which has the same name,
                    // so the comparisons below still see the right one. Child elements are skipped
                    // because an entry with nested elements would otherwise be a reading error.
                    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    if (xml.name() == u"sender")
                        binding.sender = text;
                    else if (xml.name() == u"signal")
                        binding.signal = text;
                    else if (xml.name() == u"receiver")
                        receiver = text;
                    else if (xml.name() == u"slot")
                        binding.slot = text;
                }
                // Every event is bound to a handler of the window.
                if (receiver == u"TForm1")
                    bindings.append(binding);
                else
                    bindings.append({ binding.sender, binding.signal, "not the window" });
            }
        }
    }
    return bindings;
}

// The design's bindings: control, its event, the handler of TForm1.
const QList<Binding> designBindings = {
    { "Ekran", "Paint(QObject*)", "EkranPaint(QObject*)" },
    { "Link_wuk", "Click(QObject*)", "Link_wukClick(QObject*)" },
    { "Button1", "Click(QObject*)", "Button1Click(QObject*)" },
    { "TForm1", "Resize(QObject*)", "FormResize(QObject*)" },
    { "N3", "triggered()", "N3Click()" },
    { "N2", "triggered()", "N2Click()" },
    { "NumP1", "Change(QObject*)", "NumP1Change(QObject*)" },
    { "Amplitud1", "Change(QObject*)", "period1Change(QObject*)" },
    { "Color3", "Click(QObject*)", "Color3Click(QObject*)" },
    { "Phase1", "Change(QObject*)", "Phase1Change(QObject*)" },
    { "NumP2", "Change(QObject*)", "NumP1Change(QObject*)" },
    { "Amplitud2", "Change(QObject*)", "period1Change(QObject*)" },
    { "Color4", "Click(QObject*)", "Color4Click(QObject*)" },
    { "period1", "Change(QObject*)", "period1Change(QObject*)" },
    { "Detail1", "Change(QObject*)", "Detail1Change(QObject*)" },
    { "Color1", "Click(QObject*)", "Color1Click(QObject*)" },
    { "Color2", "Click(QObject*)", "Color2Click(QObject*)" },
    { "Color5", "Click(QObject*)", "Color5Click(QObject*)" },
};

// Bare names without parameters, 15 in all. The 18 bindings above use each at least once:
// period1Change serves three controls and NumP1Change two, the others one each.
const QStringList handlerNames = { "Color1Click", "EkranPaint", "Color2Click", "Color3Click",
    "period1Change", "Detail1Change", "NumP1Change", "Color4Click", "Color5Click", "FormResize",
    "Phase1Change", "N3Click", "N2Click", "Button1Click", "Link_wukClick" };

} // namespace

// Lets the data tables carry these two types through addColumn() and QFETCH. The macro has to
// stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(plot::SpinRange)
Q_DECLARE_METATYPE(plot::Rgb)

class TstLayout : public windowtest::WindowTest {
    Q_OBJECT

private slots:
    // Qt Test calls these slots itself and pairs each one with the slot of the same name ending in
    // _data, so the two must be renamed together.
    void readingTheLayoutRunsNoHandler();
    void window();
    void icon();
    void controls_data();
    void controls();
    void storedOrder_data();
    void storedOrder();
    void labelsAreSizedToTheirCaptions();
    void captionsFit_data();
    void captionsFit();
    void groupBoxCaptionInTheFrameLine_data();
    void groupBoxCaptionInTheFrameLine();
    void siteAddress();
    void fonts_data();
    void fonts();
    void spinBoxes_data();
    void spinBoxes();
    void swatches_data();
    void swatches();
    void phaseBox();
    void aboutText();
    void menu();
    void focusAndTabOrder_data();
    void focusAndTabOrder();
    void layoutBindsTheDesignsEvents();
    void bindingReachesItsHandler_data();
    void bindingReachesItsHandler();
    void defaultsAreThePlotDefaults();
};

void TstLayout::readingTheLayoutRunsNoHandler()
{
    // Every handler of the window ends in EkranPaint or changes the window; a fresh window that
    // was never shown has drawn no picture and is still where the layout put it.
    TForm1 fresh;
    // Building a window is expected to make the global Form1 point at it, so from here on Form1
    // means this window and not the one in m_form.
    QCOMPARE(Form1, &fresh);
    QVERIFY(control<ui::TPaintBox>(&fresh, "Ekran")->picture().isNull());
    QVERIFY(!fresh.isVisible());
    // Shows that the stored values had been set by now, so the missing picture isn't just the sign
    // of an empty window.
    QCOMPARE(control<ui::TSpinEdit>(&fresh, "NumP1")->text(), QStringLiteral("4"));
}

void TstLayout::window()
{
    TForm1& form = *m_form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Зелки"));
    QCOMPARE(form.pos(), QPoint(197, 121));
    QCOMPARE(form.size(), QSize(482, 400));
    // Eight pixels more than the 482 of the window without its frame.
    QCOMPARE(form.outerWidth(), 490);
    QCOMPARE(form.minimumSize(), QSize(482, 400));
    // The largest height equals the smallest, 400, so the user can change only the width, and only
    // make it larger than 482.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, 400));
    QCOMPARE(form.windowState(), Qt::WindowNoState);
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);

    // Below the menu bar a client area of 482 x 382: the plot area's 361 rows, one free row, and
    // the status bar, 20 high, along the bottom with a sizing grip and no text yet.
    QCOMPARE(control(&form, "MainMenu1")->geometry(), QRect(0, 0, 482, 18));
    QCOMPARE(form.centralWidget()->geometry(), QRect(0, 18, 482, 362));
    auto* status = control<QStatusBar>(&form, "StatusBar1");
    // The three parts fill the height without a gap: 18 for the menu bar and 362 for the central
    // widget make 380, where the status bar starts, and its 20 rows end at 400.
    QCOMPARE(status->geometry(), QRect(0, 380, 482, 20));
    QVERIFY(status->isSizeGripEnabled());
    QVERIFY(status->currentMessage().isEmpty());
    QVERIFY(status->statusTip().isEmpty());
}

void TstLayout::icon()
{
    QList<QSize> sizes = m_form->windowIcon().availableSizes();
    // Sorted by width so that the comparison doesn't depend on the order in which the icon lists
    // its sizes.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize> { { 16, 16 }, { 32, 32 } }));
    for (int size : { 16, 32 }) {
        // Loaded from the resource rather than taken from the window's icon, because a pixmap made
        // for the screen need not keep the indexed format of the stored image.
        const QImage image(QStringLiteral(":/icons/zelks-%1.png").arg(size));
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(image.format(), QImage::Format_Indexed8);
    }
}

void TstLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<Qt::FocusPolicy>("focus");

    // Adds one row. The control's name serves both as the tag shown on failure and as the object
    // name to look for, so it has to be unique in the table.
    const auto row
        = [](const char* name, const char* cls, const char* parent, QRect geometry,
              const QString& caption, const QString& hint, bool visible, Qt::FocusPolicy focus) {
              QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(cls)
                                  << QString::fromLatin1(parent) << geometry << caption << hint
                                  << visible << focus;
          };
    const QString none;
    const auto label = Qt::NoFocus;
    // Strong focus means by Tab and by click but not by the wheel, so turning the wheel over a
    // spin box doesn't move the focus there.
    const auto strong = Qt::StrongFocus;

    row("Ekran", "ui::TPaintBox", "centralwidget", { 0, 0, 361, 361 }, none, none, true,
        Qt::NoFocus);
    // The inner braces give the place and the size. Link_wuk, Button1 and Memo1 make up the about
    // view, so they are expected to be hidden until N2Click() shows them.
    row("Link_wuk", "ui::TLabel", "centralwidget", { { 176, 296 }, sizedToCaption }, site, site,
        false, label);
    row("GrBox1", "ui::TGroupBox", "centralwidget", { 365, 0, 116, 89 }, "График1", none, true,
        Qt::NoFocus);
    row("GrBox2", "ui::TGroupBox", "centralwidget", { 365, 93, 116, 116 }, "График2", none, true,
        Qt::NoFocus);
    row("GrBox3", "ui::TGroupBox", "centralwidget", { 365, 214, 116, 132 }, none, none, true,
        Qt::NoFocus);
    row("Button1", "ui::TButton", "centralwidget", { 176, 336, 145, 25 }, "OK", none, false,
        strong);
    row("Memo1", "ui::TMemo", "centralwidget", { 0, 32, 481, 265 }, none, none, false, strong);

    // From here on places are relative to the group box: NumP1 at (3, 19) in GrBox1, which is at
    // (365, 0), is at (368, 19) in the central widget.
    row("Label5", "QLabel", "GrBox1", { 49, 43, 58, 13 }, "Амплитуда", amplitudeHint, true, label);
    row("Label7", "QLabel", "GrBox1", { 49, 23, 56, 13 }, "Число пер.", periodsHint, true, label);
    row("Label3", "QLabel", "GrBox1", { 84, 67, 25, 13 }, "Цвет", curveColourHint, true, label);
    row("NumP1", "ui::TSpinEdit", "GrBox1", { 3, 19, 41, 22 }, "4", periodsHint, true, strong);
    row("Amplitud1", "ui::TSpinEdit", "GrBox1", { 3, 40, 41, 22 }, "30", amplitudeHint, true,
        strong);
    row("Color3", "ui::TStaticText", "GrBox1", { 5, 66, 76, 17 }, none, curveColourHint, true,
        Qt::NoFocus);

    row("Label12", "QLabel", "GrBox2", { 55, 73, 27, 13 }, "Фаза", phaseHint, true, label);
    row("Label11", "QLabel", "GrBox2", { 49, 23, 56, 13 }, "Число пер.", periodsHint, true, label);
    row("Label10", "QLabel", "GrBox2", { 49, 47, 58, 13 }, "Амплитуда", amplitudeHint, true, label);
    row("Label8", "QLabel", "GrBox2", { 84, 95, 25, 13 }, "Цвет", curveColourHint, true, label);
    // The wheel takes the focus of no control.
    row("Phase1", "ui::TComboBox", "GrBox2", { 5, 68, 47, 21 }, "90", phaseHint, true, strong);
    row("NumP2", "ui::TSpinEdit", "GrBox2", { 3, 19, 41, 22 }, "8", periodsHint, true, strong);
    row("Amplitud2", "ui::TSpinEdit", "GrBox2", { 3, 43, 41, 22 }, "8", amplitudeHint, true,
        strong);
    row("Color4", "ui::TStaticText", "GrBox2", { 5, 93, 76, 17 }, none, curveColourHint, true,
        Qt::NoFocus);

    row("Label4", "QLabel", "GrBox3", { 45, 44, 48, 13 }, "Масштаб", none, true, label);
    row("Label6", "QLabel", "GrBox3", { 45, 20, 67, 13 }, "Деталировка", none, true, label);
    row("Label9", "QLabel", "GrBox3", { 25, 68, 81, 13 }, "Цвет 3 графика", curveColourHint, true,
        label);
    row("Label1", "QLabel", "GrBox3", { 25, 104, 56, 13 }, "Цвет фона", "Цвет фона", true, label);
    row("Label2", "QLabel", "GrBox3", { 25, 86, 52, 13 }, "Цвет осей", "Цвет осевых линий", true,
        label);
    row("period1", "ui::TSpinEdit", "GrBox3", { 3, 43, 41, 22 }, "13", none, true, strong);
    row("Detail1", "ui::TSpinEdit", "GrBox3", { 3, 19, 41, 22 }, "5", none, true, strong);
    row("Color1", "ui::TStaticText", "GrBox3", { 3, 103, 17, 17 }, none, "Цвет фона", true,
        Qt::NoFocus);
    row("Color2", "ui::TStaticText", "GrBox3", { 3, 85, 17, 17 }, none, "Цвет осевых линий", true,
        Qt::NoFocus);
    row("Color5", "ui::TStaticText", "GrBox3", { 3, 67, 17, 17 }, none, curveColourHint, true,
        Qt::NoFocus);
}

void TstLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, visible);
    QFETCH(Qt::FocusPolicy, focus);

    // Searches for all controls of that name rather than the first, so a second one with the same
    // name fails the row.
    const QList<QWidget*> found = m_form->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    const QWidget* w = found.front();
    // The class name has to match exactly, namespace included: a plain QSpinBox or QLabel in place
    // of one of the ui classes would fail here.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget()->objectName(), parentName);
    // Link_wuk has no size in the table, so its geometry is checked at the end instead, once it
    // has been shown.
    if (geometry.size() != sizedToCaption)
        QCOMPARE(w->geometry(), geometry);
    QCOMPARE(captionOf(w), caption);
    QCOMPARE(w->statusTip(), hint);
    QVERIFY(w->toolTip().isEmpty());
    QCOMPARE(w->isVisible(), visible);
    // A control made of several parts may hand its focus to one of them. The policy that counts is
    // then that of the part, so it is read through the proxy.
    QCOMPARE(w->focusProxy() ? w->focusProxy()->focusPolicy() : w->focusPolicy(), focus);
    if (geometry.size() == sizedToCaption) {
        // A label sized to its caption takes that size when it is first shown.
        if (!w->isVisible())
            m_form->N2Click();
        QVERIFY(w->isVisible());
        QCOMPARE(w->pos(), geometry.topLeft());
        QCOMPARE(w->size(), w->sizeHint());
    }
}

void TstLayout::storedOrder_data()
{
    // Later siblings lie above earlier ones, so the controls that take input come after the
    // labels and the plot area of the same parent.
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("window") << "centralwidget"
                            << QStringList { "Ekran", "Link_wuk", "GrBox1", "GrBox2", "GrBox3",
                                   "Button1", "Memo1" };
    QTest::newRow("GrBox1") << "GrBox1"
                            << QStringList { "Label5", "Label7", "Label3", "NumP1", "Amplitud1",
                                   "Color3" };
    QTest::newRow("GrBox2") << "GrBox2"
                            << QStringList { "Label12", "Label11", "Label10", "Label8", "Phase1",
                                   "NumP2", "Amplitud2", "Color4" };
    QTest::newRow("GrBox3") << "GrBox3"
                            << QStringList { "Label4", "Label6", "Label9", "Label1", "Label2",
                                   "period1", "Detail1", "Color1", "Color2", "Color5" };
}

void TstLayout::storedOrder()
{
    QFETCH(QString, parentName);
    QFETCH(QStringList, children);
    QStringList names;
    // children() lists widgets from the bottom of the stack to the top, so it shows the stored
    // order as long as nothing has been raised. Children that aren't widgets are left out.
    for (const QObject* child : control(m_form.get(), qPrintable(parentName))->children())
        if (child->isWidgetType())
            names << child->objectName();
    QCOMPARE(names, children);
}

void TstLayout::labelsAreSizedToTheirCaptions()
{
    // The pattern picks the labels by object name, since other controls may be built on QLabel or
    // contain one. The 13 are Label1 to Label12 and Link_wuk.
    const QList<QLabel*> labels
        = m_form->findChildren<QLabel*>(QRegularExpression("^Label|^Link_"));
    QCOMPARE(labels.size(), 13);
    // With the about view shown, so that its link is on the screen too.
    m_form->N2Click();
    for (const QLabel* label : labels) {
        // The messages carry the label's name because one test runs through all the labels, and a
        // bare failure wouldn't tell which one is wrong.
        QVERIFY2(label->size() == label->sizeHint(), qPrintable(label->objectName()));
        QVERIFY2(label->alignment() == (Qt::AlignLeft | Qt::AlignVCenter),
            qPrintable(label->objectName()));
    }
}

// The first columns are what the layout asks for, the columns from shownIn on what the screen
// really gets. The pixel sizes belong to 96 dots per inch: 8 points are 8 x 96 / 72 = 10.67, shown
// as 11, and 12 points are exactly 16. Another screen resolution or a missing Liberation font
// makes these rows fail.
void TstLayout::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<QColor>("colour");

    // Asked of the application's palette, so the rows without a colour of their own hold under any
    // colour scheme.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    QTest::newRow("window") << "TForm1"
                            << "MS Sans Serif" << 8 << false << "Liberation Sans" << 11 << 12
                            << windowText;
    QTest::newRow("a label") << "Label6"
                             << "MS Sans Serif" << 8 << false << "Liberation Sans" << 11 << 12
                             << windowText;
    QTest::newRow("a spin box") << "NumP1"
                                << "MS Sans Serif" << 8 << false << "Liberation Sans" << 11 << 12
                                << windowText;
    QTest::newRow("the OK button")
        << "Button1"
        << "MS Sans Serif" << 8 << false << "Liberation Sans" << 11 << 12 << windowText;
    QTest::newRow("the about text")
        << "Memo1"
        << "Arial" << 12 << false << "Liberation Sans" << 16 << 17 << windowText;
    QTest::newRow("the web address")
        << "Link_wuk"
        << "Times New Roman" << 12 << true << "Liberation Serif" << 16 << 17 << QColor(0, 0, 255);
}

void TstLayout::fonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(bool, underline);
    QFETCH(QString, shownIn);
    QFETCH(int, pixelSize);
    QFETCH(int, lineHeight);
    QFETCH(QColor, colour);

    // The window itself appears in the table under its class name and is taken directly; the other
    // names are looked up inside it.
    const QWidget* w = name == u"TForm1" ? m_form.get() : control(m_form.get(), qPrintable(name));
    // The about view's controls take their fonts when they are first shown.
    if (w->isHidden())
        m_form->N2Click();
    QVERIFY(w->isVisible());
    const QFont font = w->font();
    // font() returns the family that was asked for, even when it isn't installed. Only QFontInfo
    // below tells which family is used in its place.
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(font.underline(), underline);
    QCOMPARE(font.weight(), QFont::Normal);
    QCOMPARE(font.italic(), false);
    const QFontInfo info(font);
    QCOMPARE(info.family(), shownIn);
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(QFontMetrics(font).height(), lineHeight);
    QCOMPARE(w->palette().color(QPalette::WindowText), colour);
}

// The expected limits come from plot/params.h, so the layout can't drift away from the ranges the
// plot works with: a change on one side alone fails here.
void TstLayout::spinBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<plot::SpinRange>("range");
    QTest::newRow("NumP1") << "NumP1" << plot::ranges::NumP1;
    QTest::newRow("Amplitud1") << "Amplitud1" << plot::ranges::Amplitud1;
    QTest::newRow("NumP2") << "NumP2" << plot::ranges::NumP2;
    QTest::newRow("Amplitud2") << "Amplitud2" << plot::ranges::Amplitud2;
    QTest::newRow("period1") << "period1" << plot::ranges::period1;
    QTest::newRow("Detail1") << "Detail1" << plot::ranges::Detail1;
}

void TstLayout::spinBoxes()
{
    QFETCH(QString, name);
    QFETCH(plot::SpinRange, range);
    const auto* spin = control<ui::TSpinEdit>(m_form.get(), qPrintable(name));
    QCOMPARE(spin->MinValue(), range.minValue);
    QCOMPARE(spin->MaxValue(), range.maxValue);
    QCOMPARE(spin->Value(), range.initial);
    // The number and the text in the edit field are checked apart, since the field could show
    // something other than the value held.
    QCOMPARE(spin->text(), QString::number(range.initial));
    QCOMPARE(spin->Increment(), 1);
}

// These are the starting colours by the names the plot code uses. The word after the control's
// name in a tag says what the swatch colours.
void TstLayout::swatches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<plot::Rgb>("colour");
    QTest::newRow("Color1 background") << "Color1" << plot::clBlack;
    QTest::newRow("Color2 axes") << "Color2" << plot::clGray;
    QTest::newRow("Color3 upper curve") << "Color3" << plot::clLime;
    QTest::newRow("Color4 middle curve") << "Color4" << plot::clBlue;
    QTest::newRow("Color5 lower curve") << "Color5" << plot::clRed;
}

void TstLayout::swatches()
{
    QFETCH(QString, name);
    QFETCH(plot::Rgb, colour);
    const auto* swatch = control<ui::TStaticText>(m_form.get(), qPrintable(name));
    QVERIFY(swatch->rgb() == colour);
    // The swatch gives its colour in two forms, the plot's and Qt's, and the two must agree.
    QCOMPARE(swatch->Color(), QColor(colour.red, colour.green, colour.blue));
    // The swatch shows its colour over its whole rectangle.
    const QImage shown = windowtest::onScreen(swatch);
    QCOMPARE(shown.pixel(0, 0), shown.pixel(shown.width() - 1, shown.height() - 1));
    // The colour is read in the middle, away from any edge: for Color3, 76 by 17, that is the
    // pixel (38, 8).
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), swatch->Color());
}

void TstLayout::phaseBox()
{
    const auto* phase = control<ui::TComboBox>(m_form.get(), "Phase1");
    QStringList items;
    for (int i = 0; i < phase->count(); ++i)
        items << phase->itemText(i);
    QCOMPARE(items, (QStringList { "0", "90", "180", "270" }));
    // Items count from 0, so index 1 is the second entry, 90.
    QCOMPARE(phase->ItemIndex(), 1);
    QCOMPARE(phase->currentText(), QStringLiteral("90"));
    QVERIFY(phase->isEditable());
    // The user may type another angle, but it isn't added to the list, which keeps its four
    // entries.
    QCOMPARE(phase->insertPolicy(), QComboBox::NoInsert);
}

void TstLayout::aboutText()
{
    auto* memo = control<ui::TMemo>(m_form.get(), "Memo1");
    // The text, read before the memo is first shown and as it is shown.
    const QString stored = memo->toPlainText();
    m_form->N2Click();
    QVERIFY(memo->isVisible());
    // Lets the pending show and resize events run, so that the lines are broken for the final
    // width before they are counted below.
    QCoreApplication::processEvents();
    // Showing the memo gives it its font and alignment; neither may alter the text.
    QCOMPARE(memo->document()->toPlainText(), stored);
    const QStringList lines = memo->toPlainText().split(u'\n');
    // Compared character by character, with the spelling, the two empty lines and the space at the
    // end of most lines. Tidying a string here without the same change in the layout breaks the
    // test.
    const QStringList expected = {
        "Программа позволяет узнать форму сигнала состоящего из ",
        "двух. Нижний график представляет собой сумму верхнего и ",
        "среднего. При запуске программы нижний график ",
        "отображает сигнал в котором присутсвует вторая гармоника. ",
        "Изменяя число отображаемых периодов можно наблюдать ",
        "изменение результирующего сигнала. При разности фаз 0 ",
        "градусов и одинаковом числе периодов видим резонанс. ",
        "Деталировка позволяет увеличить или уменьшить точность ",
        "совпадения крывых теоретическим.",
        "",
        "Все права на программу принадлежат её автору.",
        "Программа создана: 9 сентября 2005г.",
        "",
        "Сайт автора:",
    };
    QCOMPARE(lines, expected);
    // The alignment also has a vertical part, which the mask removes before the comparison.
    QCOMPARE(memo->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(memo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignHCenter);
    QCOMPARE(memo->frameShape(), QFrame::NoFrame);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Lines break between words; a word longer than a line breaks where the line ends.
    QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QVERIFY(!memo->isReadOnly());
    QVERIFY(memo->tabChangesFocus());
    // Its face is the window's: its own background lets the window show through.
    QCOMPARE(memo->palette().color(QPalette::Base).alpha(), 0);

    // Every line of the text takes one line of the box, as the layout breaks it, and the last
    // one ends above the web address.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    QTextCursor end(memo->document()->lastBlock());
    end.movePosition(QTextCursor::EndOfBlock);
    // cursorRect() counts from the top of the memo's viewport, which is the top of the memo as it
    // has no frame. Adding memo->y() makes it comparable with the link, which has the same parent.
    // With the memo at 32 and the link at 296, the last line may end at 266 at most: 32 + 266 =
    // 298, the two pixels allowed included.
    const int lastBottom = memo->cursorRect(end).bottom();
    const auto* link = control(m_form.get(), "Link_wuk");
    QVERIFY2(memo->y() + lastBottom <= link->y() + 2, qPrintable(QString::number(lastBottom)));

    const auto* ok = control<QPushButton>(m_form.get(), "Button1");
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());
}

void TstLayout::captionsFit_data()
{
    // The widths the layout was made with: each caption as wide as the font the layout names.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Kept apart from the widths in controls_data(), which are those of the labels as shown:
    // Label5 is 58 wide there but 55 here.
    QTest::addColumn<int>("designWidth");
    QTest::newRow("Label5") << "Label5"
                            << "Амплитуда" << 55;
    QTest::newRow("Label7") << "Label7"
                            << "Число пер." << 56;
    QTest::newRow("Label3") << "Label3"
                            << "Цвет" << 25;
    QTest::newRow("Label12") << "Label12"
                             << "Фаза" << 29;
    QTest::newRow("Label11") << "Label11"
                             << "Число пер." << 56;
    QTest::newRow("Label10") << "Label10"
                             << "Амплитуда" << 55;
    QTest::newRow("Label8") << "Label8"
                            << "Цвет" << 25;
    QTest::newRow("Label4") << "Label4"
                            << "Масштаб" << 46;
    QTest::newRow("Label6, the widest in its box") << "Label6"
                                                   << "Деталировка" << 68;
    QTest::newRow("Label9") << "Label9"
                            << "Цвет 3 графика" << 80;
    QTest::newRow("Label1") << "Label1"
                            << "Цвет фона" << 54;
    QTest::newRow("Label2") << "Label2"
                            << "Цвет осей" << 52;
}

void TstLayout::captionsFit()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, designWidth);
    const auto* label = control<QLabel>(m_form.get(), qPrintable(name));
    QCOMPARE(label->text(), caption);
    // In the font shown, within a couple of pixels of the width the layout gives it.
    const int width = label->fontMetrics().horizontalAdvance(caption);
    QVERIFY2(
        width <= designWidth + 2, qPrintable(QString("%1 px for %2").arg(width).arg(designWidth)));
    QVERIFY2(label->sizeHint().width() <= designWidth + 3,
        qPrintable(QString::number(label->sizeHint().width())));
    // Whole inside its group box, clear of the frame's two lines on either side.
    const auto* box = qobject_cast<const QGroupBox*>(label->parentWidget());
    QVERIFY(box);
    // right() is the last column the label covers. Label6 starts at 45 and is 67 wide, so it ends
    // at 111, and in a box of 116 it has to stay below 114.
    QVERIFY2(label->geometry().right() < box->width() - 2,
        qPrintable(QString("ends at %1 of %2").arg(label->geometry().right()).arg(box->width())));
    QVERIFY(label->x() >= 2);
}

void TstLayout::groupBoxCaptionInTheFrameLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("GrBox1, titled") << "GrBox1";
    QTest::newRow("GrBox2, titled") << "GrBox2";
    QTest::newRow("GrBox3, no title") << "GrBox3";
}

void TstLayout::groupBoxCaptionInTheFrameLine()
{
    QFETCH(QString, name);
    auto* box = control<QGroupBox>(m_form.get(), qPrintable(name));
    // The option is filled in by hand because the group box's own initStyleOption() is protected.
    // The title and the parts have to be set explicitly, since initFrom() copies only what any
    // widget has, such as its rectangle, font and palette.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle* style = box->style();
    const QRect frame
        = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect label
        = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int line = box->fontMetrics().height();

    // The frame's top line runs through the middle of the caption's line.
    QCOMPARE(frame.top(), line / 2 - 1);
    QCOMPARE(frame.bottom(), box->height() - 1);
    if (box->title().isEmpty()) {
        // GrBox3 has no title, so there must be no room kept for one. The pixel check below then
        // demands an unbroken line over its whole width.
        QVERIFY(label.isEmpty());
    } else {
        // The caption has to reach above and below the frame's top row, or cross it at least, so
        // that it sits in the line and not over or under it.
        QVERIFY(label.top() <= frame.top() && label.bottom() >= frame.top());
        QCOMPARE(label.width(), box->fontMetrics().horizontalAdvance(box->title()));
        QVERIFY(label.right() < box->width() - 2);
    }

    // On the screen: the frame line is drawn along the top except under the caption, and nothing
    // but the caption lies above it.
    const QImage shown = windowtest::onScreen(box);
    // The plain background colour. A pixel that differs from it counts as drawn, whatever colour
    // the style gives the line.
    const QRgb face = box->palette().color(QPalette::Window).rgb();
    const int frameRow = frame.top();
    // Two columns are left out at each side, where the frame's vertical lines and corners are.
    for (int x = 2; x < box->width() - 2; ++x) {
        // One column more on either side of the caption is let off as well, since the gap in the
        // line may be slightly wider than the text.
        const bool underCaption
            = !label.isEmpty() && x >= label.left() - 1 && x <= label.right() + 1;
        if (!underCaption)
            QVERIFY2(shown.pixel(x, frameRow) != face, qPrintable(QString("x %1").arg(x)));
        for (int y = 0; y < frameRow; ++y)
            if (!underCaption)
                QVERIFY2(shown.pixel(x, y) == face, qPrintable(QString("x %1 y %2").arg(x).arg(y)));
    }
    if (!label.isEmpty()) {
        // Counts the dark pixels in the caption's rectangle. The checks above would also pass if
        // the space were left free but nothing written in it; more than 20 dark pixels show that
        // there is text.
        int ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y)
            for (int x = label.left(); x <= label.right(); ++x)
                ink += qGray(shown.pixel(x, y)) < 128;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }

    // Every control at its stored place, inside the frame and clear of its lines.
    for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children are visited, because the geometry of a part inside a control, such
        // as the arrow of a spin box, is relative to that control and not to the group box.
        const QRect place = child->geometry();
        // The top row of a control has to lie more than two rows below the frame's first row: with
        // the frame at 5, a control at 19 is well clear.
        QVERIFY2(place.top() > frame.top() + 2, qPrintable(child->objectName()));
        QVERIFY2(place.left() >= frame.left() + 2, qPrintable(child->objectName()));
        QVERIFY2(place.right() <= frame.right() - 2, qPrintable(child->objectName()));
        QVERIFY2(place.bottom() <= frame.bottom() - 2, qPrintable(child->objectName()));
    }
}

void TstLayout::siteAddress()
{
    // One address, built in: the link's caption and its hint, a web address of its own.
    const auto* link = control<ui::TLabel>(m_form.get(), "Link_wuk");
    // Without this the label would keep a fixed size, and an address of another length would be
    // cut off or leave a clickable blank.
    QVERIFY(link->AutoSize());
    QCOMPARE(link->text(), site);
    QCOMPARE(link->statusTip(), site);
    // Plain text keeps Qt from guessing the format, so the address is shown exactly as it is
    // written.
    QCOMPARE(link->textFormat(), Qt::PlainText);
    // Strict mode refuses a malformed address, where the default mode would repair it and hide the
    // mistake.
    const QUrl url(site, QUrl::StrictMode);
    QVERIFY(url.isValid());
    QVERIFY(url.scheme() == u"https" || url.scheme() == u"http");
    // Checked on its own because an address can have a scheme and still name no host.
    QVERIFY(!url.host().isEmpty());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

void TstLayout::menu()
{
    auto* bar = control<QMenuBar>(m_form.get(), "MainMenu1");
    // menuBar() makes a new, empty bar when the window has none, so it is compared with the one
    // found by name.
    QCOMPARE(m_form->menuBar(), bar);
    auto* file = control<QMenu>(m_form.get(), "N1");
    auto* exit = control<QAction>(m_form.get(), "N3");
    auto* about = control<QAction>(m_form.get(), "N2");
    QVERIFY(file && exit && about);
    // The lists are compared whole, so an additional item or another order fails. The about item
    // stands on the bar itself and opens no menu.
    QCOMPARE(bar->actions(), (QList<QAction*> { file->menuAction(), about }));
    QCOMPARE(file->actions(), QList<QAction*> { exit });
    QCOMPARE(file->title(), QStringLiteral("Файл"));
    QCOMPARE(exit->text(), QStringLiteral("Выход"));
    QCOMPARE(about->text(), QStringLiteral("О программе"));
    QVERIFY(!about->menu());
    for (const QAction* item : { file->menuAction(), exit, about }) {
        QVERIFY(item->shortcut().isEmpty());
        // An ampersand would turn the letter after it into an access key and disappear from the
        // shown text.
        QVERIFY(!item->text().contains(u'&'));
        QVERIFY(!item->isCheckable());
        QVERIFY(item->icon().isNull());
        QVERIFY(item->statusTip().isEmpty());
        QVERIFY(item->isVisible() && item->isEnabled());
    }
}

void TstLayout::focusAndTabOrder_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("order");
    // The list begins and ends with NumP1, so it also checks that the focus goes round in a
    // circle. Reversed, it still starts at NumP1, and the same loop serves both directions. The
    // hidden OK button and memo don't appear in it.
    const QStringList forward
        = { "NumP1", "Amplitud1", "Phase1", "NumP2", "Amplitud2", "period1", "Detail1", "NumP1" };
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QTest::newRow("Tab") << Qt::KeyboardModifiers {} << forward;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers { Qt::ShiftModifier } << backward;
}

void TstLayout::focusAndTabOrder()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, order);
    // Both orders are counted from here, so the window has to open with the focus in NumP1.
    QVERIFY(control(m_form.get(), "NumP1")->hasFocus());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whatever has the focus at that moment, which may be a part inside a
        // control. Qt takes Tab with Shift held as a step backwards.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QVERIFY2(control(m_form.get(), qPrintable(order[i]))->hasFocus(), qPrintable(order[i]));
    }
}

void TstLayout::layoutBindsTheDesignsEvents()
{
    const QList<Binding> bindings = bindingsOfLayoutFile();
    // No two entries of the design are the same, so equal numbers together with the search below
    // prove that the file has no binding beyond the design's.
    QCOMPARE(bindings.size(), designBindings.size());
    for (const Binding& binding : designBindings)
        QVERIFY2(bindings.contains(binding), qPrintable(binding.sender + " " + binding.slot));
    QStringList bound;
    // Cuts the parameters off, as in NumP1Change(QObject*), which becomes NumP1Change, to match
    // the bare names of handlerNames.
    for (const Binding& binding : bindings)
        bound << binding.slot.left(binding.slot.indexOf(u'('));
    for (const QString& handler : handlerNames)
        QVERIFY2(bound.contains(handler), qPrintable(handler));
}

void TstLayout::bindingReachesItsHandler_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("slot");
    // The rows come from the layout file and not from designBindings, so a binding added to the
    // file is tested here without a change to this table.
    for (const Binding& b : bindingsOfLayoutFile())
        QTest::addRow("%s %s", qPrintable(b.sender), qPrintable(b.slot))
            << b.sender << b.signal << b.slot;
}

void TstLayout::bindingReachesItsHandler()
{
    QFETCH(QString, sender);
    QFETCH(QString, signal);
    QFETCH(QString, slot);
    // findChild() searches only below the window and never returns the window itself, so its own
    // Resize event needs this case.
    QObject* source = sender == u"TForm1" ? static_cast<QObject*>(m_form.get())
                                          : m_form->findChild<QObject*>(sender);
    QVERIFY(source);
    // Signatures are looked up as exact strings, so differences in spacing are removed first. The
    // digits 2 and 1 put before the names further down are what the SIGNAL and SLOT macros add,
    // and disconnect() needs them to tell a signal from a slot.
    const QByteArray signalName = QMetaObject::normalizedSignature(qPrintable(signal));
    const QByteArray slotName = QMetaObject::normalizedSignature(qPrintable(slot));
    // Checked before the disconnect so that a misspelt name is told apart from a connection that
    // is really missing.
    QVERIFY(source->metaObject()->indexOfSignal(signalName) >= 0);
    QVERIFY(TForm1::staticMetaObject.indexOfSlot(slotName) >= 0);
    // Disconnecting succeeds only for a connection that exists between exactly these two.
    QVERIFY(QObject::disconnect(source, QByteArray("2" + signalName).constData(), m_form.get(),
        QByteArray("1" + slotName).constData()));
}

// Ties the layout to the plot: an initial value changed in only one of the two places makes the
// window open with inputs or a picture other than the plot's defaults.
void TstLayout::defaultsAreThePlotDefaults()
{
    QCOMPARE(windowtest::inputsShown(m_form.get()), windowtest::inputsShowing({}));
    const auto* ekran = control<ui::TPaintBox>(m_form.get(), "Ekran");
    // The picture is drawn at the size of the plot area, 361 by 361, so the two can be compared
    // pixel by pixel.
    const QImage expected = windowtest::referencePicture(plot::PlotParams {}, { 361, 361 });
    QCOMPARE(ekran->picture(), expected);
    // The picture held and the pixels on the screen are checked separately, since a correct
    // picture could still be painted shifted, scaled or partly covered.
    QCOMPARE(windowtest::onScreen(ekran), expected);
}

ZELKS_WINDOW_TEST_MAIN(TstLayout)
#include "tst_layout.moc"
