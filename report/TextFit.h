#pragma once

#include "Report.h"

class QTextDocument;

namespace zelvora::report {

// How a Label or DataField prints a text in a fixed box.
struct FittedText {
    QFont font;
    QString text;
    bool shrunk = false; // drawn smaller than designed
    bool elided = false; // cut, ending with "…"
    double drop = 0;     // report pixels a text aligned at the top moves down to keep the
                         // designed baseline when drawn smaller
};

// The text at its designed font when it fits `width` (report pixels) or the element has no
// floor; else at the largest size down to the element's floor that fits, and cut with "…" when
// even the floor is too wide and the element allows it.
FittedText fitText(const Element& element, const QString& text, double width);

// Where a box `height` report pixels high cuts a rich text laid out in report pixels, so that
// no line is cut in half: the height of the whole lines that fit, and how many lines there are.
struct WholeLines {
    double height = 0;
    int shown = 0;
    int total = 0;
};
WholeLines wholeLines(const QTextDocument& laidOut, double height);

} // namespace zelvora::report
