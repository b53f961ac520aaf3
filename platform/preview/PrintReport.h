#pragma once

#include "PageSequence.h"
#include "Report.h"
#include "Status.h"

class QPagedPaintDevice;
class QPrinter;

namespace zelvora::report {

// Names the print job `name` and proposes, for printing to a file, "<name>.pdf" in the working
// folder, where "Salvar PDF" proposes it (the print dialog's own proposal is the home folder);
// the printing still goes to the printer unless the user picks the file.
void namePrintJob(QPrinter& printer, const QString& name);

// Prints the report on `printer`, one page per sheet at real size (A4 from the sheet's corner,
// moved by the report's print offset): the pages the user chose in the print dialog, or all of
// them. The job is named after the report's title. Printing to a PDF file writes it as
// exportPdf does.
Status printReport(Report& report, QPrinter& printer, Progress progress = {});

// What printReport draws on a printer, on any paged device whose sheet starts at its corner:
// pages first..last (0-based) at `resolution`, moved by the report's print offset.
// `cancelled` tells whether the progress stopped the run.
Status drawPrintedPages(Report& report, QPagedPaintDevice& device, int resolution, int first,
                        int last, const Progress& progress, bool* cancelled);

} // namespace zelvora::report
