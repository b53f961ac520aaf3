#pragma once

#include "Services.h"

#include <utility>
#include <vector>

class QWidget;

namespace zelvora::report {

// The preview window behind ReportViewer: preview() shows the report's pages in a window of its
// own and returns when the user closes it; the other windows stay usable meanwhile. The table
// is put back on the record it was on.
class PreviewViewer : public ReportViewer {
public:
    explicit PreviewViewer(Dialogs& dialogs) : m_dialogs(dialogs) {}

    void preview(Report& report) override;
    void closePreviews(Report& report) override;

private:
    Dialogs& m_dialogs;
    std::vector<std::pair<const Report*, QWidget*>> m_open; // newest last
};

} // namespace zelvora::report
