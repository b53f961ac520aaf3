#pragma once

#include "PageLayout.h"

#include <QLineF>

#include <vector>

namespace zelvora::report {

// The element's box on the page for a band whose top left is `bandOrigin`; an auto-size
// label's box follows `text`, what it prints.
QRectF elementRect(const Element& element, const QPointF& bandOrigin, const QString& text);

// What a text element prints for `record`: the caption, or the field's value (integers in
// plain decimal, null as nothing), or what its function gives; what a QR code holds; a rich
// text's plain text. Empty for other kinds.
QString elementText(const Element& element, const Record& record);

// The document a rich text element prints for `record`; nullptr for none.
const QTextDocument* elementDocument(const Element& element, const Record& record);

// The lines drawn for the FrameSide bits `sides` around `rect`: top, bottom, left, right.
std::vector<QLineF> frameLines(const QRectF& rect, int sides);

// The items of one printed band: its visible elements in drawing order, then its frame lines.
void appendBandItems(std::vector<PlacedItem>& items, const Band& band, const QRectF& bandRect,
                     int recNo, const Record& record);

} // namespace zelvora::report
