#include "PageWalk.h"

#include "Dataset.h"
#include "Fonts.h"

#include <algorithm>

namespace zelvora::report {

namespace {

bool showsData(const Band& band)
{
    return std::any_of(band.elements.begin(), band.elements.end(), [](const auto& e) {
        return e->visible && e->kind == Element::Kind::DataField;
    });
}

} // namespace

std::vector<int> walkPage(Report& report, const Pagination& pagination, int pageIndex,
                          const BandVisitor& visit)
{
    std::vector<int> recNos;
    if (pageIndex < 0 || pageIndex >= pagination.pageCount)
        return recNos;
    installFontSubstitutions();

    const PageSetup& setup = report.page;
    const double left = setup.leftMm * pixelsPerMm;
    double top = setup.topMm * pixelsPerMm;
    const int perPage = pagination.recordsPerPage();
    const int first = pageIndex * perPage + 1;
    const int last = report.data ? std::min(pagination.records, first + perPage - 1) : 0;

    if (report.pageHeader.height > 0) {
        // Fields in the header show the page's first record, whatever page was drawn before.
        if (first <= last && showsData(report.pageHeader))
            report.data->setRecNo(first);
        const double width = pageWidthPx - (setup.leftMm + setup.rightMm) * pixelsPerMm;
        visit(report.pageHeader, QRectF(left, top, width, report.pageHeader.height), 0);
        top += report.pageHeader.height;
    }

    const Band& detail = report.detail;
    const double columnWidth = setup.columnWidthPx();
    const double columnStep = columnWidth + setup.columnSpaceMm * pixelsPerMm;
    for (int place = first; place <= last; ++place) {
        const int recNo =
            report.recordOrder.empty() ? place : report.recordOrder[size_t(place - 1)];
        if (!report.data->setRecNo(recNo))
            break; // the table lost rows since it was paginated
        if (report.beforeDetail)
            report.beforeDetail();
        recNos.push_back(recNo);
        if (detail.height <= 0)
            continue;
        const int slot = place - first;
        const int column = slot / pagination.bandsPerColumn;
        const int row = slot % pagination.bandsPerColumn;
        visit(detail,
              QRectF(left + column * columnStep, top + row * detail.height, columnWidth,
                     detail.height),
              recNo);
    }
    return recNos;
}

} // namespace zelvora::report
