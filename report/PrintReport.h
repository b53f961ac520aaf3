#pragma once

#include "PageSequence.h"
#include "Report.h"
#include "Status.h"

class QPrinter;

namespace zelvora::report {

// Prints the report on `printer`, one page per sheet at real size (A4 from the sheet's corner,
// moved by the report's print offset): the pages the user chose in the print dialog, or all of
// them. The job is named after the report's title. Printing to a PDF file writes it as
// exportPdf does.
Status printReport(Report& report, QPrinter& printer, Progress progress = {});

} // namespace zelvora::report
