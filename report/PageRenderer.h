#pragma once

#include "PageLayout.h"

#include <memory>

namespace zelvora::report {

class RichTextCache;

// Draws the pages of one report, keeping what pages share (rich texts laid out at their box
// width) from one page to the next. A preview or an export uses one for all its pages.
class PageRenderer {
public:
    PageRenderer(Report& report, const Pagination& pagination);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    const Pagination& pagination() const { return m_pagination; }

    // As renderPage: the page fills `target` (device coordinates of an active painter).
    // Draws on the paper as it is: an image must be cleared first.
    void render(int pageIndex, QPainter& painter, const QRectF& target);

private:
    Report& m_report;
    Pagination m_pagination;
    std::unique_ptr<RichTextCache> m_texts;
};

} // namespace zelvora::report
