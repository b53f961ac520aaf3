#include "PdfExport.h"

#include "Fonts.h"
#include "PageRenderer.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace zelvora::report {

namespace {

Status cannotWrite(const QString& path)
{
    return Status::fail(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                            .arg(QDir::toNativeSeparators(path)));
}

// Draws every page into `file`; false when the progress stopped it or drawing could not start.
bool writePages(Report& report, QSaveFile& file, const Progress& progress, bool& cancelled)
{
    const Pagination pagination = paginate(report);
    PageRenderer renderer(report, pagination);
    QPdfWriter writer(&file);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Zelvora"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    cancelled = !drawPages(renderer, painter, writer, a4Rect(writer.resolution()), 0,
                           pagination.pageCount - 1, progress);
    return painter.end() && !cancelled;
}

} // namespace

Status exportPdf(Report& report, const QString& path, Progress progress)
{
    installFontSubstitutions();
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly))
        return cannotWrite(path);
    RecordKeeper keep(report.data);
    bool cancelled = false;
    if (!writePages(report, file, progress, cancelled)) {
        file.cancelWriting();
        return cancelled ? Status::fail(QStringLiteral("Gravação do PDF cancelada."))
                         : cannotWrite(path);
    }
    if (!file.commit())
        return cannotWrite(path);
    return Status::ok();
}

} // namespace zelvora::report
