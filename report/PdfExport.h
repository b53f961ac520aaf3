#pragma once

#include "PageSequence.h"
#include "Report.h"
#include "Status.h"

namespace zelvora::report {

// Writes every page of the report to a PDF file (A4, fonts embedded as subsets so the text can
// be searched and copied, titled after the report). The file is replaced only once every page
// was drawn: a cancelled or failed export leaves any earlier file as it was.
Status exportPdf(Report& report, const QString& path, Progress progress = {});

} // namespace zelvora::report
