/*
 * Fills in the report fields both card sheets share. The file name is set only when the job's
 * cards have a model; otherwise it keeps what the report already held.
 */
#include "CardSheetReport.h"

#include "IssuingJob.h"
#include "SheetParts.h"

namespace zelvora {

void setUpCardSheetReport(report::Report& printout, const report::PageSetup& page,
                          const IssuingJob& job, const report::Records* cards)
{
    printout.title = QStringLiteral("Cartelas de rifa");
    if (job.cards.model)
        printout.fileName = cardSheetFileName(job.cards);
    printout.page = page;
    printout.printOffset = job.printOffset;
    printout.records = cards;
    printout.detail.name = sheetPart::card;
}

} // namespace zelvora
