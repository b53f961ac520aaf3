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

QRectF detailBandRect(const Report& report, const Pagination& pagination, int slot)
{
    const PageSetup& setup = report.page;
    const double top = setup.topMm * pixelsPerMm + std::max(0, report.pageHeader.height);
    const double columnWidth = setup.columnWidthPx();
    const double columnStep = columnWidth + setup.columnSpaceMm * pixelsPerMm;
    const int column = slot / pagination.bandsPerColumn;
    const int row = slot % pagination.bandsPerColumn;
    return QRectF(setup.leftMm * pixelsPerMm + column * columnStep,
                  top + row * report.detail.height, columnWidth, report.detail.height);
}

std::vector<int> walkPage(Report& report, const Pagination& pagination, int pageIndex,
                          const BandVisitor& visit)
{
    std::vector<int> recNos;
    if (pageIndex < 0 || pageIndex >= pagination.pageCount)
        return recNos;
    installFontSubstitutions();

    const PageSetup& setup = report.page;
    const int perPage = pagination.recordsPerPage();
    const int first = pageIndex * perPage + 1;
    const int last = report.data ? std::min(pagination.records, first + perPage - 1) : 0;

    if (report.pageHeader.height > 0) {
        // Fields in the header show the page's first record, whatever page was drawn before.
        if (first <= last && showsData(report.pageHeader))
            report.data->setRecNo(first);
        const double width = pageWidthPx - (setup.leftMm + setup.rightMm) * pixelsPerMm;
        visit(report.pageHeader,
              QRectF(setup.leftMm * pixelsPerMm, setup.topMm * pixelsPerMm, width,
                     report.pageHeader.height),
              0);
    }

    for (int place = first; place <= last; ++place) {
        const int recNo =
            report.recordOrder.empty() ? place : report.recordOrder[size_t(place - 1)];
        if (!report.data->setRecNo(recNo))
            break; // the table lost rows since it was paginated
        if (report.beforeDetail)
            report.beforeDetail();
        recNos.push_back(recNo);
        if (report.detail.height > 0)
            visit(report.detail, detailBandRect(report, pagination, place - first), recNo);
    }
    return recNos;
}

} // namespace zelvora::report
