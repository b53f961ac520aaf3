#pragma once

#include "Report.h"

namespace zelvora {

class Dataset;

// What both card sheets' reports share: their title, their page, the cards they print and the
// band that holds one card.
void setUpCardSheetReport(report::Report& printout, const report::PageSetup& page, Dataset& cards);

} // namespace zelvora
