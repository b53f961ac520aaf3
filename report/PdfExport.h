#pragma once

#include "PageLayout.h"
#include "PageSequence.h"
#include "Report.h"
#include "Status.h"

#include <functional>
#include <optional>
#include <utility>

class QPageLayout;
class QPagedPaintDevice;

namespace zelvora::report {

// Writes the pages of the report to a PDF file (A4, fonts embedded as subsets so the text can
// be searched and copied, titled after the report, moved by its print offset only when that
// offset is meant for PDF files too): pages first..last (0-based) when given, else all. The file is
// replaced only once every page was drawn and reached the disk: a cancelled or failed export leaves
// any earlier file as it was. A written file runs the report's afterPrinting.
Status exportPdf(Report& report, const QString& path, Progress progress = {},
                 std::optional<std::pair<int, int>> pages = std::nullopt);

// Runs the report's afterPrinting, if any, for pages first..last (0-based), which were printed.
void tellPrinted(Report& report, const Pagination& pagination, int first, int last);

// Whatever `draw` puts on the paged device, as a PDF file with the page layout given, written
// the same way. `draw` returns false when it could not finish, and nothing is written.
Status writePdf(const QString& path, const QString& title, const QPageLayout& layout, int dpi,
                const std::function<bool(QPagedPaintDevice&)>& draw);

} // namespace zelvora::report
