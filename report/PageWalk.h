#pragma once

#include "PageLayout.h"

#include <functional>
#include <vector>

namespace zelvora::report {

// Called for each band printed on a page with the record its elements show (the page header
// shows the page's first record). `rect` is the band's place on the page in report pixels;
// recNo is 0 for the page header.
using BandVisitor =
    std::function<void(const Band& band, const QRectF& rect, int recNo, const Record& record)>;

// The place on a page of the detail band at `slot` (0-based, down the first column, then the
// next), in report pixels.
QRectF detailBandRect(const Report& report, const Pagination& pagination, int slot);

// The records (1-based) pages first..last (0-based) print, in the order they print them.
std::vector<int> recordsOfPages(const Report& report, const Pagination& pagination, int first,
                                int last);

// Walks one page the way it is printed: the page header, then the detail band of each record
// of the page (down the first column, then the next). Returns the records of the page in that
// order; a page outside the pagination has none and shows nothing.
std::vector<int> walkPage(const Report& report, const Pagination& pagination, int pageIndex,
                          const BandVisitor& visit);

} // namespace zelvora::report
