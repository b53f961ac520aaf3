#pragma once

#include "QrSymbol.h"
#include "Report.h"

#include <QFuture>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

namespace zelvora::report {

class LaidOutLine;
class RichTextCache;

// Draws printed bands with a painter whose transform maps report pixels onto its device. One
// draws one page: it remembers where ink lies on it.
class BandPainter {
public:
    BandPainter(QPainter& painter, RichTextCache& texts);

    // The band's background, its visible elements in order showing `record`, then its frame
    // lines.
    void draw(const Band& band, const QRectF& rect, const Record& record);

private:
    void drawElement(const Element& element, const QRectF& bandRect);
    void fillBackground(const QRectF& box, const QColor& color);
    bool coversInk(const QRectF& box) const;
    // drawRichText and drawQrCode say whether they drew anything; drawLine where its ink lies;
    // drawText keeps its own ink.
    void drawText(const Element& element, const QString& text, const QRectF& box);
    bool drawRichText(const Element& element, const QRectF& box);
    QRectF drawLine(const Element& element, const QRectF& box);
    void drawLines(const Element& element, const QRectF& box);
    bool drawQrCode(const Element& element, const QRectF& box);
    void drawFrames(const QRectF& rect, int sides);

    QPainter& m_painter;
    RichTextCache& m_texts;
    Record m_record; // of the band being drawn
    // Where ink lies so far on the page (one painter draws one page). A text's ink is found
    // from its glyphs only when a white box comes near it.
    struct Ink {
        explicit Ink(const QRectF& inside, std::shared_ptr<const LaidOutLine> line = {},
                     const QPointF& lineTopLeft = {})
            : rect(inside), text(std::move(line)), textTopLeft(lineTopLeft)
        {
        }
        QRectF rect; // the ink lies inside
        std::shared_ptr<const LaidOutLine> text;
        QPointF textTopLeft;
    };
    std::vector<Ink> m_inked;
    // The band's QR codes, encoded on another core while its other parts are drawn.
    std::vector<std::pair<const Element*, QFuture<QrSymbol>>> m_qrSymbols;
};

} // namespace zelvora::report
