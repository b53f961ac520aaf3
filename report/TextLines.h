#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace zelvora::report {

// Single lines of text laid out once and drawn many times: a sheet draws the same captions on
// every card, and laying a text out (shaping it) costs more than drawing it. Draws exactly as
// QPainter::drawText(rect, alignment | Qt::TextSingleLine, text) does, in the painter's font.
class TextLines {
public:
    TextLines();
    ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text);

private:
    struct Line;
    Line& lineFor(QPainter& painter, const QString& text);

    QHash<QString, std::shared_ptr<Line>> m_lines;
};

} // namespace zelvora::report
