/*
 * Records each preview: the report is paginated and laid out page by page up to the page limit,
 * and the test's whileOpen callback sees it while the live report pointer is set, which is cleared
 * again afterwards.
 */
#include "RecordingViewer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelvora {

void RecordingViewer::preview(report::Report& report)
{
    RecordedReport recorded{report.title, report.fileName, report::paginate(report), {}};
    // A negative limit counts as zero; with a limit of 200, a 350-page report lays out 200 pages
    // and keeps 350 as its page count.
    const int laidOut = std::clamp(recorded.pagination.pageCount, 0, std::max(m_pageLimit, 0));
    recorded.pages.reserve(static_cast<size_t>(laidOut));
    for (int page = 0; page < laidOut; ++page)
        recorded.pages.push_back(report::layoutPage(report, recorded.pagination, page));
    recorded.report = &report;
    m_reports.push_back(std::move(recorded));
    if (m_whileOpen)
        m_whileOpen(m_reports.back());
    m_reports.back().report = nullptr; // closed
}

const RecordedReport& RecordingViewer::last() const
{
    static const RecordedReport none;
    if (m_reports.empty()) {
        ADD_FAILURE() << "No report was previewed";
        return none;
    }
    return m_reports.back();
}

} // namespace zelvora
