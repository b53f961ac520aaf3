/*
 * A fixed 10-by-8 widget drawn as a triangle pointing down or up. It is filled with the button
 * colour and outlined in the window text colour, and the horizontal resize cursor shows that it
 * can be dragged.
 */
#include "RulerMarker.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvora {

namespace {

constexpr int markerWidth = 10;
constexpr int markerHeight = 8;

} // namespace

RulerMarker::RulerMarker(QWidget* parent, const char* name, bool pointsDown)
    : QWidget(parent), m_pointsDown(pointsDown)
{
    setObjectName(QString::fromLatin1(name));
    setFixedSize(markerWidth, markerHeight);
    setCursor(Qt::SizeHorCursor);
}

void RulerMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    QPainterPath triangle;
    // The half-pixel insets keep the antialiased one-pixel outline inside the widget.
    if (m_pointsDown) {
        triangle.moveTo(0.5, 0.5);
        triangle.lineTo(w - 0.5, 0.5);
        triangle.lineTo(w / 2, h - 0.5);
    } else {
        triangle.moveTo(w / 2, 0.5);
        triangle.lineTo(w - 0.5, h - 0.5);
        triangle.lineTo(0.5, h - 0.5);
    }
    triangle.closeSubpath();
    p.fillPath(triangle, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawPath(triangle);
}

} // namespace zelvora
