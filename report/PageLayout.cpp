/*
 * Turns a report into pages. paginate works out bands per column and the page count from counts
 * and heights alone. layoutPage lists what a page prints by walking it with walkPage and appending
 * placed items. renderPage draws one page through a PageRenderer made for that call. Both
 * layoutPage and renderPage take the Pagination that paginate produced.
 */
#include "PageLayout.h"

#include "PageRenderer.h"
#include "PageWalk.h"
#include "Placement.h"

#include <algorithm>
#include <cmath>

namespace zelvora::report {

Pagination paginate(Report& report)
{
    Pagination p;
    if (report.records)
        p.records = report.recordOrder.empty() ? report.records->count()
                                               : int(report.recordOrder.size());
    p.columns = std::max(1, report.page.columns);
    // Without a detail height, bandsPerColumn stays 1, so a page holds one record per column.
    if (report.detail.height > 0) {
        // A negative page-header height counts as no header.
        const double room = report.page.printableHeightPx() - std::max(0, report.pageHeader.height);
        // The tolerance keeps bands that fill the page exactly from losing a row to rounding.
        p.bandsPerColumn = std::max(1, int(std::floor(room / report.detail.height + 1e-6)));
    }
    // Ceiling division: 25 records at 10 per page give 3 pages, and zero records still give one
    // page.
    const int perPage = p.recordsPerPage();
    p.pageCount = std::max(1, (p.records + perPage - 1) / perPage);
    return p;
}

QStringList PageContent::textsOf(const QString& name) const
{
    QStringList texts;
    for (const PlacedItem& item : items) {
        if (item.name == name)
            texts.append(item.text);
    }
    return texts;
}

PageContent layoutPage(Report& report, const Pagination& pagination, int pageIndex)
{
    PageContent content;
    content.pageIndex = pageIndex;
    content.recNos = walkPage(report, pagination, pageIndex,
                              [&](const Band& band, const QRectF& rect, int recNo,
                                  const Record& record) {
                                  appendBandItems(content.items, band, rect, recNo, record);
                              });
    return content;
}

void renderPage(Report& report, const Pagination& pagination, int pageIndex, QPainter& painter,
                const QRectF& target)
{
    // The renderer, and so its rich-text cache, lasts only for this one page.
    PageRenderer(report, pagination).render(pageIndex, painter, target);
}

} // namespace zelvora::report
