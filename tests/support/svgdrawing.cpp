/*
 * Turns two descriptions of a picture into the same Drawing form so that a test can compare them:
 * readDrawing parses an SVG document, drawnBy plays back a list of plot operations. On the SVG
 * side path data goes through readPath, which pulls commands and numbers from a PathReader and
 * removes the half-pixel shift of odd-width strokes, so both sides end in whole operation
 * coordinates. Element numbers are counted on each side separately: the lines of one path share a
 * number, while drawnBy gives each line its own.
 */
#include "support/svgdrawing.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <variant>

namespace svgtest {

namespace {

// Colours are held as text, so this form has to match the document's stroke and fill attributes
// character for character.
QString hex(plot::Rgb colour)
{
    return QString::fromStdString(plot::toHex(colour));
}

// The numbers and one-letter commands of a path's d attribute.
class PathReader {
public:
    explicit PathReader(const QString& d)
        : m_d(d)
    {
    }
    // Commas count as blanks. The other methods call this first, so readPath never has to deal
    // with separators.
    void skipSpace()
    {
        while (
            m_at < m_d.size() && (m_d[m_at] == QLatin1Char(' ') || m_d[m_at] == QLatin1Char(',')))
            ++m_at;
    }
    bool atEnd()
    {
        // Trailing blanks must not look like one more command, which readPath would refuse.
        skipSpace();
        return m_at >= m_d.size();
    }
    bool atNumber()
    {
        skipSpace();
        // A minus or a digit means that another pair follows for the current command; a letter
        // ends the run.
        return m_at < m_d.size() && (m_d[m_at] == QLatin1Char('-') || m_d[m_at].isDigit());
    }
    QChar command()
    {
        skipSpace();
        // At the end a null QChar comes back, which matches no command letter.
        return m_at < m_d.size() ? m_d[m_at++] : QChar();
    }
    bool number(double& value)
    {
        skipSpace();
        const qsizetype start = m_at;
        // A minus is taken only at the start, so 5-3 reads as 5 and then -3 without a separator.
        if (m_at < m_d.size() && m_d[m_at] == QLatin1Char('-'))
            ++m_at;
        while (m_at < m_d.size() && (m_d[m_at].isDigit() || m_d[m_at] == QLatin1Char('.')))
            ++m_at;
        bool ok = false;
        // The collected text is judged as a whole: an empty piece, a lone minus or 1.2.3 gives
        // false.
        value = m_d.mid(start, m_at - start).toDouble(&ok);
        return ok;
    }

private:
    QString m_d;
    qsizetype m_at = 0;
};

// An absolute coordinate: a whole number, or one and a half for lines of odd width.
bool absolute(double value, bool centred, std::int64_t& result)
{
    // With an odd width 10.5 becomes 10 and is accepted, while 10 becomes 9.5 and is refused; with
    // an even width 10 is accepted and 10.5 refused.
    const double shifted = centred ? value - 0.5 : value;
    if (std::floor(shifted) != shifted)
        return false;
    result = static_cast<std::int64_t>(shifted);
    return true;
}

// Relative steps are differences of two coordinates, so the half cancels out and they must be
// whole at any width.
bool whole(double value, std::int64_t& result)
{
    if (std::floor(value) != value)
        return false;
    result = static_cast<std::int64_t>(value);
    return true;
}

// Lines of a path: M x y, then l/L pairs, m (a move, then relative lines), all in whole numbers.
bool readPath(const QString& d, const QString& stroke, int width, int element, QList<Line>& lines)
{
    // A line of odd width covers whole pixels only when it runs through pixel centres, hence the
    // half.
    const bool centred = width % 2 == 1;
    PathReader reader(d);
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool started = false;
    while (!reader.atEnd()) {
        const QChar command = reader.command();
        double a = 0;
        double b = 0;
        if (command == QLatin1Char('M') || command == QLatin1Char('m')) {
            if (!reader.number(a) || !reader.number(b))
                return false;
            std::int64_t nx = 0;
            std::int64_t ny = 0;
            if (command == QLatin1Char('M')) {
                if (!absolute(a, centred, nx) || !absolute(b, centred, ny))
                    return false;
            } else {
                // A relative move needs a current point, so a path that begins with m is refused.
                if (!started || !whole(a, nx) || !whole(b, ny))
                    return false;
                nx += x;
                ny += y;
            }
            x = nx;
            y = ny;
            started = true;
        } else if (!started || (command != QLatin1Char('l') && command != QLatin1Char('L'))) {
            return false;
        }
        // The letters l and L need at least one pair; after M or m the line pairs are optional.
        if (command == QLatin1Char('l') || command == QLatin1Char('L')) {
            if (!reader.atNumber())
                return false;
        }
        // Pairs after a command are lines (after M, absolute ones).
        while (reader.atNumber()) {
            if (!reader.number(a) || !reader.number(b))
                return false;
            std::int64_t nx = 0;
            std::int64_t ny = 0;
            const bool absoluteLine = command == QLatin1Char('L') || command == QLatin1Char('M');
            if (absoluteLine) {
                if (!absolute(a, centred, nx) || !absolute(b, centred, ny))
                    return false;
            } else {
                if (!whole(a, nx) || !whole(b, ny))
                    return false;
                nx += x;
                ny += y;
            }
            // At width 1, "M10.5 20.5l5 0 0 3" gives (10, 20) to (15, 20), then (15, 20) to (15,
            // 23). Lines read before a later failure stay in the list, and the caller reports the
            // path in error.
            lines << Line { stroke, width, x, y, nx, ny, element };
            x = nx;
            y = ny;
        }
    }
    return true;
}

} // namespace

Drawing readDrawing(const QByteArray& document)
{
    Drawing drawing;
    QXmlStreamReader reader(document);
    // A missing or unreadable attribute reads as 0.
    const auto number = [](const QXmlStreamAttributes& a, const char* name) {
        return a.value(QLatin1String(name)).toDouble();
    };
    while (reader.readNextStartElement()) {
        // The root gets no element number. Because it is not skipped, the following rounds visit
        // its direct children.
        if (drawing.rootName.isEmpty()) {
            drawing.rootName = reader.name().toString();
            drawing.root = reader.attributes();
            continue; // descend into the root's children
        }
        const QXmlStreamAttributes a = reader.attributes();
        const int element = drawing.elements++;
        const QString stroke = a.value(QLatin1String("stroke")).toString();
        const int width = a.value(QLatin1String("stroke-width")).toInt();
        if (reader.name() == QLatin1String("rect")) {
            drawing.rects << Rect { static_cast<std::int64_t>(number(a, "x")),
                static_cast<std::int64_t>(number(a, "y")),
                static_cast<std::int64_t>(number(a, "width")),
                static_cast<std::int64_t>(number(a, "height")),
                a.value(QLatin1String("fill")).toString(), element };
        } else if (reader.name() == QLatin1String("line")) {
            Line line { stroke, width, 0, 0, 0, 0, element };
            const bool centred = width % 2 == 1;
            // A coordinate off the grid sets error, yet the line is still recorded; a later error
            // replaces an earlier one.
            if (!absolute(number(a, "x1"), centred, line.x1)
                || !absolute(number(a, "y1"), centred, line.y1)
                || !absolute(number(a, "x2"), centred, line.x2)
                || !absolute(number(a, "y2"), centred, line.y2))
                drawing.error = QStringLiteral("line %1: not on the pixel grid").arg(element);
            drawing.lines << line;
        } else if (reader.name() == QLatin1String("path")) {
            if (!readPath(
                    a.value(QLatin1String("d")).toString(), stroke, width, element, drawing.lines))
                drawing.error = QStringLiteral("path %1: cannot read its d").arg(element);
        } else {
            drawing.error = QStringLiteral("unexpected element ") + reader.name().toString();
        }
        // Moves past the element's end tag; otherwise the next readNextStartElement would meet
        // that tag, return false and end the loop early.
        reader.skipCurrentElement();
    }
    drawing.wellFormed = !reader.hasError();
    return drawing;
}

Drawing drawnBy(const std::vector<plot::Operation>& operations, int width, int height)
{
    Drawing drawing;
    // This state holds until an operation changes it, so a list that begins with LineTo draws from
    // (0, 0) in black at width 1.
    plot::Rgb brush { 255, 255, 255 };
    plot::Rgb pen { 0, 0, 0 };
    int penWidth = 1;
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (const plot::Operation& operation : operations) {
        if (const auto* o = std::get_if<plot::op::BrushColor>(&operation)) {
            brush = o->color;
        } else if (const auto* o = std::get_if<plot::op::PenColor>(&operation)) {
            pen = o->color;
        } else if (const auto* o = std::get_if<plot::op::PenWidth>(&operation)) {
            // A pen width of 0 or less is drawn as 1.
            penWidth = std::max(o->width, 1);
        } else if (const auto* o = std::get_if<plot::op::MoveTo>(&operation)) {
            x = o->x;
            y = o->y;
        } else if (const auto* o = std::get_if<plot::op::LineTo>(&operation)) {
            // A line to the current point paints nothing and takes no element number.
            if (o->x != x || o->y != y)
                drawing.lines << Line { hex(pen), penWidth, x, y, o->x, o->y, drawing.elements++ };
            x = o->x;
            y = o->y;
        } else if (const auto* o = std::get_if<plot::op::FillRect>(&operation)) {
            // Fills are clipped to the picture, lines are not. With width 100 a fill from -5 to 10
            // becomes x 0, width 10; one wholly outside ends with l >= r or t >= b and is dropped.
            const std::int64_t l = std::max(o->left, 0);
            const std::int64_t t = std::max(o->top, 0);
            const std::int64_t r = std::min(o->right, width);
            const std::int64_t b = std::min(o->bottom, height);
            if (l < r && t < b)
                drawing.rects << Rect { l, t, r - l, b - t, hex(brush), drawing.elements++ };
        }
    }
    drawing.wellFormed = true;
    return drawing;
}

} // namespace svgtest
