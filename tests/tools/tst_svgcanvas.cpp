// The SVG canvas on its own: which element each operation becomes and where its coordinates lie.
#include "svgcanvas.h"

#include <QtTest>
#include <functional>
#include <string>

namespace {

using Drawing = std::function<void(render::SvgCanvas&)>;

// The document's elements between the <svg> start tag and its end tag.
QString body(const render::SvgCanvas& canvas)
{
    const QString document = QString::fromStdString(canvas.document());
    // The search for the closing bracket starts at "<svg" because the XML declaration before it
    // ends in the same two characters; the 2 steps over them. With nothing drawn the end tag
    // follows at once, the length comes to 0 and the result is the empty string that some rows
    // expect.
    const int start
        = document.indexOf(QLatin1String(">\n"), document.indexOf(QLatin1String("<svg"))) + 2;
    return document.mid(start, document.lastIndexOf(QLatin1String("</svg>")) - start);
}

} // namespace

// Lets addColumn and QFETCH carry a drawing function through the data table; the macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Drawing)

class tst_SvgCanvas : public QObject {
    Q_OBJECT

private slots:
    void elements_data();
    void elements();
    void document();
};

void tst_SvgCanvas::elements_data()
{
    QTest::addColumn<Drawing>("drawing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fill of the whole area") << Drawing([](render::SvgCanvas& c) {
        c.setBrushColor({ 1, 2, 3 });
        c.fillRect(0, 0, 40, 30);
    }) << "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#010203\"/>\n";
    // The arguments are edges: left, top, right, bottom. Cut to the 40 by 30 area, INT32_MIN and
    // -5 become 0 and INT32_MAX becomes 40, so the height is 10 and not 15. No brush was set, so
    // white is the starting colour.
    QTest::newRow("fill clipped to the area")
        << Drawing([](render::SvgCanvas& c) { c.fillRect(INT32_MIN, -5, INT32_MAX, 10); })
        << "<rect x=\"0\" y=\"0\" width=\"40\" height=\"10\" fill=\"#FFFFFF\"/>\n";
    QTest::newRow("empty fill") << Drawing([](render::SvgCanvas& c) { c.fillRect(10, 10, 10, 20); })
                                << "";
    QTest::newRow("fill wholly outside")
        << Drawing([](render::SvgCanvas& c) { c.fillRect(50, 0, 60, 10); }) << "";
    // Width 1 puts both ends half a pixel further, 15 20 becoming 15.5 20.5, whereas the width 2
    // row below keeps its numbers as given.
    QTest::newRow("width 1 runs through pixel centres")
        << Drawing([](render::SvgCanvas& c) {
               c.setPenColor({ 0, 255, 0 });
               c.setPenWidth(1);
               c.moveTo(15, 20);
               c.lineTo(35, 20);
           })
        << "<line x1=\"15.5\" y1=\"20.5\" x2=\"35.5\" y2=\"20.5\" stroke=\"#00FF00\" "
           "stroke-width=\"1\"/>\n";
    QTest::newRow("width 2 runs along pixel edges") << Drawing([](render::SvgCanvas& c) {
        c.setPenWidth(2);
        c.moveTo(20, 25);
        c.lineTo(20, 5);
    }) << "<line x1=\"20\" y1=\"25\" x2=\"20\" y2=\"5\" stroke=\"#000000\" stroke-width=\"2\"/>\n";
    // Without a moveTo the line starts at 0 0, the current point of a new canvas.
    QTest::newRow("width 0 draws as 1")
        << Drawing([](render::SvgCanvas& c) {
               c.setPenWidth(0);
               c.lineTo(1, 1);
           })
        << "<line x1=\"0.5\" y1=\"0.5\" x2=\"1.5\" y2=\"1.5\" stroke=\"#000000\" "
           "stroke-width=\"1\"/>\n";
    // The half is added to the signed value: -1 becomes -0.5, whose whole part alone would lose
    // the sign, and INT32_MAX becomes 2147483647.5, which 32-bit arithmetic cannot hold.
    QTest::newRow("negative coordinates centred")
        << Drawing([](render::SvgCanvas& c) {
               c.moveTo(-1, INT32_MIN);
               c.lineTo(-3, INT32_MAX);
           })
        << "<line x1=\"-0.5\" y1=\"-2147483647.5\" x2=\"-2.5\" y2=\"2147483647.5\" "
           "stroke=\"#000000\" stroke-width=\"1\"/>\n";
    QTest::newRow("line to the current point paints nothing") << Drawing([](render::SvgCanvas& c) {
        c.moveTo(7, 8);
        c.lineTo(7, 8);
    }) << "";
    // lineTo leaves the current point at its end, and a change of pen colour does not move it: the
    // second line starts at 2 0, in red.
    QTest::newRow("lines chain from the end of the last")
        << Drawing([](render::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(2, 0);
               c.setPenColor({ 255, 0, 0 });
               c.lineTo(2, 2);
           })
        << "<line x1=\"0.5\" y1=\"0.5\" x2=\"2.5\" y2=\"0.5\" stroke=\"#000000\" "
           "stroke-width=\"1\"/>\n"
           "<line x1=\"2.5\" y1=\"0.5\" x2=\"2.5\" y2=\"2.5\" stroke=\"#FF0000\" "
           "stroke-width=\"1\"/>\n";
    QTest::newRow("elements keep the drawing order")
        << Drawing([](render::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(0, 3);
               c.fillRect(0, 0, 1, 1);
           })
        << "<line x1=\"0.5\" y1=\"0.5\" x2=\"0.5\" y2=\"3.5\" stroke=\"#000000\" "
           "stroke-width=\"1\"/>\n"
           "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#FFFFFF\"/>\n";
}

void tst_SvgCanvas::elements()
{
    QFETCH(Drawing, drawing);
    QFETCH(QString, expected);

    // A new canvas for each row, so colours, pen width and current point start afresh.
    render::SvgCanvas canvas(40, 30);
    drawing(canvas);
    QCOMPARE(body(canvas), expected);
}

void tst_SvgCanvas::document()
{
    render::SvgCanvas canvas(500, 200);
    const std::string document = canvas.document();
    QCOMPARE(QString::fromStdString(document),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"500\" "
                       "height=\"200\" viewBox=\"0 0 500 200\" shape-rendering=\"crispEdges\" "
                       "stroke-linecap=\"butt\">\n"
                       "</svg>\n"));
}

QTEST_APPLESS_MAIN(tst_SvgCanvas)
#include "tst_svgcanvas.moc"
