/*
 * Prints a report by first turning the print dialog's range into 0-based pages. A PDF
 * print-to-file is then handed to exportPdf, and anything else is drawn sheet by sheet on the
 * printer through drawPrintedPages, which works on any paged device. A cancelled run aborts the
 * job, and only a finished one is passed to tellPrinted.
 */
#include "PrintReport.h"

#include "Fonts.h"
#include "PageRenderer.h"
#include "PdfExport.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace zelvora::report {

namespace {

// 0-based first and last page to print; first > last when the chosen range holds none.
std::pair<int, int> chosenPages(const QPrinter& printer, int pageCount)
{
    // Any range that is not a page range, or one without a start, prints everything. Example with
    // 5 pages: 2 to 9 gives {1, 4}; from 3 with an end below it gives {2, 4}; from 7 gives {6, 4},
    // which holds none.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return {0, pageCount - 1};
    const int to = printer.toPage() >= printer.fromPage() ? printer.toPage() : pageCount;
    return {printer.fromPage() - 1, std::min(to, pageCount) - 1};
}

} // namespace

void namePrintJob(QPrinter& printer, const QString& name)
{
    printer.setDocName(name);
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(QDir::current().filePath(name + QStringLiteral(".pdf")));
    printer.setOutputFormat(format); // naming the file alone sends the printing to it
}

Status drawPrintedPages(Report& report, QPagedPaintDevice& device, int resolution, int first,
                        int last, const Progress& progress, bool* cancelled)
{
    *cancelled = false;
    // Paginates anew, so the function stands on its own for any device.
    PageRenderer renderer(report, paginate(report));
    QPainter painter;
    if (!painter.begin(&device))
        return Status::fail(QStringLiteral("Não foi possível iniciar a impressão."));
    if (!drawPages(renderer, painter, device, a4Rect(resolution, report.printOffset), first, last,
                   progress)) {
        *cancelled = true;
        // The painter is ended on cancel too before the failure returns.
        painter.end();
        return Status::fail(QStringLiteral("Impressão cancelada."));
    }
    if (!painter.end())
        return Status::fail(QStringLiteral("Não foi possível concluir a impressão."));
    return Status::ok();
}

Status printReport(Report& report, QPrinter& printer, Progress progress)
{
    installFontSubstitutions();
    // Paginated here only to count pages for the range check and for tellPrinted.
    const Pagination pagination = paginate(report);
    const auto [first, last] = chosenPages(printer, pagination.pageCount);
    if (first > last) {
        return Status::fail(QStringLiteral("O relatório tem %1 página(s); nenhuma delas está no "
                                           "intervalo escolhido.")
                                .arg(pagination.pageCount));
    }
    printer.setDocName(fileBaseName(report));
    // "Print to file" goes through the same whole-or-nothing writer as "Salvar PDF".
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return exportPdf(report, printer.outputFileName(), progress, std::pair(first, last));
    printer.setFullPage(true); // positions are measured from the sheet's corner
    bool cancelled = false;
    const Status s =
        drawPrintedPages(report, printer, printer.resolution(), first, last, progress, &cancelled);
    if (cancelled)
        printer.abort();
    else if (s)
        tellPrinted(report, pagination, first, last);
    return s;
}

} // namespace zelvora::report
