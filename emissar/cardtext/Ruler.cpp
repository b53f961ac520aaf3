/*
 * A fixed-height strip holding a sunken line, tick marks one tick distance apart, and three indent
 * markers that it moves itself. The ruler watches the markers' mouse events through an event
 * filter. A press centres the marker on the mouse and starts a drag, each move makes the marker
 * follow, and the release ends the drag and reports the marker with its grab offset. While a drag
 * is on, showIndents ignores the editor, so the held marker is not pulled back to the paragraph's
 * stored indent.
 */
#include "Ruler.h"

#include "EmissarControls.h"
#include "RulerMarker.h"
#include "RulerScale.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

namespace zelvora {

namespace {

constexpr int rulerHeight = 26;
constexpr int lineLeft = 4;
constexpr int origin = 6; // the ruler's zero, where the gutter ends

} // namespace

Ruler::Ruler(QWidget* parent) : QWidget(parent)
{
    setObjectName(emissarControl::ruler);
    setAccessibleName(QStringLiteral("Régua"));
    setFixedHeight(rulerHeight);
    line = new QFrame(this);
    line->setObjectName(emissarControl::rulerLine);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(lineLeft, 11, 100, 4);
    firstIndentMarker = new RulerMarker(this, emissarControl::firstIndentMarker, true);
    firstIndentMarker->move(2, 2);
    firstIndentMarker->setToolTip(QStringLiteral("Recuo da primeira linha"));
    leftIndentMarker = new RulerMarker(this, emissarControl::leftIndentMarker, false);
    leftIndentMarker->move(2, 16);
    leftIndentMarker->setToolTip(QStringLiteral("Recuo à esquerda"));
    rightIndentMarker = new RulerMarker(this, emissarControl::rightIndentMarker, false);
    rightIndentMarker->move(100, 16);
    rightIndentMarker->setToolTip(QStringLiteral("Recuo à direita"));
    for (QWidget* marker : {firstIndentMarker, leftIndentMarker, rightIndentMarker})
        marker->installEventFilter(this);
}

void Ruler::setTickDistance(qreal pixels)
{
    // A zero or negative distance would never advance the tick loop in paintEvent, so any distance
    // of one pixel or less is ignored.
    if (pixels > 1) {
        m_tickDistance = pixels;
        update();
    }
}

void Ruler::showIndents(const RulerIndents& indents)
{
    if (m_dragging)
        return;
    const MarkerLefts markers = markerLefts(indents, width());
    firstIndentMarker->move(markers.first, firstIndentMarker->y());
    leftIndentMarker->move(markers.left, leftIndentMarker->y());
    rightIndentMarker->move(markers.right, rightIndentMarker->y());
}

void Ruler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    // The ticks start one distance past the zero and stop before the gutter at the right end.
    for (qreal x = origin + m_tickDistance; x < width() - origin; x += m_tickDistance)
        p.drawLine(QPointF(x, 8), QPointF(x, 18));
}

void Ruler::resizeEvent(QResizeEvent*)
{
    // This keeps the line's right margin equal to its left one. The resized signal lets the editor
    // place the right marker again, since that marker's place depends on the width.
    line->resize(width() - 2 * line->x(), line->height());
    emit resized();
}

// The markers' mouse: pressed, a marker centres on the mouse and follows it until released.
bool Ruler::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the three markers alone, which is why the cast needs no check.
    auto* marker = static_cast<RulerMarker*>(watched); // only the markers are watched
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        grabMarker(marker, qRound(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
    case QEvent::MouseMove:
        dragMarker(marker, qRound(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        emit markerReleased(marker, m_grab);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void Ruler::grabMarker(QWidget* marker, int x)
{
    // For the 10-pixel markers the grab is 5. The mouse x is in the marker's own coordinates, so
    // the left edge shifts until the marker's centre is under the mouse.
    m_grab = marker->width() / 2;
    marker->move(marker->x() + x - m_grab, marker->y());
    m_dragging = true;
}

void Ruler::dragMarker(QWidget* marker, int x)
{
    if (m_dragging)
        marker->move(marker->x() + x - m_grab, marker->y());
}

} // namespace zelvora
