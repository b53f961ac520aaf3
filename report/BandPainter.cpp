#include "BandPainter.h"

#include "Placement.h"
#include "QrSymbol.h"
#include "RichTextCache.h"
#include "TextFit.h"
#include "TextLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace zelvora::report {

namespace {

// Frames and lines: one report pixel, about a quarter of a millimetre on paper.
constexpr double kLineWidth = 1.0;
// Far less than a line of text is high.
constexpr double kHairline = 0.01;

bool isText(Element::Kind kind)
{
    return kind == Element::Kind::Label || kind == Element::Kind::DataField
        || kind == Element::Kind::RichText;
}

} // namespace

BandPainter::BandPainter(QPainter& painter, RichTextCache& texts)
    : m_painter(painter), m_texts(texts)
{
}

void BandPainter::draw(const Band& band, const QRectF& rect, const Record& record)
{
    m_record = record;
    fillBackground(rect, band.color);
    // Encoding a QR code takes about as long as drawing a card's texts: another core does it
    // meanwhile.
    m_qrSymbols.clear();
    for (const auto& e : band.elements) {
        if (!e->visible || e->kind != Element::Kind::QrCode)
            continue;
        if (QString payload = elementText(*e, record); !payload.isEmpty())
            m_qrSymbols.emplace_back(e.get(), QtConcurrent::run(encodeQrSymbol, payload));
    }
    for (const auto& e : band.elements) {
        if (e->visible)
            drawElement(*e, rect);
    }
    drawFrames(rect, band.frames);
}

// White on white paper changes nothing: a white band or text box is filled only where it hides
// something drawn before it on the page. That keeps PDF files and their writing lean (a card has
// a dozen text boxes, a page several cards).
void BandPainter::fillBackground(const QRectF& box, const QColor& color)
{
    const bool white = color == QColor(Qt::white);
    if (white && !coversInk(box))
        return;
    m_painter.fillRect(box, color);
    if (!white)
        m_inked.emplace_back(box);
}

bool BandPainter::coversInk(const QRectF& box) const
{
    // Smoothed edges reach a little beyond what was drawn.
    const QRectF reach = box.adjusted(-kLineWidth, -kLineWidth, kLineWidth, kLineWidth);
    return std::any_of(m_inked.begin(), m_inked.end(), [&](const Ink& ink) {
        if (!ink.rect.intersects(reach))
            return false;
        if (!ink.text)
            return true;
        const QRectF glyphs = ink.text->inkBounds().translated(ink.textTopLeft);
        return glyphs.intersected(ink.rect).intersects(reach);
    });
}

void BandPainter::drawElement(const Element& element, const QRectF& bandRect)
{
    const bool text = element.kind == Element::Kind::Label
                   || element.kind == Element::Kind::DataField;
    const QString printed = text ? elementText(element, m_record) : QString();
    const QRectF box = elementRect(element, bandRect.topLeft(), printed);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    // A box parked wholly outside the sheet (the variable sheet's hidden boxes) reaches neither
    // paper nor the PDF, not even as text a search would find.
    if (!box.intersects(QRectF(0, 0, pageWidthPx, pageHeightPx)))
        return;
    if (element.opaque && isText(element.kind))
        fillBackground(box, Qt::white);
    bool inked = false;
    switch (element.kind) {
    case Element::Kind::Label:
    case Element::Kind::DataField:
        drawText(element, printed, box);
        break;
    case Element::Kind::RichText:
        inked = drawRichText(element, box);
        break;
    case Element::Kind::Picture:
        inked = !element.picture.isNull();
        if (inked)
            m_painter.drawImage(box, element.picture);
        break;
    case Element::Kind::HorizontalLine:
    case Element::Kind::VerticalLine:
        m_inked.emplace_back(drawLine(element, box));
        break;
    case Element::Kind::Lines:
        drawLines(element, box);
        inked = !element.lines.empty();
        break;
    case Element::Kind::QrCode:
        inked = drawQrCode(element, box);
        break;
    }
    if (inked)
        m_inked.emplace_back(box);
    drawFrames(box, element.frames);
}

void BandPainter::drawText(const Element& element, const QString& text, const QRectF& box)
{
    const FittedText fitted = fitText(element, text, box.width());
    if (fitted.text.isEmpty())
        return;
    // Text takes only the pen's colour: keeping the rest of the pen spares a PDF the pen's whole
    // state before each text that follows a line.
    QPen pen = m_painter.pen();
    if (pen.style() == Qt::NoPen)
        pen.setStyle(Qt::SolidLine);
    pen.setColor(element.color);
    m_painter.setPen(pen);
    auto line = laidOutLine(fitted.font, fitted.text);
    const QRectF place = box.adjusted(0, fitted.drop, 0, fitted.drop);
    const LaidOutLine::Placed placed = line->draw(m_painter, place, element.alignment);
    // Glyphs may reach out of their line a little; a text that does not fit is clipped to its box.
    const double reach = placed.line.height();
    m_inked.emplace_back(placed.clipped ? place
                                        : placed.line.adjusted(-reach, -reach, reach, reach),
                         std::move(line), placed.line.topLeft());
}

bool BandPainter::drawRichText(const Element& element, const QRectF& box)
{
    const QTextDocument* document = elementDocument(element, m_record);
    if (!document)
        return false;
    const QTextDocument& doc = m_texts.laidOut(*document, box.width());
    // The box ends above a line it would cut in half.
    const QRectF clip(0, 0, box.width(),
                      m_texts.wholeLinesHeight(*document, box.width(), box.height()));
    if (clip.isEmpty())
        return false;
    m_painter.save();
    m_painter.translate(box.topLeft());
    m_painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Qt still draws a line that starts exactly on the clip's bottom edge, hidden by the
    // painter's clip yet found in a PDF's text: the first line left out starts there.
    context.clip = clip.adjusted(0, 0, 0, -kHairline);
    context.palette.setColor(QPalette::Text, element.color);
    doc.documentLayout()->draw(&m_painter, context);
    m_painter.restore();
    return true;
}

QRectF BandPainter::drawLine(const Element& element, const QRectF& box)
{
    m_painter.setPen(QPen(element.color, kLineWidth, element.penStyle, Qt::FlatCap));
    const QPointF centre = box.center();
    if (element.kind == Element::Kind::HorizontalLine) {
        m_painter.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
        return {box.left(), centre.y() - kLineWidth / 2, box.width(), kLineWidth};
    }
    m_painter.drawLine(QPointF(centre.x(), box.top()), QPointF(centre.x(), box.bottom()));
    return {centre.x() - kLineWidth / 2, box.top(), kLineWidth, box.height()};
}

void BandPainter::drawLines(const Element& element, const QRectF& box)
{
    m_painter.setPen(QPen(element.color, element.lineWidthPx, element.penStyle, Qt::FlatCap));
    m_painter.save();
    m_painter.translate(box.topLeft());
    m_painter.drawLines(element.lines.data(), int(element.lines.size()));
    m_painter.restore();
}

bool BandPainter::drawQrCode(const Element& element, const QRectF& box)
{
    const auto started =
        std::find_if(m_qrSymbols.begin(), m_qrSymbols.end(),
                     [&](const auto& pending) { return pending.first == &element; });
    if (started == m_qrSymbols.end())
        return false; // no text: nothing to hold
    const QrSymbol symbol = started->second.result();
    if (symbol.size == 0)
        return false; // a text no QR code can hold
    // Readers need the quiet zone light whatever lies below.
    m_painter.fillRect(box, Qt::white);
    const std::vector<QRect> modules = qrModuleRects(symbol);
    const QrPlacement place = qrPlacement(symbol, box);
    // Drawn in modules, the PDF gets small whole numbers, a fraction of the bytes; and as one
    // filled shape, no seams between touching modules where a viewer smooths each shape's edges.
    m_painter.save();
    m_painter.translate(place.origin);
    m_painter.scale(place.module, place.module);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(element.color);
    m_painter.drawRects(modules.data(), int(modules.size()));
    m_painter.restore();
    return true;
}

void BandPainter::drawFrames(const QRectF& rect, int sides)
{
    if (sides == NoFrame)
        return;
    m_painter.setPen(QPen(Qt::black, kLineWidth));
    const std::vector<QLineF> lines = frameLines(rect, sides);
    m_painter.drawLines(lines.data(), int(lines.size()));
    // Square caps: the ink reaches half a line beyond each end.
    for (const QLineF& line : lines) {
        m_inked.emplace_back(QRectF(line.p1(), line.p2()).normalized().adjusted(
            -kLineWidth / 2, -kLineWidth / 2, kLineWidth / 2, kLineWidth / 2));
    }
}

} // namespace zelvora::report
