#pragma once

#include <QImage>
#include <QScrollArea>

#include <deque>

namespace zelvora::report {

class PageCanvas;
class PageRenderer;

// One page of a report at a time, in a scroll area. Only the page on show is ever drawn, and
// only the last few drawn images are kept, so a report of any length opens at once.
class PageView : public QScrollArea {
    Q_OBJECT
public:
    enum class Fit { None, Page, Width };

    PageView(PageRenderer& renderer, QWidget* parent = nullptr);

    void setPage(int index); // 0-based
    int page() const { return m_page; }
    void setFit(Fit fit); // follows the window's size from now on
    void setZoom(double zoom); // 1 = one report pixel per screen pixel; leaves fitting
    double zoom() const { return m_zoom; }

signals:
    // The wheel turned on past the top or the bottom of the page: step -1 or +1 page.
    void pageStepRequested(int step);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Rendered {
        int page;
        QSize size;
        QImage image;
    };

    void refresh();
    double fittedZoom() const;
    QImage pageImage(const QSize& size);

    PageRenderer& m_renderer;
    PageCanvas* m_canvas;
    int m_page = 0;
    Fit m_fit = Fit::Page;
    double m_zoom = 1.0;
    int m_wheelPastEdge = 0; // angle turned beyond the page's top or bottom
    std::deque<Rendered> m_rendered; // most recent first
};

} // namespace zelvora::report
