// Reading the SVG documents of zelks-render back into the lines and fills they draw, exactly, in
// the coordinates of the operations, and the lines and fills a list of operations draws, each as
// an element of its own, to compare them with.
#pragma once

#include "plot/recordingcanvas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>
#include <cstdint>
#include <vector>

namespace svgtest {

// One straight line in the coordinates of the operations (pixel centres have no +0.5 here).
struct Line {
    QString stroke;
    int width = 0;
    std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int element = 0; // the index of the element it belongs to, in document order
    friend bool operator==(const Line&, const Line&) = default;
};

struct Rect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;
    QString fill;
    int element = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Drawing {
    bool wellFormed = false;
    QString error; // what could not be read, when anything
    QString rootName;
    QXmlStreamAttributes root;
    int elements = 0;
    QList<Rect> rects;
    QList<Line> lines; // the <line> elements and the lines of every <path>, in document order
};

Drawing readDrawing(const QByteArray& document);

// The lines that paint something and the non-empty fills, in the order drawn, as the reference
// drawing has them (each its own element).
Drawing drawnBy(const std::vector<plot::Operation>& operations, int width, int height);

} // namespace svgtest
