/*
 * Converts between ruler pixels and whole points, and between points and a paragraph's margins.
 * Markers are placed at pixel positions worked out from the indents, and a released marker's left
 * edge plus its grab turns back into an indent. Example at width 300 with no indents: the markers
 * sit at 2, 2 and 286. With grab 5 the first reads toPoints(2+5-6) = 0, and the right reads
 * toPoints(300-286+5-2) = 12, minus 12, giving 0.
 */
#include "RulerScale.h"

#include <QtMath>

#include <algorithm>

namespace zelvora {

namespace {

constexpr int gutter = 6;

int toPixels(int points)
{
    return points * 4 / 3;
} // truncates toward zero
int toPoints(int pixels)
{
    return pixels * 3 / 4;
} // the inverse, truncating as well
qreal pointsToDocument(int points)
{
    return points * 4.0 / 3.0;
}
int documentToPoints(qreal pixels)
{
    return qRound(pixels * 0.75);
}

} // namespace

MarkerLefts markerLefts(const RulerIndents& indents, int rulerWidth)
{
    return {toPixels(indents.first) + 2, toPixels(indents.left + indents.first) + 2,
            rulerWidth - toPixels(indents.right + gutter) - gutter};
}

int firstIndentAt(int firstMarkerLeft, int grab)
{
    return toPoints(firstMarkerLeft + grab - gutter);
}

int leftIndentAt(int leftMarkerLeft, int grab, int firstIndent)
{
    return toPoints(leftMarkerLeft + grab - gutter) - firstIndent;
}

int rightIndentAt(int rulerWidth, int rightMarkerLeft, int grab)
{
    return toPoints(rulerWidth - rightMarkerLeft + grab - 2) - 2 * gutter;
}

RulerIndents indentsOf(const QTextBlockFormat& format)
{
    return {documentToPoints(format.leftMargin() + format.textIndent()),
            documentToPoints(-format.textIndent()), documentToPoints(format.rightMargin())};
}

QTextBlockFormat withIndents(const RulerIndents& indents)
{
    // A paragraph cannot start left of the page edge: markers dragged past the gutter stop there.
    const int first = std::max(indents.first, 0);
    // Because left is relative to first, the other lines start at their sum, and the text indent
    // is first minus that. Example: first 0 and left 18 give a 24-pixel left margin and a -24 text
    // indent, which is a hanging indent.
    const int rest = std::max(first + indents.left, 0);
    QTextBlockFormat format;
    format.setLeftMargin(pointsToDocument(rest));
    format.setTextIndent(pointsToDocument(first - rest));
    format.setRightMargin(pointsToDocument(std::max(indents.right, 0)));
    return format;
}

} // namespace zelvora
