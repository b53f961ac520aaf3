#pragma once

#include "PageLayout.h"
#include "Services.h"

#include <functional>
#include <vector>

namespace zelvora {

// What a preview showed: the report's pages as laid out for printing.
struct RecordedReport {
    QString title;
    QString fileName; // what the files made from it are called
    report::Pagination pagination;
    std::vector<report::PageContent> pages; // the first pages, up to the viewer's page limit
    report::Report* report = nullptr;       // the report itself, while its preview is open
};

// Preview for tests: lays the report out page by page, as the real preview does, and keeps the
// result instead of opening a window.
class RecordingViewer : public ReportViewer {
public:
    using WhileOpen = std::function<void(const RecordedReport&)>;
    static constexpr int defaultPageLimit = 200;

    void preview(report::Report& report) override;

    // Every report previewed, oldest first.
    const std::vector<RecordedReport>& reports() const { return m_reports; }
    // The latest report; fails the test (and gives an empty report) when none was previewed.
    const RecordedReport& last() const;

    // Runs while the preview is open, after the pages were laid out: the test looks at the
    // windows as they are during a preview.
    void whileOpen(WhileOpen callback) { m_whileOpen = std::move(callback); }
    // Pages after the limit are only counted (pagination.pageCount), so huge reports stay cheap.
    void setPageLimit(int pages) { m_pageLimit = pages; }
    int pageLimit() const { return m_pageLimit; }

private:
    std::vector<RecordedReport> m_reports;
    WhileOpen m_whileOpen;
    int m_pageLimit = defaultPageLimit;
};

} // namespace zelvora
