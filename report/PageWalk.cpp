/*
 * Maps pages to the records they print and to band rectangles. A page covers consecutive places in
 * printing order, and each place becomes a record number through recordOrder when that is set.
 * walkPage visits the page header, then each detail band at the rectangle detailBandRect gives.
 * layoutPage and PageRenderer both go through walkPage, so listing and drawing see the same bands
 * with the same records.
 */
#include "PageWalk.h"

#include "Fonts.h"

#include <algorithm>

namespace zelvora::report {

namespace {

// The record printed at `place` (1-based, in printing order).
int recordAt(const Report& report, int place)
{
    // place - 1 indexes recordOrder directly, so with an order set, place must lie in
    // 1..recordOrder.size().
    return report.recordOrder.empty() ? place : report.recordOrder[size_t(place - 1)];
}

// The places (1-based, in printing order) of the page's records: first..last, none when
// first > last.
std::pair<int, int> placesOfPage(const Report& report, const Pagination& pagination, int pageIndex)
{
    const int perPage = pagination.recordsPerPage();
    // Page 2 at 10 per page covers places 21..30, cut to the record count; without records last is
    // 0, so the range is empty.
    const int first = pageIndex * perPage + 1;
    const int last = report.records ? std::min(pagination.records, first + perPage - 1) : 0;
    return {first, last};
}

} // namespace

std::vector<int> recordsOfPages(const Report& report, const Pagination& pagination, int first,
                                int last)
{
    std::vector<int> records;
    // Requested pages are clamped to 0..pageCount-1, so a range past the end adds no records.
    for (int page = std::max(first, 0); page <= std::min(last, pagination.pageCount - 1); ++page) {
        const auto [from, to] = placesOfPage(report, pagination, page);
        for (int place = from; place <= to; ++place)
            records.push_back(recordAt(report, place));
    }
    return records;
}

QRectF detailBandRect(const Report& report, const Pagination& pagination, int slot)
{
    const PageSetup& setup = report.page;
    // Detail bands start below the top margin and the page header.
    const double top = setup.topMm * pixelsPerMm + std::max(0, report.pageHeader.height);
    const double columnWidth = setup.columnWidthPx();
    const double columnStep = columnWidth + setup.columnSpaceMm * pixelsPerMm;
    // Slots fill a column before the next: with 10 bands per column, slot 13 is column 1, row 3.
    const int column = slot / pagination.bandsPerColumn;
    const int row = slot % pagination.bandsPerColumn;
    return QRectF(setup.leftMm * pixelsPerMm + column * columnStep,
                  top + row * report.detail.height, columnWidth, report.detail.height);
}

std::vector<int> walkPage(const Report& report, const Pagination& pagination, int pageIndex,
                          const BandVisitor& visit)
{
    std::vector<int> recNos;
    if (pageIndex < 0 || pageIndex >= pagination.pageCount)
        return recNos;
    installFontSubstitutions();

    const PageSetup& setup = report.page;
    const auto [first, last] = placesOfPage(report, pagination, pageIndex);

    // Records lost since the pagination (a table that lost rows) end the page.
    const int count = report.records ? report.records->count() : 0;
    // The header is visited even on a page without records; it then gets record 0, which reads as
    // nothing.
    if (report.pageHeader.height > 0) {
        // Fields in the header show the page's first record.
        const int shown = first <= last ? recordAt(report, first) : 0;
        const double width = pageWidthPx - (setup.leftMm + setup.rightMm) * pixelsPerMm;
        // A first record beyond the current count becomes 0, so header fields read empty instead
        // of a row that no longer exists.
        visit(report.pageHeader,
              QRectF(setup.leftMm * pixelsPerMm, setup.topMm * pixelsPerMm, width,
                     report.pageHeader.height),
              0, Record{report.records, shown <= count ? shown : 0});
    }

    for (int place = first; place <= last; ++place) {
        const int recNo = recordAt(report, place);
        // break, not continue: the first record out of range ends the page, and later places are
        // neither drawn nor returned.
        if (recNo < 1 || recNo > count)
            break;
        recNos.push_back(recNo);
        // A detail band of height 0 still lists its record in recNos but visits nothing.
        if (report.detail.height > 0)
            visit(report.detail, detailBandRect(report, pagination, place - first), recNo,
                  Record{report.records, recNo});
    }
    return recNos;
}

} // namespace zelvora::report
