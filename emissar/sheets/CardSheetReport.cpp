#include "CardSheetReport.h"

#include "SheetParts.h"

namespace zelvora {

void setUpCardSheetReport(report::Report& printout, const report::PageSetup& page, Dataset& cards)
{
    printout.title = QStringLiteral("Cartelas de rifa");
    printout.page = page;
    printout.data = &cards;
    printout.detail.name = sheetPart::card;
}

} // namespace zelvora
