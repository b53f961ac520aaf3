#pragma once

#include "Report.h"

namespace zelvora {

struct IssuingJob;

// What both card sheets' reports share: their title and file name, their page, the printer's
// offset, the cards they print and the band that holds one card.
void setUpCardSheetReport(report::Report& printout, const report::PageSetup& page,
                          const IssuingJob& job, const report::Records* cards);

} // namespace zelvora
