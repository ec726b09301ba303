// The SVG canvas on its own: which element each operation becomes and where its coordinates lie,
// and that its few paths, read back, draw the very lines and fills of one element per operation,
// in an order that keeps every overlap of different colours.
#include "plot/renderer.h"
#include "support/svgdrawing.h"
#include "writers/svgcanvas.h"

#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using CanvasCalls = std::function<void(writers::SvgCanvas&)>;

// The document's elements between the <svg> start tag and its end tag.
QString body(const writers::SvgCanvas& canvas)
{
    // The XML declaration ends in ">\n" too, so the search for the end of the start tag begins at
    // "<svg"; the 2 steps over those two characters. A canvas on which nothing was painted gives
    // an empty string.
    const QString document = QString::fromStdString(canvas.document());
    const int start
        = document.indexOf(QLatin1String(">\n"), document.indexOf(QLatin1String("<svg"))) + 2;
    return document.mid(start, document.lastIndexOf(QLatin1String("</svg>")) - start);
}

// A whole picture as operations.
struct RecordedPicture {
    // Kept as a list so that one picture can be replayed into the SVG canvas and also handed to
    // svgtest::drawnBy, which makes the drawing to compare with.
    std::vector<plot::Operation> operations;
    int width = 361;
    int height = 361;
};

RecordedPicture rendered(const plot::PlotParams& params, int width = 361, int height = 361)
{
    plot::RecordingCanvas canvas;
    plot::render(params, width, height, canvas);
    return { canvas.operations(), width, height };
}

// Lines of a few colours and widths, anywhere around an area of 60 x 40, with fills between.
RecordedPicture scribble(unsigned seed, int count, std::int32_t reach)
{
    // A fixed seed repeats a picture from run to run. The distributions are left to the standard
    // library, and so is the order in which two coordinate() arguments are evaluated, so another
    // toolchain may get a different picture from the same seed.
    std::mt19937 random(seed);
    // Both axes use the same range: a reach of 30 gives -30 to 90, so lines start, end and pass
    // outside the area on every side.
    const auto coordinate
        = [&] { return std::uniform_int_distribution<std::int32_t>(-reach, reach + 60)(random); };
    const plot::Rgb colours[] = { plot::clRed, plot::clLime, plot::clBlue, plot::clGray };
    plot::RecordingCanvas canvas;
    // Black is not among the pen colours below, so no line matches this background and sameLines()
    // compares the order of every line near it.
    canvas.setBrushColor(plot::clBlack);
    canvas.fillRect(0, 0, 60, 40);
    for (int i = 0; i < count; ++i) {
        // Values 4 to 9 fall to the default, so about six operations in ten are lines. Case 3
        // fills only once in eight, about one operation in 80: some 19 fills in 1500.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            canvas.setPenColor(colours[random() % 4]);
            break;
        case 1:
            canvas.setPenWidth(std::uniform_int_distribution<std::int32_t>(0, 3)(random));
            break;
        case 2:
            canvas.moveTo(coordinate(), coordinate());
            break;
        case 3:
            if (random() % 8 == 0) {
                canvas.setBrushColor(colours[random() % 4]);
                // The corners are independent, so right may come before left or bottom before top.
                // Whatever becomes of such a fill, both drawings have to agree on it, since their
                // rectangles are counted.
                canvas.fillRect(coordinate(), coordinate(), coordinate(), coordinate());
            }
            break;
        default:
            canvas.lineTo(coordinate(), coordinate());
        }
    }
    return { canvas.operations(), 60, 40 };
}

QByteArray svgOf(const RecordedPicture& picture)
{
    writers::SvgCanvas canvas(picture.width, picture.height);
    plot::replay(picture.operations, canvas);
    const std::string document = canvas.document();
    // QByteArray copies the bytes here, so the result outlives the local string.
    return QByteArray(document.data(), static_cast<qsizetype>(document.size()));
}

using Key = std::pair<QString, int>;

// Colour and width together name a pen. The pair has an ordering, which std::map needs of its key.
Key keyOf(const svgtest::Line& line)
{
    return { line.stroke, line.width };
}

// The start comes before the end, so a line written backwards does not compare equal although it
// would cover the same pixels.
std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t> ends(const svgtest::Line& l)
{
    return { l.x1, l.y1, l.x2, l.y2 };
}

// Could the two lines share a pixel? Their boxes, widened by the wider pen, meet.
bool mayOverlap(const svgtest::Line& a, const svgtest::Line& b)
{
    // For two pens of width 1 the margin is 2: horizontal lines in rows 0 and 2 count as meeting,
    // those in rows 0 and 3 do not. Boxes are coarser than lines, so two diagonals may be accepted
    // that never touch; the order is then demanded of them as well.
    const std::int64_t margin = std::max(a.width, b.width) + 1;
    return std::min(a.x1, a.x2) <= std::max(b.x1, b.x2) + margin
        && std::min(b.x1, b.x2) <= std::max(a.x1, a.x2) + margin
        && std::min(a.y1, a.y2) <= std::max(b.y1, b.y2) + margin
        && std::min(b.y1, b.y2) <= std::max(a.y1, a.y2) + margin;
}

// The pairs of lines, as (earlier, later) in drawing order, whose columns come within the pens'
// reach of each other: every pair mayOverlap can accept, found by a sweep over the lines' x
// extents (each widened by its own pen) instead of by trying every pair.
std::vector<std::pair<std::size_t, std::size_t>> nearInX(
    const std::vector<const svgtest::Line*>& lines)
{
    struct Extent {
        std::int64_t left, right;
        // The index into lines, which is the drawing order; it survives the sort by left edge.
        std::size_t line;
    };
    std::vector<Extent> extents;
    extents.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const svgtest::Line& l = *lines[i];
        // Widening each line by its own pen allows a gap of both widths plus 2, never less than
        // the wider width plus 1 that mayOverlap allows. With pens of 1 and 3 the sweep accepts a
        // gap of 6 and mayOverlap one of 4, so no pair is lost.
        const std::int64_t reach = std::max(l.width, 0) + 1;
        extents.push_back({ std::min(l.x1, l.x2) - reach, std::max(l.x1, l.x2) + reach, i });
    }
    std::sort(extents.begin(), extents.end(),
        [](const Extent& a, const Extent& b) { return a.left < b.left; });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // The extents are sorted by left edge, so the first one starting beyond the right edge of
    // extent i ends the inner loop: all later ones start no further left. The sweep meets pairs in
    // column order, hence the min and max that put the earlier line first.
    for (std::size_t i = 0; i < extents.size(); ++i)
        for (std::size_t j = i + 1; j < extents.size() && extents[j].left <= extents[i].right; ++j)
            pairs.emplace_back(std::min(extents[i].line, extents[j].line),
                std::max(extents[i].line, extents[j].line));
    return pairs;
}

} // namespace

// Test data columns hold their values as meta-types, so both types are declared to Qt before
// addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CanvasCalls)
Q_DECLARE_METATYPE(RecordedPicture)

class TstSvgCanvas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, and a slot named with _data supplies the rows for
    // the test of the same name.
    void elements_data();
    void elements();
    void document();
    void sameLines_data();
    void sameLines();
    void startUpPictureIsSixElements();

private:
    // Not a slot, so Qt Test does not take it for a test of its own.
    static void pictures();
};

void TstSvgCanvas::pictures()
{
    QTest::addColumn<RecordedPicture>("picture");

    QTest::newRow("start-up picture") << rendered(plot::PlotParams {});
    plot::PlotParams crossing;
    crossing.Amplitud1 = 90;
    crossing.Amplitud2 = 70;
    crossing.Phase1 = 0;
    QTest::newRow("curves crossing each other") << rendered(crossing);
    plot::PlotParams dense;
    dense.NumP1 = 20;
    dense.Detail1 = 100;
    dense.period1 = 2;
    QTest::newRow("largest sample count on the start-up area") << rendered(dense);
    // A copy of dense, so NumP1 = 20 and Detail1 = 100 stay; only period1 and the width of the
    // area differ.
    plot::PlotParams wide = dense;
    wide.period1 = 50;
    QTest::newRow("largest sample count, wide area") << rendered(wide, 6320, 361);
    plot::PlotParams flat;
    flat.NumP2 = 0;
    flat.Amplitud1 = 200;
    QTest::newRow("upper curve over the whole area") << rendered(flat);
    plot::PlotParams offArea;
    offArea.Amplitud1 = 2000000;
    offArea.Amplitud2 = -3000;
    QTest::newRow("curves far outside the area") << rendered(offArea, 200, 150);
    // The arguments are seed, number of operations and reach. This row keeps its coordinates
    // within -30 to 90, so lines of different colours often meet; the next spreads them from
    // -100000 to 100060.
    QTest::newRow("lines near the area, many overlaps") << scribble(1, 3000, 30);
    QTest::newRow("lines far around the area") << scribble(2, 600, 100000);
    QTest::newRow("widths and fills mixed") << scribble(3, 1500, 10);
}

void TstSvgCanvas::sameLines_data()
{
    pictures();
}

// Compares the document, read back, with the drawing made straight from the operations. Lines may
// have moved between elements, so they are matched pen by pen first, and only then is the order of
// the elements checked, and only where two colours could meet. A failed check leaves the function
// at once, so the later steps can rely on the earlier ones.
void TstSvgCanvas::sameLines()
{
    QFETCH(RecordedPicture, picture);
    const svgtest::Drawing expected
        = svgtest::drawnBy(picture.operations, picture.width, picture.height);
    const svgtest::Drawing drawn = svgtest::readDrawing(svgOf(picture));
    QVERIFY(drawn.wellFormed);
    QCOMPARE(drawn.error, QString());

    // Fills stay whole and in order; the lines of each pen keep their order.
    QCOMPARE(drawn.rects.size(), expected.rects.size());
    for (qsizetype i = 0; i < drawn.rects.size(); ++i) {
        svgtest::Rect rect = drawn.rects[i];
        // Element numbers differ once lines share paths, so the expected number is put in before
        // the comparison and everything else about the rectangle must be equal.
        rect.element = expected.rects[i].element;
        QCOMPARE(rect, expected.rects[i]);
    }
    // Each expected line below takes a different line of the document, so with equal totals none
    // can be left over.
    QCOMPARE(drawn.lines.size(), expected.lines.size());
    // The lists point into drawn.lines, which is const and stays alive to the end of the test.
    std::map<Key, QList<const svgtest::Line*>> byPen;
    for (const svgtest::Line& line : drawn.lines)
        byPen[keyOf(line)] << &line;
    std::map<Key, qsizetype> next;
    // Where each line of the drawing order landed in the document.
    std::vector<const svgtest::Line*> placed;
    for (const svgtest::Line& line : expected.lines) {
        // A pen that the document lacks gets an empty list here and a zero index in next, so the
        // check below reports a missing line instead of reading past the end.
        const QList<const svgtest::Line*>& ofPen = byPen[keyOf(line)];
        qsizetype& index = next[keyOf(line)];
        QVERIFY2(index < ofPen.size(), "a line is missing");
        QCOMPARE(ends(*ofPen[index]), ends(line));
        // placed runs parallel to expected.lines: placed[i] is where the line drawn as number i
        // stands in the document. The checks below depend on this, since nearInX returns such
        // indexes.
        placed.push_back(ofPen[index++]);
    }
    // A line drawn after another of a different colour that it may cover stays above it; so
    // does a line drawn after a fill it may cover, and a fill after a line.
    for (const auto& [earlier, later] : nearInX(placed))
        if (placed[earlier]->stroke != placed[later]->stroke
            && mayOverlap(*placed[earlier], *placed[later])) {
            // Two lines of the same colour are not compared, since swapping them changes no pixel.
            // The comparison is strict, so lines of different colours may not share an element
            // either.
            QVERIFY2(placed[earlier]->element < placed[later]->element,
                qPrintable(QStringLiteral("line %1 went below line %2").arg(later).arg(earlier)));
        }
    for (qsizetype r = 0; r < expected.rects.size(); ++r)
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const svgtest::Rect& rect = expected.rects[r];
            const svgtest::Line& line = *placed[i];
            const std::int64_t margin = line.width + 1;
            // rect.x + rect.width is the first column beyond the fill, hence <= on that side and <
            // on the other. For a fill of columns 10 to 19 and a pen of width 1, the margin is 2:
            // a line ending at column 7 is apart, and so is one starting at 22.
            const bool apart = std::max(line.x1, line.x2) + margin < rect.x
                || rect.x + rect.width + margin <= std::min(line.x1, line.x2)
                || std::max(line.y1, line.y2) + margin < rect.y
                || rect.y + rect.height + margin <= std::min(line.y1, line.y2);
            if (line.stroke == rect.fill || apart)
                continue;
            // In the expected drawing the element numbers follow the operations, so they tell
            // which of the two was drawn last. The comparison below works both ways: a line may
            // neither sink below the fill nor rise above it.
            const bool lineAbove
                = expected.rects[r].element < expected.lines[static_cast<qsizetype>(i)].element;
            QCOMPARE(drawn.rects[r].element < placed[i]->element, lineAbove);
        }
}

void TstSvgCanvas::startUpPictureIsSixElements()
{
    // The fill, the axes, the baselines with the markers, and one path a curve.
    const svgtest::Drawing drawn = svgtest::readDrawing(svgOf(rendered(plot::PlotParams {})));
    QCOMPARE(drawn.elements, 6);
    // The number of lines is checked too, so that six elements cannot be reached by dropping some.
    QCOMPARE(drawn.lines.size(), 385);
}

void TstSvgCanvas::elements_data()
{
    // Each row draws on a fresh canvas of 40 x 30 and gives the exact text expected. Rows that set
    // nothing rely on the initial state: a black pen of width 1 at (0, 0) and a white brush.
    QTest::addColumn<CanvasCalls>("drawing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fill of the whole area") << CanvasCalls([](writers::SvgCanvas& c) {
        c.setBrushColor({ 1, 2, 3 });
        c.fillRect(0, 0, 40, 30);
    }) << "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#010203\"/>\n";
    // Left and top become 0 and right becomes 40. The edges have to be clipped before the width is
    // taken, since INT32_MAX - INT32_MIN does not fit in 32 bits.
    QTest::newRow("fill clipped to the area")
        << CanvasCalls([](writers::SvgCanvas& c) { c.fillRect(INT32_MIN, -5, INT32_MAX, 10); })
        << "<rect x=\"0\" y=\"0\" width=\"40\" height=\"10\" fill=\"#FFFFFF\"/>\n";
    QTest::newRow("empty fill") << CanvasCalls([](writers::SvgCanvas& c) {
        c.fillRect(10, 10, 10, 20);
    }) << "";
    QTest::newRow("fill wholly outside")
        << CanvasCalls([](writers::SvgCanvas& c) { c.fillRect(50, 0, 60, 10); }) << "";
    // An odd width adds 0.5 to both coordinates: y = 20 becomes 20.5 and the stroke covers exactly
    // pixel row 20.
    QTest::newRow("width 1 runs through pixel centres") << CanvasCalls([](writers::SvgCanvas& c) {
        c.setPenColor({ 0, 255, 0 });
        c.setPenWidth(1);
        c.moveTo(15, 20);
        c.lineTo(35, 20);
    }) << "<path stroke=\"#00FF00\" stroke-width=\"1\" d=\"M15.5 20.5l20 0\"/>\n";
    // An even width adds nothing: a stroke of 2 around x = 20 covers columns 19 and 20. The minus
    // sign itself separates the two numbers, so no space is written.
    QTest::newRow("width 2 runs along pixel edges") << CanvasCalls([](writers::SvgCanvas& c) {
        c.setPenWidth(2);
        c.moveTo(20, 25);
        c.lineTo(20, 5);
    }) << "<path stroke=\"#000000\" stroke-width=\"2\" d=\"M20 25l0-20\"/>\n";
    QTest::newRow("width 3 through centres again") << CanvasCalls([](writers::SvgCanvas& c) {
        c.setPenWidth(3);
        c.moveTo(2, 3);
        c.lineTo(-4, 9);
    }) << "<path stroke=\"#000000\" stroke-width=\"3\" d=\"M2.5 3.5l-6 6\"/>\n";
    QTest::newRow("width 0 draws as 1") << CanvasCalls([](writers::SvgCanvas& c) {
        c.setPenWidth(0);
        c.lineTo(1, 1);
    }) << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l1 1\"/>\n";
    // The vertical step of the first line would be 4294967295, more than 32 bits hold with a sign.
    // The second line ends near the area but starts far out, so it stands alone as well.
    QTest::newRow("far coordinates absolute, alone")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(-1, INT32_MIN);
               c.lineTo(-3, INT32_MAX);
               c.lineTo(5, 5);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" "
           "d=\"M-0.5 -2147483647.5L-2.5 2147483647.5\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M-2.5 2147483647.5L5.5 5.5\"/>\n";
    // 16777215 is 2^24 - 1. The first line stays within it and is written with a relative step;
    // the second reaches 2^24 and gets its own path with absolute ends.
    QTest::newRow("last coordinate read exactly in single precision")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.lineTo(16777215, -16777215);
               c.lineTo(16777216, 0);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l16777215-16777215\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"1\" "
           "d=\"M16777215.5 -16777214.5L16777216.5 0.5\"/>\n";
    QTest::newRow("line to the current point paints nothing") << CanvasCalls(
        [](writers::SvgCanvas& c) {
            c.moveTo(7, 8);
            c.lineTo(7, 8);
        }) << "";
    // After the first pair of an m, further pairs are lines: m0 0 0 2 stays at (2.5, 0.5) and
    // draws to (2.5, 2.5), then m8 10-3 0 moves to (10.5, 12.5) and draws 3 to the left. The m0 0
    // keeps connected lines separate, so no corner join is painted between them.
    QTest::newRow("lines of one pen share a path, each its own subpath") << CanvasCalls(
        [](writers::SvgCanvas& c) {
            c.moveTo(0, 0);
            c.lineTo(2, 0);
            c.lineTo(2, 2);
            c.moveTo(10, 12);
            c.lineTo(7, 12);
        }) << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l2 0m0 0 0 2m8 10-3 0\"/>\n";
    QTest::newRow("another colour starts a path")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(2, 0);
               c.setPenColor({ 255, 0, 0 });
               c.lineTo(2, 2);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l2 0\"/>\n"
           "<path stroke=\"#FF0000\" stroke-width=\"1\" d=\"M2.5 0.5l0 2\"/>\n";
    // A change of pen keeps the current point (2, 0) but not its offset: the new path starts at M2
    // 0, not at M2.5 0.5.
    QTest::newRow("another width starts a path")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.lineTo(2, 0);
               c.setPenWidth(2);
               c.lineTo(2, 2);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l2 0\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"2\" d=\"M2 0l0 2\"/>\n";
    // The third line is in row 2, far from the blue one in row 20, so it can go into the first
    // path. m-30 2 leads there from the end of the first line, (30.5, 0.5), to (0.5, 2.5).
    QTest::newRow("a line joins its path below another colour that lies apart")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(30, 0);
               c.setPenColor({ 0, 0, 255 });
               c.moveTo(0, 20);
               c.lineTo(30, 20);
               c.setPenColor({ 0, 0, 0 });
               c.moveTo(0, 2);
               c.lineTo(30, 2);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l30 0m-30 2 30 0\"/>\n"
           "<path stroke=\"#0000FF\" stroke-width=\"1\" d=\"M0.5 20.5l30 0\"/>\n";
    QTest::newRow("a line that could overlap another colour drawn since goes above it")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(30, 0);
               c.setPenColor({ 0, 0, 255 });
               c.moveTo(0, 4);
               c.lineTo(30, 4);
               c.setPenColor({ 0, 0, 0 });
               c.moveTo(0, 3);
               c.lineTo(30, 3);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l30 0\"/>\n"
           "<path stroke=\"#0000FF\" stroke-width=\"1\" d=\"M0.5 4.5l30 0\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 3.5l30 0\"/>\n";
    // The line of width 2 touches both others but is black too, so the last line may slip beneath
    // it: m0 9 goes from (9.5, 0.5) to (9.5, 9.5).
    QTest::newRow("the same colour in between is no obstacle")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.lineTo(9, 0);
               c.setPenWidth(2);
               c.lineTo(9, 9);
               c.setPenWidth(1);
               c.lineTo(0, 9);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l9 0m0 9-9 0\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"2\" d=\"M9 0l0 9\"/>\n";
    // The fill covers the pixel at (0, 0), where the second line ends, so that line may not join
    // the path below the fill. The third line then joins the second.
    QTest::newRow("elements keep the drawing order")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(0, 0);
               c.lineTo(0, 3);
               c.fillRect(0, 0, 1, 1);
               c.lineTo(0, 0);
               c.lineTo(0, 9);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 0.5l0 3\"/>\n"
           "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#FFFFFF\"/>\n"
           "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 3.5l0-3m0 0 0 9\"/>\n";
    // The last line ends at column 8 and the fill starts at column 10, so the order of the two
    // cannot be seen.
    QTest::newRow("a line apart from a fill drawn since joins its path below the fill")
        << CanvasCalls([](writers::SvgCanvas& c) {
               c.moveTo(0, 5);
               c.lineTo(0, 9);
               c.fillRect(10, 0, 20, 10);
               c.lineTo(8, 9);
           })
        << "<path stroke=\"#000000\" stroke-width=\"1\" d=\"M0.5 5.5l0 4m0 0 8 0\"/>\n"
           "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#FFFFFF\"/>\n";
}

void TstSvgCanvas::elements()
{
    QFETCH(CanvasCalls, drawing);
    QFETCH(QString, expected);

    writers::SvgCanvas canvas(40, 30);
    drawing(canvas);
    QCOMPARE(body(canvas), expected);
}

void TstSvgCanvas::document()
{
    // With no operations the document is the bare frame. fill="none" on the root is inherited by
    // the paths, which are therefore only stroked, while each rectangle names its own fill.
    writers::SvgCanvas canvas(500, 200);
    const std::string document = canvas.document();
    QCOMPARE(QString::fromStdString(document),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"500\" "
                       "height=\"200\" viewBox=\"0 0 500 200\" shape-rendering=\"crispEdges\" "
                       "fill=\"none\" stroke-linecap=\"butt\">\n"
                       "</svg>\n"));
}

QTEST_APPLESS_MAIN(TstSvgCanvas)
#include "tst_svgcanvas.moc"
