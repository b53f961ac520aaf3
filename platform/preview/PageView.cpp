/*
 * Displays one report page at a time inside a scroll area. The page is rendered to an image at the
 * current zoom, or at the zoom that fits the window, and shown on a canvas widget. The last few
 * renders are cached by page and size, so paging back and forth or resizing to a previous size
 * draws nothing new. refresh() does nothing while the view is hidden, and showEvent() catches up.
 * Scrolling the wheel past the top or bottom asks the owner for the previous or next page.
 */
#include "PageView.h"

#include "PageRenderer.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace zelvora::report {

namespace {

constexpr int kMargin = 10;        // grey around the page, in screen pixels
// Four renders are kept, newest first.
constexpr std::size_t kKept = 4;   // page images kept for going back and forth

} // namespace

// The page image with nothing else: the scroll area centres it on grey.
class PageCanvas : public QWidget {
public:
    using QWidget::QWidget;

    void setImage(const QImage& image)
    {
        m_image = image;
        // Sized in device-independent pixels: a 1200×1600 image at ratio 2 makes a 600×800 widget.
        setFixedSize((QSizeF(image.size()) / image.devicePixelRatio()).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_image);
    }

private:
    QImage m_image;
};

PageView::PageView(PageRenderer& renderer, QWidget* parent)
    : QScrollArea(parent), m_renderer(renderer), m_canvas(new PageCanvas)
{
    setObjectName(QStringLiteral("pageView"));
    m_canvas->setObjectName(QStringLiteral("pageCanvas"));
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignCenter);
    setWidget(m_canvas);
}

void PageView::setPage(int index)
{
    m_page = std::clamp(index, 0, m_renderer.pagination().pageCount - 1);
    // A new page starts at its top.
    verticalScrollBar()->setValue(0);
    refresh();
}

void PageView::setFit(Fit fit)
{
    m_fit = fit;
    refresh();
}

void PageView::setZoom(double zoom)
{
    m_fit = Fit::None;
    // Any explicit zoom ends fitting and is held between 10% and 800%.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    refresh();
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Only fitted zooms depend on the window size.
    if (m_fit != Fit::None)
        refresh();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    const QScrollBar* bar = verticalScrollBar();
    const int turn = event->angleDelta().y();
    const bool pastEdge = (turn < 0 && bar->value() == bar->maximum())
        || (turn > 0 && bar->value() == bar->minimum());
    // Modified turns, Ctrl for instance, and turns that can still scroll go to the scroll area and
    // reset the count.
    if (!pastEdge || event->modifiers() != Qt::NoModifier) {
        m_wheelPastEdge = 0;
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    m_wheelPastEdge += turn;
    // One wheel notch (120) past the edge turns the page. At the bottom, two half-notch turns of
    // -60 reach -120 and request step 1.
    if (std::abs(m_wheelPastEdge) >= QWheelEvent::DefaultDeltasPerStep) {
        const int step = m_wheelPastEdge < 0 ? 1 : -1;
        m_wheelPastEdge = 0;
        emit pageStepRequested(step);
    }
}

void PageView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    refresh();
}

double PageView::fittedZoom() const
{
    // For a whole page, the smaller ratio wins. With 800×600 of room and a 400×500 page, byWidth
    // is 2 and byHeight is 1.2, so the zoom is 1.2. The zoom never drops below 0.1.
    const QSize room = maximumViewportSize() - QSize(2 * kMargin, 2 * kMargin);
    const double byWidth = room.width() / pageWidthPx;
    if (m_fit == Fit::Width) {
        // The page then runs taller than the window: keep room for the scroll bar.
        const int bar = verticalScrollBar()->sizeHint().width();
        return std::max(0.1, (room.width() - bar) / pageWidthPx);
    }
    return std::max(0.1, std::min(byWidth, room.height() / pageHeightPx));
}

void PageView::refresh()
{
    // Hidden views skip drawing, so refits during setup cost nothing.
    if (!isVisible())
        return; // drawn when shown
    if (m_fit != Fit::None)
        m_zoom = fittedZoom();
    const QSize size(qRound(pageWidthPx * m_zoom), qRound(pageHeightPx * m_zoom));
    m_canvas->setImage(pageImage(size));
}

QImage PageView::pageImage(const QSize& size)
{
    const auto found = std::find_if(m_rendered.begin(), m_rendered.end(), [&](const Rendered& r) {
        return r.page == m_page && r.size == size;
    });
    if (found != m_rendered.end())
        return found->image;

    const qreal ratio = devicePixelRatioF();
    // Drawn at device pixels and tagged with the ratio, so the page stays sharp on high-density
    // screens while the layout keeps logical sizes.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    m_renderer.render(m_page, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();

    // The newest render goes to the front, and the oldest beyond kKept is dropped.
    m_rendered.push_front({m_page, size, image});
    if (m_rendered.size() > kKept)
        m_rendered.pop_back();
    return image;
}

} // namespace zelvora::report
