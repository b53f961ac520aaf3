#pragma once

#include "PageLayout.h"

#include <QLineF>

#include <vector>

namespace zelvora {
class Dataset;
}

namespace zelvora::report {

// The element's box on the page for a band whose top left is `bandOrigin`; an auto-size
// label's box follows its caption.
QRectF elementRect(const Element& element, const QPointF& bandOrigin);

// What a text element prints for the current record: the caption, or the field's value
// (integers in plain decimal, null as nothing); what a QR code holds. Empty for other kinds.
QString elementText(const Element& element, const Dataset* data);

// The lines drawn for the FrameSide bits `sides` around `rect`: top, bottom, left, right.
std::vector<QLineF> frameLines(const QRectF& rect, int sides);

// The items of one printed band: its visible elements in drawing order, then its frame lines.
void appendBandItems(std::vector<PlacedItem>& items, const Band& band, const QRectF& bandRect,
                     int recNo, const Dataset* data);

} // namespace zelvora::report
