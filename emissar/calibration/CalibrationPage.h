#pragma once

#include "Report.h"

#include <QString>

#include <vector>

namespace zelvora {

// Where a card sheet is cut, in report pixels from the sheet's corner: the sides of its cards
// and its stubs' cut lines across, and the tops and bottoms of its cards down.
struct CutLines {
    std::vector<double> across; // x of each vertical cut
    std::vector<double> down;   // y of each horizontal cut
};

// The cut lines of a full sheet of `sheet` as it is set up now.
CutLines sheetCutLines(report::Report& sheet);

// The one page a user prints to measure how far the printer moves the page: a millimetre ruler
// along each edge, a cross where each cut line of the sheet meets another, the sheet's name and
// the offset the page is printed with, and how to measure.
class CalibrationPage {
public:
    CalibrationPage();

    // The sheet the crosses show, named as the user knows it ("4 cartelas por folha").
    void setSheet(const CutLines& cuts, const QString& sheetName);
    // The offset the page is printed with, and says it uses.
    void setOffset(const report::PrintOffset& offset);

    report::Report printout;

    // The page's parts by role.
    static const QString rulers;
    static const QString rulerNumbers; // each number along the rulers
    static const QString crosses;
    static const QString sheetName;
    static const QString offsetInUse;

private:
    report::Element& part(const QString& name) const { return printout.pageHeader.part(name); }
};

} // namespace zelvora
