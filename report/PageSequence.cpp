/*
 * Places the A4 page on a device at a given resolution. It draws a range of pages one per sheet
 * through a shared PageRenderer, reporting progress before the first page and after each page, and
 * stops when progress returns false.
 */
#include "PageSequence.h"

#include "PageRenderer.h"

#include <QPagedPaintDevice>

namespace zelvora::report {

QRectF a4Rect(double dpi, const PrintOffset& offset)
{
    // Offsets in millimetres and sizes in report pixels are both scaled to device pixels: at 1200
    // dpi 1 mm is about 47.2 px and the page is about 9921 px wide.
    const double perMm = dpi / 25.4;
    return QRectF(offset.rightMm * perMm, offset.downMm * perMm, pageWidthPx * dpi / pixelsPerInch,
                  pageHeightPx * dpi / pixelsPerInch);
}

bool drawPages(PageRenderer& renderer, QPainter& painter, QPagedPaintDevice& device,
               const QRectF& target, int first, int last, const Progress& progress)
{
    const int total = last - first + 1;
    if (progress && !progress(0, total))
        return false;
    for (int page = first; page <= last; ++page) {
        // A device starts on its first sheet, so a new sheet is taken only between pages.
        if (page > first)
            device.newPage();
        renderer.render(page, painter, target);
        if (progress && !progress(page - first + 1, total))
            return false;
    }
    return true;
}

} // namespace zelvora::report
