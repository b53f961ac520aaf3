/*
 * Turns a band's elements into placed items for a record. elementText picks what an element
 * prints, and elementRect places its box, growing auto-size labels around their text.
 * appendBandItems combines the two, fits label and field text with fitText, and adds the band's
 * frame lines after the elements.
 */
#include "Placement.h"

#include "Fonts.h"
#include "TextFit.h"

#include <QTextDocument>

#include <cmath>

namespace zelvora::report {

QRectF elementRect(const Element& element, const QPointF& bandOrigin, const QString& text)
{
    // Geometry is relative to the band; moving it by the band's origin gives page coordinates.
    QRectF rect = QRectF(element.geometry).translated(bandOrigin);
    if (element.autoSize && element.kind == Element::Kind::Label) {
        const QSizeF size = textSizePx(element.font, text);
        // Rounded up so the text is not cut off by a fraction of a pixel.
        const double width = std::ceil(size.width());
        // Growth keeps the aligned edge in place: a 100 px right-aligned label needing 130 px
        // moves 30 px left, a centred one 15 px.
        const double growth = width - rect.width();
        rect.setSize(QSizeF(width, std::ceil(size.height())));
        if (element.alignment & Qt::AlignRight)
            rect.translate(-growth, 0);
        else if (element.alignment & Qt::AlignHCenter)
            rect.translate(-growth / 2, 0);
    }
    return rect;
}

QString elementText(const Element& element, const Record& record)
{
    switch (element.kind) {
    case Element::Kind::Label:
    case Element::Kind::QrCode:
        // When textOf is set it replaces the caption or field for every record.
        return element.textOf ? element.textOf(record) : element.caption;
    case Element::Kind::DataField:
        return element.textOf ? element.textOf(record) : record.text(element.field);
    case Element::Kind::RichText:
        if (const QTextDocument* document = elementDocument(element, record))
            return document->toPlainText();
        return QString();
    default:
        return QString();
    }
}

const QTextDocument* elementDocument(const Element& element, const Record& record)
{
    return element.documentOf ? element.documentOf(record) : element.document;
}

std::vector<QLineF> frameLines(const QRectF& rect, int sides)
{
    std::vector<QLineF> lines;
    if (sides & FrameTop)
        lines.emplace_back(rect.topLeft(), rect.topRight());
    if (sides & FrameBottom)
        lines.emplace_back(rect.bottomLeft(), rect.bottomRight());
    if (sides & FrameLeft)
        lines.emplace_back(rect.topLeft(), rect.bottomLeft());
    if (sides & FrameRight)
        lines.emplace_back(rect.topRight(), rect.bottomRight());
    return lines;
}

void appendBandItems(std::vector<PlacedItem>& items, const Band& band, const QRectF& bandRect,
                     int recNo, const Record& record)
{
    for (const auto& e : band.elements) {
        if (!e->visible)
            continue;
        QString text = elementText(*e, record);
        const QRectF rect = elementRect(*e, bandRect.topLeft(), text);
        // Only labels and data fields are fitted to their box width, and the item keeps the fitted
        // text rather than the raw one.
        if (e->kind == Element::Kind::Label || e->kind == Element::Kind::DataField)
            text = fitText(*e, text, rect.width()).text;
        items.push_back({e->name, e->kind, rect, text, recNo});
    }
    for (const QLineF& line : frameLines(bandRect, band.frames)) {
        // Frame lines run along the axes, so dy 0 marks a top or bottom edge; the endpoints become
        // a rectangle of zero height or width.
        const bool across = line.dy() == 0;
        items.push_back({band.name,
                         across ? Element::Kind::HorizontalLine : Element::Kind::VerticalLine,
                         QRectF(line.p1(), line.p2()), QString(), recNo});
    }
}

} // namespace zelvora::report
