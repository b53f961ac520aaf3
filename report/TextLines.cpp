#include "TextLines.h"

#include "Fonts.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>

namespace zelvora::report {

namespace {

// Enough for every caption of a sheet and the cards of several pages.
constexpr qsizetype keptLines = 4096;
// As wide as a single line is laid out by QPainter::drawText: it never wraps.
constexpr double unboundedWidth = 0x01000000;

// A single line: breaks and tabs read as blanks, as drawText reads them.
QString singleLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

struct KeptLines {
    // By font first: comparing fonts is cheap, spelling them out as keys is not.
    QHash<QFont, QHash<QString, std::shared_ptr<const LaidOutLine>>> byFont;
    qsizetype count = 0;
};

} // namespace

LaidOutLine::LaidOutLine(const QFont& font, const QString& text)
    : m_layout(singleLine(text), font, &reportPixelDevice())
{
    QTextOption option;
    // As a painter lays text out unless told otherwise.
    option.setTextDirection(QGuiApplication::layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine laid = m_layout.createLine();
    if (laid.isValid()) {
        laid.setLineWidth(unboundedWidth);
        laid.setPosition(QPointF(0, 0));
        m_width = laid.naturalTextWidth();
        // Unrounded, as drawText places the line (QTextLine::height() is rounded up).
        m_height = laid.ascent() + laid.descent();
    }
    m_layout.endLayout();
}

LaidOutLine::Placed LaidOutLine::draw(QPainter& painter, const QRectF& rect,
                                      Qt::Alignment alignment) const
{
    if (m_layout.text().isEmpty() || m_layout.lineCount() == 0)
        return {QRectF(rect.topLeft(), QSizeF()), false};
    double y = 0;
    if (alignment & Qt::AlignBottom)
        y = rect.height() - m_height;
    else if (alignment & Qt::AlignVCenter)
        y = (rect.height() - m_height) / 2;
    double x = 0;
    if (alignment & Qt::AlignRight)
        x = rect.width() - m_width;
    else if (alignment & Qt::AlignHCenter)
        x = (rect.width() - m_width) / 2;
    const QRectF line(rect.x() + x, rect.y() + y, m_width, m_height);
    const Placed placed{line, !rect.contains(line)};
    // Qt clips a text that does not fit its rectangle, and only then.
    if (placed.clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    m_layout.lineAt(0).draw(&painter, placed.line.topLeft());
    if (placed.clipped)
        painter.restore();
    return placed;
}

QRectF LaidOutLine::inkBounds() const
{
    if (m_ink)
        return *m_ink;
    QRectF ink;
    if (m_layout.lineCount() > 0) {
        for (const QGlyphRun& run : m_layout.lineAt(0).glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
        }
    }
    m_ink = ink;
    return ink;
}

std::shared_ptr<const LaidOutLine> laidOutLine(const QFont& font, const QString& text)
{
    thread_local KeptLines kept;
    auto& ofFont = kept.byFont[font];
    if (const auto found = ofFont.constFind(text); found != ofFont.constEnd())
        return *found;
    installFontSubstitutions();
    auto line = std::make_shared<const LaidOutLine>(font, text);
    if (kept.count >= keptLines) {
        kept.byFont.clear();
        kept.count = 0;
    }
    kept.byFont[font].insert(text, line);
    ++kept.count;
    return line;
}

} // namespace zelvora::report
