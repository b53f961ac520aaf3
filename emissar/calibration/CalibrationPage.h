#pragma once

#include "Report.h"

#include <QRect>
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
// along each edge, a cross where each cut line of the sheet meets another on the paper, the
// sheet's name and the offset the page is printed with, and how to measure. The crosses are
// what the page is for: the rulers' marks and numbers give way to them, and the texts move down
// past them.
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
    // The texts below each other, down the page past the areas `taken`, a step of the
    // instructions kept whole.
    void flowTexts(const std::vector<QRectF>& taken);

    // The texts in their order down the page, each with its place as designed, in blocks that
    // move together: the title, the sheet's name, the offset, each step of the instructions.
    struct Text {
        report::Element* element;
        QRect designed;
    };
    std::vector<std::vector<Text>> m_textBlocks;
};

} // namespace zelvora
