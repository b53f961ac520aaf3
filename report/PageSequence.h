#pragma once

#include "Report.h"

#include <QRectF>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace zelvora::report {

class PageRenderer;

// Told (pages done, pages in all) before the first page and after each one; returning false
// stops the run.
using Progress = std::function<bool(int done, int total)>;

// A4 portrait at `dpi`, in device pixels from the sheet's corner, moved by `offset` when given.
QRectF a4Rect(double dpi, const PrintOffset& offset = {});

// Draws pages first..last (0-based, both included) one per sheet of `device`, each filling
// `target`. False when the progress asked to stop.
bool drawPages(PageRenderer& renderer, QPainter& painter, QPagedPaintDevice& device,
               const QRectF& target, int first, int last, const Progress& progress);

} // namespace zelvora::report
