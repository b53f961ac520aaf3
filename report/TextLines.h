#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

namespace zelvora::report {

// A single line of text laid out once in report pixels, then measured and drawn from that one
// layout: a sheet draws the same captions on every card, and laying a text out (shaping it) costs
// more than drawing it; a text seen once, such as a card's numbers, is shaped once for both its
// fitting and its drawing. It measures as QFontMetricsF::size against reportPixelDevice(), and
// draws on any painter whose transform maps report pixels onto its device exactly as
// QPainter::drawText(rect, alignment | Qt::TextSingleLine, text) draws there in the font scaled
// to that device.
class LaidOutLine {
public:
    LaidOutLine(const QFont& font, const QString& text);
    LaidOutLine(const LaidOutLine&) = delete;
    LaidOutLine& operator=(const LaidOutLine&) = delete;

    QSizeF size() const { return {m_width, m_height}; }
    // Where a line went: its rectangle, and whether it was clipped to the one it was given.
    struct Placed {
        QRectF line;
        bool clipped = false;
    };
    // In the painter's pen, placed in `rect` as drawText places it, clipped only when it does
    // not fit.
    Placed draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment) const;
    // Where its glyphs put ink, from the line's top left: found the first time it is asked for.
    QRectF inkBounds() const;

private:
    QTextLayout m_layout;
    double m_width = 0;  // the widest the text is, trailing blanks included
    double m_height = 0; // of the line
    mutable std::optional<QRectF> m_ink;
};

// The line of `text` in `font`, laid out on first use and kept for this thread (emptied now and
// then: card numbers and numbers lines differ from card to card).
std::shared_ptr<const LaidOutLine> laidOutLine(const QFont& font, const QString& text);

} // namespace zelvora::report
