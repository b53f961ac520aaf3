#pragma once

#include "Report.h"

#include <QRectF>
#include <QStringList>

#include <vector>

class QPainter;

namespace zelvora::report {

// Which record goes on which page and column, computed from counts alone, without drawing.
struct Pagination {
    int records = 0; // bands printed: the report's record order, or every record
    int bandsPerColumn = 1;
    int columns = 1;
    int pageCount = 1; // at least one page, even without records

    int recordsPerPage() const { return bandsPerColumn * columns; }
};

Pagination paginate(Report& report);

// One element as placed on a page: what tests read of a printed sheet.
struct PlacedItem {
    QString name;        // the element's name; the band's name for a band's frame
    Element::Kind kind;
    QRectF rect;         // page coordinates, report pixels
    QString text;        // caption, field value or rich text as printed; empty for other kinds
    int recNo = 0;       // 1-based record of the detail band; 0 in the page header
};

struct PageContent {
    int pageIndex = 0;
    std::vector<int> recNos; // records of the page, in drawing order
    std::vector<PlacedItem> items;

    QStringList textsOf(const QString& name) const; // in drawing order
};

// Places every visible element of the page's bands, each showing its record.
PageContent layoutPage(Report& report, const Pagination& pagination, int pageIndex);

// Draws one page onto a painter whose device may have any resolution: the page fills `target`
// (device coordinates), point sizes stay real points on paper.
void renderPage(Report& report, const Pagination& pagination, int pageIndex, QPainter& painter,
                const QRectF& target);

} // namespace zelvora::report
