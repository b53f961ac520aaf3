/*
 * Draws a report page onto any active painter. The painter is scaled so the page's report pixels
 * fill the target. walkPage then hands each band and its record to a BandPainter, which uses the
 * renderer's rich-text cache. The cache is kept across render calls.
 */
#include "PageRenderer.h"

#include "BandPainter.h"
#include "Fonts.h"
#include "PageWalk.h"
#include "RichTextCache.h"

#include <QPainter>

namespace zelvora::report {

PageRenderer::PageRenderer(Report& report, const Pagination& pagination)
    : m_report(report), m_pagination(pagination), m_texts(std::make_unique<RichTextCache>())
{
}

PageRenderer::~PageRenderer() = default;

void PageRenderer::render(int pageIndex, QPainter& painter, const QRectF& target)
{
    if (!painter.isActive() || target.isEmpty())
        return;
    installFontSubstitutions();
    painter.save();
    painter.translate(target.topLeft());
    // At 1200 dpi an A4 target is about 9921 px wide over 793.7 report pixels, a scale of 12.5.
    painter.scale(target.width() / pageWidthPx, target.height() / pageHeightPx);
    BandPainter bands(painter, *m_texts);
    walkPage(m_report, m_pagination, pageIndex,
             [&bands](const Band& band, const QRectF& rect, int, const Record& record) {
                 bands.draw(band, rect, record);
             });
    // Undoes the translate and scale, so the caller's painter state is as it was.
    painter.restore();
}

} // namespace zelvora::report
