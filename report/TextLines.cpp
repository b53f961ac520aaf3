#include "TextLines.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace zelvora::report {

namespace {

// Card numbers and numbers lines differ from card to card: the memory is emptied now and then.
constexpr qsizetype keptLines = 2048;
// As wide as a single line is laid out by QPainter::drawText: it never wraps.
constexpr double unboundedWidth = 0x01000000;

} // namespace

struct TextLines::Line {
    QTextLayout layout;
    double width = 0;  // the widest the text is, trailing blanks included
    double height = 0; // of the line

    Line(const QString& text, const QFont& font, QPaintDevice* device) : layout(text, font, device)
    {
    }
};

TextLines::TextLines() = default;
TextLines::~TextLines() = default;

TextLines::Line& TextLines::lineFor(QPainter& painter, const QString& text)
{
    const QFont& font = painter.font();
    const QString key = font.key() + QChar(u'\x1f') + text;
    if (const auto found = m_lines.constFind(key); found != m_lines.constEnd())
        return **found;
    if (m_lines.size() >= keptLines)
        m_lines.clear();
    // A single line: breaks and tabs read as blanks.
    QString single = text;
    for (QChar& c : single) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    auto line = std::make_shared<Line>(single, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    line->layout.setTextOption(option);
    line->layout.setCacheEnabled(true);
    line->layout.beginLayout();
    QTextLine laid = line->layout.createLine();
    if (laid.isValid()) {
        laid.setLineWidth(unboundedWidth);
        laid.setPosition(QPointF(0, 0));
        line->width = laid.naturalTextWidth();
        // Unrounded, as drawText places the line (QTextLine::height() is rounded up).
        line->height = laid.ascent() + laid.descent();
    }
    line->layout.endLayout();
    return *m_lines.insert(key, std::move(line)).value();
}

void TextLines::draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment,
                     const QString& text)
{
    if (text.isEmpty())
        return;
    Line& line = lineFor(painter, text);
    if (line.layout.lineCount() == 0)
        return;
    double y = 0;
    if (alignment & Qt::AlignBottom)
        y = rect.height() - line.height;
    else if (alignment & Qt::AlignVCenter)
        y = (rect.height() - line.height) / 2;
    double x = 0;
    if (alignment & Qt::AlignRight)
        x = rect.width() - line.width;
    else if (alignment & Qt::AlignHCenter)
        x = (rect.width() - line.width) / 2;
    // Qt clips a text that does not fit its rectangle, and only then.
    const bool clipped = !rect.contains(QRectF(rect.x() + x, rect.y() + y, line.width, line.height));
    if (clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line.layout.lineAt(0).draw(&painter, QPointF(rect.x() + x, rect.y() + y));
    if (clipped)
        painter.restore();
}

} // namespace zelvora::report
