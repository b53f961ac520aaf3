#pragma once

#include <QTextBlockFormat>

namespace zelvora {

// The editor's ruler works in whole points, one point being 4/3 of a ruler pixel, with a 6-pixel
// gutter at each end. Every conversion truncates toward zero, so a marker released where it was
// picked up gives back the indent it showed.

// A paragraph's indents as the ruler shows them: `first` is where the first line starts, `left`
// where the other lines start relative to it, `right` the right indent.
struct RulerIndents {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const RulerIndents&) const = default;
};

struct MarkerLefts {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const MarkerLefts&) const = default;
};

MarkerLefts markerLefts(const RulerIndents& indents, int rulerWidth);

// The indents a released marker stands for; `grab` is the half-width offset of the drag.
int firstIndentAt(int firstMarkerLeft, int grab);
int leftIndentAt(int leftMarkerLeft, int grab, int firstIndent);
int rightIndentAt(int rulerWidth, int rightMarkerLeft, int grab);

// Between the ruler's points and a paragraph's margins, which the document keeps in pixels at
// 96 per inch (the first-line start is the left margin plus the text indent).
RulerIndents indentsOf(const QTextBlockFormat& format);
QTextBlockFormat withIndents(const RulerIndents& indents);

} // namespace zelvora
