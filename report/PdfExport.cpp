/*
 * Writes report pages to a PDF through an AtomicFile. exportPdf paginates and builds one
 * PageRenderer for every page. It then gives writePdf a callback that runs drawPages on the
 * QPdfWriter. Only a file drawn completely and not cancelled is committed, and only then does
 * tellPrinted run afterPrinting with the printed records.
 */
#include "PdfExport.h"

#include "AtomicFile.h"
#include "Fonts.h"
#include "PageRenderer.h"
#include "PageWalk.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace zelvora::report {

namespace {

constexpr int kPdfDpi = 1200; // what QPdfWriter and a high-resolution QPrinter use

Status cannotDraw(const QString& path)
{
    return Status::fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                            .arg(QDir::toNativeSeparators(path)));
}

} // namespace

void tellPrinted(Report& report, const Pagination& pagination, int first, int last)
{
    // recordsOfPages clamps the range, so pages past the end add no records.
    if (report.afterPrinting)
        report.afterPrinting(recordsOfPages(report, pagination, first, last));
}

Status writePdf(const QString& path, const QString& title, const QPageLayout& layout, int dpi,
                const std::function<bool(QPagedPaintDevice&)>& draw)
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.commit(); // says why it could not be created
    bool drawn = false;
    {
        // The writer finishes the file when it goes, before the file is committed.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zelvora"));
        writer.setResolution(dpi);
        writer.setPageLayout(layout);
        // The writer draws into the AtomicFile, not the target path, so the existing file is
        // untouched until commit.
        drawn = draw(writer);
    }
    if (!drawn) {
        // Drops the partial output; any earlier file at the path stays as it was.
        file.cancel();
        return cannotDraw(path);
    }
    return file.commit();
}

Status exportPdf(Report& report, const QString& path, Progress progress,
                 std::optional<std::pair<int, int>> pages)
{
    if (path.isEmpty())
        return cannotDraw(path);
    installFontSubstitutions();
    const Pagination pagination = paginate(report);
    PageRenderer renderer(report, pagination);
    // Plain variables: lambdas cannot capture structured bindings before clang 16.
    const std::pair<int, int> range = pages.value_or(std::pair(0, pagination.pageCount - 1));
    const int first = range.first, last = range.second;
    bool cancelled = false;
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const QRectF target =
        a4Rect(kPdfDpi, report.printOffset.inPdf ? report.printOffset : PrintOffset());
    const Status written = writePdf(path, report.title, a4, kPdfDpi, [&](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        // Kept apart from the callback's result so a cancel can get its own message instead of the
        // generic write failure.
        cancelled = !drawPages(renderer, painter, device, target, first, last, progress);
        return painter.end() && !cancelled;
    });
    // Checked before `written`: after a cancel, writePdf has already dropped the file and returned
    // a failure, which this message replaces.
    if (cancelled)
        return Status::fail(QStringLiteral("Gravação do PDF cancelada."));
    // afterPrinting runs only for a committed file.
    if (written)
        tellPrinted(report, pagination, first, last);
    return written;
}

} // namespace zelvora::report
