#include "CalibrationPage.h"

#include "Fonts.h"
#include "PageLayout.h"
#include "PageWalk.h"
#include "PrinterCalibration.h"
#include "SheetParts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvora {

using report::Element;
using report::pixelsPerMm;
using Kind = report::Element::Kind;

const QString CalibrationPage::rulers = QStringLiteral("rulers");
const QString CalibrationPage::rulerNumbers = QStringLiteral("rulerNumber");
const QString CalibrationPage::crosses = QStringLiteral("crosses");
const QString CalibrationPage::sheetName = QStringLiteral("sheetName");
const QString CalibrationPage::offsetInUse = QStringLiteral("offsetInUse");

namespace {

// Most printers leave the outer 4 to 5 mm blank: the rulers start inside that.
constexpr double kRulerInsetMm = 6;
constexpr double kTickMm = 1.5, kFiveTickMm = 2.5, kTenTickMm = 4;
// Where the rulers of the sides stop, clear of the rulers across the top and the bottom.
constexpr double kSideRulerEndsMm = 16;
constexpr double kCrossArmMm = 5;
constexpr double kCrossRingMm = 2;   // a ring tells a cross from the ruler's ticks around it
constexpr double kMarkWidthPx = 0.5; // about 0.13 mm: fine enough to measure on
constexpr double kCrossWidthPx = 1;

void sortDistinct(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end(),
                             [](double a, double b) { return std::abs(a - b) < 0.01; }),
                 values.end());
}

double tickLength(int mm)
{
    return mm % 10 == 0 ? kTenTickMm : (mm % 5 == 0 ? kFiveTickMm : kTickMm);
}

QLineF mmLine(double x1, double y1, double x2, double y2)
{
    return QLineF(x1 * pixelsPerMm, y1 * pixelsPerMm, x2 * pixelsPerMm, y2 * pixelsPerMm);
}

// Ticks every millimetre measured from the sheet's edges, so that the distance from the paper's
// edge to a tick tells how far the printer moved the page.
std::vector<QLineF> rulerLines()
{
    std::vector<QLineF> lines;
    const double top = kRulerInsetMm, bottom = report::pageHeightMm - kRulerInsetMm;
    const double left = kRulerInsetMm, right = report::pageWidthMm - kRulerInsetMm;
    for (int mm = 0; mm <= int(report::pageWidthMm); ++mm) {
        lines.push_back(mmLine(mm, top, mm, top + tickLength(mm)));
        lines.push_back(mmLine(mm, bottom, mm, bottom - tickLength(mm)));
    }
    for (int mm = int(kSideRulerEndsMm); mm <= int(report::pageHeightMm - kSideRulerEndsMm); ++mm) {
        lines.push_back(mmLine(left, mm, left + tickLength(mm), mm));
        lines.push_back(mmLine(right, mm, right - tickLength(mm), mm));
    }
    lines.push_back(mmLine(0, top, report::pageWidthMm, top));
    lines.push_back(mmLine(0, bottom, report::pageWidthMm, bottom));
    lines.push_back(mmLine(left, kSideRulerEndsMm, left, report::pageHeightMm - kSideRulerEndsMm));
    lines.push_back(
        mmLine(right, kSideRulerEndsMm, right, report::pageHeightMm - kSideRulerEndsMm));
    return lines;
}

Element& addText(report::Band& band, const QString& name, QRect box, double points,
                 const QString& caption, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    Element& e = band.add(Kind::Label, name);
    e.geometry = box;
    e.font = report::arialFont(points);
    e.caption = caption;
    e.alignment = alignment;
    e.opaque = false; // the marks around must stay visible
    return e;
}

void addRulerNumbers(report::Band& band)
{
    constexpr double reach = kRulerInsetMm + kTenTickMm + 0.5; // just past the long ticks
    const auto number = [&](QRect box, int mm, Qt::Alignment alignment) {
        addText(band, CalibrationPage::rulerNumbers, box, 6, QString::number(mm),
                alignment | Qt::AlignVCenter);
    };
    for (int mm = 10; mm < int(report::pageWidthMm); mm += 10) {
        number(report::mmBox(mm - 4, reach, 8, 3), mm, Qt::AlignHCenter);
        number(report::mmBox(mm - 4, report::pageHeightMm - reach - 3, 8, 3), mm, Qt::AlignHCenter);
    }
    for (int mm = 20; mm <= int(report::pageHeightMm - 20); mm += 10) {
        number(report::mmBox(reach, mm - 1.5, 8, 3), mm, Qt::AlignLeft);
        number(report::mmBox(report::pageWidthMm - reach - 8, mm - 1.5, 8, 3), mm, Qt::AlignRight);
    }
}

QStringList instructions()
{
    return {
        QStringLiteral(
            "1. Imprima esta página em papel A4, em tamanho real (sem ajustar à página)."),
        QStringLiteral("2. Com uma régua, meça da borda esquerda do papel até a marca de 20 mm da "
                       "régua de cima."),
        QStringLiteral("    Deu 21,5 mm? A impressão está 1,5 mm para a direita: diminua 1,5 do "
                       "deslocamento horizontal."),
        QStringLiteral("    Deu 18,5 mm? A impressão está 1,5 mm para a esquerda: some 1,5 ao "
                       "deslocamento horizontal."),
        QStringLiteral("3. Meça da borda de cima do papel até a marca de 20 mm da régua da "
                       "esquerda e corrija"),
        QStringLiteral("    o deslocamento vertical da mesma forma (para baixo é positivo)."),
        QStringLiteral("4. As cruzes marcam as linhas de corte da folha escolhida: confira-as com "
                       "as marcas da guilhotina."),
        QStringLiteral("5. Grave o deslocamento em \"Calibrar impressora…\" e imprima esta página "
                       "de novo para conferir."),
    };
}

} // namespace

CutLines sheetCutLines(report::Report& sheet)
{
    CutLines cuts;
    if (sheet.detail.height <= 0)
        return cuts;
    const report::Pagination pagination = report::paginate(sheet);
    const Element* stubCut = sheet.detail.element(sheetPart::cutLine);
    for (int slot = 0; slot < pagination.recordsPerPage(); ++slot) {
        const QRectF card = report::detailBandRect(sheet, pagination, slot);
        cuts.across.insert(cuts.across.end(), {card.left(), card.right()});
        cuts.down.insert(cuts.down.end(), {card.top(), card.bottom()});
        if (stubCut && stubCut->visible)
            cuts.across.push_back(card.left() + QRectF(stubCut->geometry).center().x());
    }
    sortDistinct(cuts.across);
    sortDistinct(cuts.down);
    return cuts;
}

CalibrationPage::CalibrationPage()
{
    printout.title = QStringLiteral("Página de calibração da impressora");
    printout.fileName = QStringLiteral("Calibracao da impressora");
    report::Band& band = printout.pageHeader;
    band.name = QStringLiteral("calibrationPage");
    band.height = int(std::ceil(report::pageHeightPx));

    const int textLeft = report::pxOfMm(22);
    const int textWidth = report::pxOfMm(166);
    Element& title = addText(band, QStringLiteral("calibrationTitle"),
                             report::mmBox(22, 96, 166, 8), 14, printout.title);
    title.font.setBold(true);
    addText(band, sheetName, report::mmBox(22, 106, 166, 5), 10, QString());
    addText(band, offsetInUse, report::mmBox(22, 112, 166, 5), 10, QString());
    const QStringList lines = instructions();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        addText(
            band, QStringLiteral("instruction%1").arg(i + 1),
            QRect(textLeft, report::pxOfMm(122 + 5.0 * double(i)), textWidth, report::pxOfMm(4.5)),
            8.5, lines[i]);
    }
    addRulerNumbers(band);

    // The marks go over the texts: a cross must never be hidden.
    Element& ruler = band.add(Kind::Lines, rulers);
    ruler.geometry = QRect(0, 0, int(std::ceil(report::pageWidthPx)), band.height);
    ruler.lines = rulerLines();
    ruler.lineWidthPx = kMarkWidthPx;
    Element& cross = band.add(Kind::Lines, crosses);
    cross.geometry = ruler.geometry;
    cross.lineWidthPx = kCrossWidthPx;
    setOffset({});
}

void CalibrationPage::setSheet(const CutLines& cuts, const QString& name)
{
    std::vector<QLineF>& lines = part(crosses).lines;
    lines.clear();
    const double arm = kCrossArmMm * pixelsPerMm;
    const double ring = kCrossRingMm * pixelsPerMm;
    constexpr int kRingSides = 36;
    for (double x : cuts.across) {
        for (double y : cuts.down) {
            lines.emplace_back(x - arm, y, x + arm, y);
            lines.emplace_back(x, y - arm, x, y + arm);
            for (int side = 0; side < kRingSides; ++side) {
                const double a = 2 * std::numbers::pi * side / kRingSides;
                const double b = 2 * std::numbers::pi * (side + 1) / kRingSides;
                lines.emplace_back(x + ring * std::cos(a), y + ring * std::sin(a),
                                   x + ring * std::cos(b), y + ring * std::sin(b));
            }
        }
    }
    part(sheetName).caption = QStringLiteral("Cruzes nas linhas de corte da folha: %1.").arg(name);
}

void CalibrationPage::setOffset(const report::PrintOffset& offset)
{
    printout.printOffset = offset;
    part(offsetInUse).caption =
        QStringLiteral("Deslocamento em uso nesta página: horizontal %1 mm, vertical %2 mm%3.")
            .arg(offsetText(offset.rightMm), offsetText(offset.downMm),
                 offset.inPdf ? QStringLiteral(", aplicado também ao PDF")
                              : QStringLiteral(" (não aplicado ao PDF)"));
}

} // namespace zelvora
