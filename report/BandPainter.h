#pragma once

#include "QrSymbol.h"
#include "Report.h"

#include <QFuture>
#include <QRectF>

#include <vector>

class QPainter;

namespace zelvora::report {

class RichTextCache;

// Draws printed bands with a painter whose transform maps report pixels onto its device.
class BandPainter {
public:
    BandPainter(QPainter& painter, RichTextCache& texts);

    // The band's background, its visible elements in order showing `record`, then its frame
    // lines.
    void draw(const Band& band, const QRectF& rect, const Record& record);

private:
    void drawElement(const Element& element, const QRectF& bandRect, bool whiteBand);
    bool hidesSomething(const QRectF& box, const QRectF& bandRect, bool whiteBand) const;
    void drawText(const Element& element, const QString& text, const QRectF& box);
    void drawRichText(const Element& element, const QRectF& box);
    void drawLine(const Element& element, const QRectF& box);
    void drawLines(const Element& element, const QRectF& box);
    void drawQrCode(const Element& element, const QRectF& box);
    void drawFrames(const QRectF& rect, int sides);

    QPainter& m_painter;
    RichTextCache& m_texts;
    Record m_record; // of the band being drawn
    std::vector<QRectF> m_drawn; // boxes drawn so far on the current band
    // The band's QR codes, encoded on another core while its other parts are drawn.
    std::vector<std::pair<const Element*, QFuture<QrSymbol>>> m_qrSymbols;
};

} // namespace zelvora::report
