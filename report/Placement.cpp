#include "Placement.h"

#include "Dataset.h"
#include "Fonts.h"
#include "TextFit.h"

#include <QTextDocument>

#include <cmath>

namespace zelvora::report {

QRectF elementRect(const Element& element, const QPointF& bandOrigin)
{
    QRectF rect = QRectF(element.geometry).translated(bandOrigin);
    if (element.autoSize && element.kind == Element::Kind::Label) {
        const QSizeF text = textSizePx(element.font, element.caption);
        const double width = std::ceil(text.width());
        const double growth = width - rect.width();
        rect.setSize(QSizeF(width, std::ceil(text.height())));
        if (element.alignment & Qt::AlignRight)
            rect.translate(-growth, 0);
        else if (element.alignment & Qt::AlignHCenter)
            rect.translate(-growth / 2, 0);
    }
    return rect;
}

QString elementText(const Element& element, const Dataset* data)
{
    switch (element.kind) {
    case Element::Kind::Label:
    case Element::Kind::QrCode:
        return element.caption;
    case Element::Kind::DataField:
        return data ? data->stringValue(element.field) : QString();
    case Element::Kind::RichText:
        return element.document ? element.document->toPlainText() : QString();
    default:
        return QString();
    }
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
                     int recNo, const Dataset* data)
{
    for (const auto& e : band.elements) {
        if (!e->visible)
            continue;
        const QRectF rect = elementRect(*e, bandRect.topLeft());
        QString text = elementText(*e, data);
        if (e->kind == Element::Kind::Label || e->kind == Element::Kind::DataField)
            text = fitText(*e, text, rect.width()).text;
        items.push_back({e->name, e->kind, rect, text, recNo});
    }
    for (const QLineF& line : frameLines(bandRect, band.frames)) {
        const bool across = line.dy() == 0;
        items.push_back({band.name,
                         across ? Element::Kind::HorizontalLine : Element::Kind::VerticalLine,
                         QRectF(line.p1(), line.p2()), QString(), recNo});
    }
}

} // namespace zelvora::report
