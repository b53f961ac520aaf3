/*
 * Builds a one-page printout whose single page-header band spans the whole page. The band holds a
 * title, the sheet name, the offset line, numbered instructions, ruler numbers, millimetre rulers
 * and crosses. The constructor lays these out as designed. setSheet puts crosses where the chosen
 * sheet's cut lines meet. It then clears the rulers, numbers and text blocks out of each cross's
 * area, rebuilding them from their designed positions, so repeated calls do not build on each
 * other. setOffset sets the printout's offset and states it on the page. sheetCutLines finds a
 * sheet's cut positions by paginating it.
 */
#include "CalibrationPage.h"

#include "Fonts.h"
#include "PageLayout.h"
#include "PageWalk.h"
#include "PrinterCalibration.h"
#include "SheetParts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace zelvora {

using report::Element;
using report::pixelsPerMm;
using Kind = report::Element::Kind;

// Names given to the band's elements; setSheet and setOffset reach the elements again by these
// names through part.
const QString CalibrationPage::rulers = QStringLiteral("rulers");
const QString CalibrationPage::rulerNumbers = QStringLiteral("rulerNumber");
const QString CalibrationPage::crosses = QStringLiteral("crosses");
const QString CalibrationPage::sheetName = QStringLiteral("sheetName");
const QString CalibrationPage::offsetInUse = QStringLiteral("offsetInUse");

namespace {

// Most printers leave the outer 4 to 5 mm blank: the rulers start inside that.
constexpr double kRulerInsetMm = 6;
// Tick lengths: 4 mm every 10 mm, 2.5 mm every 5 mm, 1.5 mm otherwise.
constexpr double kTickMm = 1.5, kFiveTickMm = 2.5, kTenTickMm = 4;
// Where the rulers of the sides stop, clear of the rulers across the top and the bottom.
constexpr double kSideRulerEndsMm = 16;
// Half the length of a cross's arm, so each cross is 10 mm across.
constexpr double kCrossArmMm = 5;
constexpr double kCrossRingMm = 2; // a ring tells a cross from the ruler's ticks around it
// Around a cross, nothing else is printed this far from its centre.
constexpr double kCrossClearMm = kCrossArmMm + 0.5;
constexpr double kMarkWidthPx = 0.5; // about 0.13 mm: fine enough to measure on
constexpr double kCrossWidthPx = 1;

// Values closer than 0.01 px merge into one, e.g. a card's right edge at 100.0 and the next card's
// left edge at 100.004 give a single cut.
void sortDistinct(std::vector<double>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end(),
                             [](double a, double b) { return std::abs(a - b) < 0.01; }),
                 values.end());
}

// Where the crosses stand: where each cut line meets another on the paper (a side of the sheet
// at the paper's edge is no cut), whole on the paper; a cut that meets no other there is marked
// at both ends, a cross's reach inside the paper's edges.
std::vector<QPointF> crossCentres(const CutLines& cuts)
{
    // A cut closer to the paper's edge than a cross's clear reach (5.5 mm) is treated as the
    // paper's edge and gets no cross, since a whole cross would not fit there.
    const double inset = kCrossClearMm * pixelsPerMm;
    const auto onThePaper = [&](const std::vector<double>& positions, double length) {
        std::vector<double> inside;
        std::copy_if(positions.begin(), positions.end(), std::back_inserter(inside),
                     [&](double at) { return at >= inset && at <= length - inset; });
        return inside;
    };
    std::vector<double> across = onThePaper(cuts.across, report::pageWidthPx);
    std::vector<double> down = onThePaper(cuts.down, report::pageHeightPx);
    // With no cut inside the paper in either direction, the page shows no crosses at all.
    if (across.empty() && down.empty())
        return {};
    // The cuts that meet only the paper's edges, marked at both ends.
    if (across.empty())
        across = {inset, report::pageWidthPx - inset};
    if (down.empty())
        down = {inset, report::pageHeightPx - inset};
    std::vector<QPointF> centres;
    // Every kept vertical cut meets every kept horizontal one: 3 and 4 cuts give 12 crosses.
    for (double x : across) {
        for (double y : down)
            centres.emplace_back(x, y);
    }
    return centres;
}

// The area around each cross that nothing else takes.
std::vector<QRectF> crossAreas(const std::vector<QPointF>& centres)
{
    // Each area is a square 11 mm wide centred on its cross.
    const double clear = kCrossClearMm * pixelsPerMm;
    std::vector<QRectF> areas;
    for (const QPointF& c : centres)
        areas.emplace_back(c.x() - clear, c.y() - clear, 2 * clear, 2 * clear);
    return areas;
}

// The parts of `from`..`to` (along one axis) outside the spans `holes` take out of it.
std::vector<std::pair<double, double>> spansOutside(double from, double to,
                                                    std::vector<std::pair<double, double>> holes)
{
    // Holes sorted by start let `from` only move forward, so overlapping holes merge: 0..100 with
    // holes 20..30 and 25..40 leaves 0..20 and 40..100.
    std::sort(holes.begin(), holes.end());
    std::vector<std::pair<double, double>> spans;
    for (const auto& [start, end] : holes) {
        if (end <= from || start >= to)
            continue;
        if (start > from)
            spans.emplace_back(from, start);
        from = std::max(from, end);
    }
    if (from < to)
        spans.emplace_back(from, to);
    return spans;
}

// Horizontal and vertical lines without their parts inside `areas`.
std::vector<QLineF> linesOutside(const std::vector<QLineF>& lines, const std::vector<QRectF>& areas)
{
    std::vector<QLineF> kept;
    for (const QLineF& line : lines) {
        // A line counts as horizontal only when both its ends share y; any other line is treated
        // as vertical.
        const bool across = line.y1() == line.y2();
        const double at = across ? line.y1() : line.x1();
        const double a = across ? line.x1() : line.y1(), b = across ? line.x2() : line.y2();
        std::vector<std::pair<double, double>> holes;
        for (const QRectF& area : areas) {
            // An area splits the line only when the line's fixed coordinate falls inside it.
            const bool crossed = across ? area.top() <= at && at <= area.bottom()
                                        : area.left() <= at && at <= area.right();
            if (crossed)
                holes.emplace_back(across ? area.left() : area.top(),
                                   across ? area.right() : area.bottom());
        }
        // min and max make the result the same whichever end the line was drawn from.
        for (const auto& [start, end] : spansOutside(std::min(a, b), std::max(a, b), holes))
            kept.push_back(across ? QLineF(start, at, end, at) : QLineF(at, start, at, end));
    }
    return kept;
}

bool takesAny(const QRectF& box, const std::vector<QRectF>& areas)
{
    return std::any_of(areas.begin(), areas.end(),
                       [&](const QRectF& area) { return area.intersects(box); });
}

double tickLength(int mm)
{
    // E.g. 20 gives 4 mm, 15 gives 2.5 mm, 7 gives 1.5 mm.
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
    // Ticks are placed at whole millimetres from the paper's left and top edges. On an exact
    // printer the 20 mm tick lies 20 mm from the edge, and any difference is the printer's shift.
    const double top = kRulerInsetMm, bottom = report::pageHeightMm - kRulerInsetMm;
    const double left = kRulerInsetMm, right = report::pageWidthMm - kRulerInsetMm;
    for (int mm = 0; mm <= int(report::pageWidthMm); ++mm) {
        lines.push_back(mmLine(mm, top, mm, top + tickLength(mm)));
        lines.push_back(mmLine(mm, bottom, mm, bottom - tickLength(mm)));
    }
    // Side rulers run only from 16 mm to 16 mm before the bottom, so they stay clear of the rulers
    // across the top and the bottom.
    for (int mm = int(kSideRulerEndsMm); mm <= int(report::pageHeightMm - kSideRulerEndsMm); ++mm) {
        lines.push_back(mmLine(left, mm, left + tickLength(mm), mm));
        lines.push_back(mmLine(right, mm, right - tickLength(mm), mm));
    }
    // Baselines: full width across the top and the bottom, and only the side rulers' span down the
    // sides.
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
    // Transparent, so no text box paints over a tick or a cross beneath it.
    e.opaque = false; // the marks around must stay visible
    return e;
}

void addRulerNumbers(report::Band& band)
{
    // 10.5 mm in from the paper's edge, just past the 4 mm long ticks that start at 6 mm.
    constexpr double reach = kRulerInsetMm + kTenTickMm + 0.5; // just past the long ticks
    const auto number = [&](QRect box, int mm, Qt::Alignment alignment) {
        addText(band, CalibrationPage::rulerNumbers, box, 6, QString::number(mm),
                alignment | Qt::AlignVCenter);
    };
    // Top and bottom numbers every 10 mm, each in an 8 mm box centred on its tick (mm - 4).
    for (int mm = 10; mm < int(report::pageWidthMm); mm += 10) {
        number(report::mmBox(mm - 4, reach, 8, 3), mm, Qt::AlignHCenter);
        number(report::mmBox(mm - 4, report::pageHeightMm - reach - 3, 8, 3), mm, Qt::AlignHCenter);
    }
    // Side numbers every 10 mm from 20 mm. Each sits in a 3 mm box centred on its tick, and the
    // right-hand ones are aligned to the right ruler.
    for (int mm = 20; mm <= int(report::pageHeightMm - 20); mm += 10) {
        number(report::mmBox(reach, mm - 1.5, 8, 3), mm, Qt::AlignLeft);
        number(report::mmBox(report::pageWidthMm - reach - 8, mm - 1.5, 8, 3), mm, Qt::AlignRight);
    }
}

QStringList instructions()
{
    // Lines beginning with a space continue the step above them; the constructor groups them by
    // that.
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
    // A sheet with no detail height gives no cuts, and so a calibration page with no crosses.
    if (sheet.detail.height <= 0)
        return cuts;
    const report::Pagination pagination = report::paginate(sheet);
    const Element* stubCut = sheet.detail.element(sheetPart::cutLine);
    // Each card slot of a page adds its four edges as cuts. When the stub's cut line is visible, a
    // vertical cut is added at that element's centre, offset by the card's left edge.
    for (int slot = 0; slot < pagination.recordsPerPage(); ++slot) {
        const QRectF card = report::detailBandRect(sheet, pagination, slot);
        cuts.across.insert(cuts.across.end(), {card.left(), card.right()});
        cuts.down.insert(cuts.down.end(), {card.top(), card.bottom()});
        if (stubCut && stubCut->visible)
            cuts.across.push_back(card.left() + QRectF(stubCut->geometry).center().x());
    }
    // Neighbouring cards share an edge, so duplicates are merged here.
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
    // One band the height of the page, rounded up, so everything is placed in page coordinates.
    band.height = int(std::ceil(report::pageHeightPx));

    const int textLeft = report::pxOfMm(22);
    const int textWidth = report::pxOfMm(166);
    Element& title = addText(band, QStringLiteral("calibrationTitle"),
                             report::mmBox(22, 96, 166, 8), 14, printout.title);
    title.font.setBold(true);
    // Each block records its elements with their designed geometry; flowTexts always moves blocks
    // from these, never from where they last stood.
    m_textBlocks.push_back({{&title, title.geometry}});
    // The sheet name and the offset line start empty and are each their own block; setSheet and
    // setOffset fill them in.
    for (Element* text :
         {&addText(band, sheetName, report::mmBox(22, 106, 166, 5), 10, QString()),
          &addText(band, offsetInUse, report::mmBox(22, 112, 166, 5), 10, QString())})
        m_textBlocks.push_back({{text, text->geometry}});
    const QStringList lines = instructions();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Element& line = addText(
            band, QStringLiteral("instruction%1").arg(i + 1),
            QRect(textLeft, report::pxOfMm(122 + 5.0 * double(i)), textWidth, report::pxOfMm(4.5)),
            8.5, lines[i]);
        // An indented line goes on with the step above it.
        if (!lines[i].startsWith(u' '))
            m_textBlocks.emplace_back();
        m_textBlocks.back().push_back({&line, line.geometry});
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
    // Gives the offset line a caption (zero offsets) before any offset is set.
    setOffset({});
}

void CalibrationPage::setSheet(const CutLines& cuts, const QString& name)
{
    const std::vector<QPointF> centres = crossCentres(cuts);
    std::vector<QLineF>& lines = part(crosses).lines;
    lines.clear();
    const double arm = kCrossArmMm * pixelsPerMm;
    const double ring = kCrossRingMm * pixelsPerMm;
    constexpr int kRingSides = 36;
    // Each cross is two 10 mm arms and a 2 mm-radius ring drawn as 36 short chords.
    for (const auto [x, y] : centres) {
        lines.emplace_back(x - arm, y, x + arm, y);
        lines.emplace_back(x, y - arm, x, y + arm);
        for (int side = 0; side < kRingSides; ++side) {
            const double a = 2 * std::numbers::pi * side / kRingSides;
            const double b = 2 * std::numbers::pi * (side + 1) / kRingSides;
            lines.emplace_back(x + ring * std::cos(a), y + ring * std::sin(a),
                               x + ring * std::cos(b), y + ring * std::sin(b));
        }
    }
    // Everything else gives way to the crosses.
    const std::vector<QRectF> taken = crossAreas(centres);
    // Rebuilt from the full rulers each time, so the gaps of a previous sheet do not remain.
    part(rulers).lines = linesOutside(rulerLines(), taken);
    for (const auto& e : printout.pageHeader.elements) {
        if (e->name == rulerNumbers)
            e->visible = !takesAny(QRectF(e->geometry), taken);
    }
    flowTexts(taken);
    part(sheetName).caption = QStringLiteral("Cruzes nas linhas de corte da folha: %1.").arg(name);
}

void CalibrationPage::flowTexts(const std::vector<QRectF>& taken)
{
    // The shift carries over to later blocks, so the blocks keep their order and never overlap one
    // another.
    int down = 0; // how far the texts so far moved down
    for (const std::vector<Text>& block : m_textBlocks) {
        QRect whole;
        for (const Text& text : block)
            whole |= text.designed;
        QRect box = whole.translated(0, down);
        for (auto area = taken.begin(); area != taken.end();) {
            if (!area->intersects(QRectF(box))) {
                ++area;
                continue;
            }
            // Moves the block so its top meets the area's bottom, e.g. a top at 120 px below an
            // area ending at 130.4 px moves it down 11 px.
            down += int(std::ceil(area->bottom() - box.top()));
            box = whole.translated(0, down);
            // The moved block is checked against every area again from the first.
            area = taken.begin(); // clear of this one, perhaps on another
        }
        for (const Text& text : block)
            text.element->geometry = text.designed.translated(0, down);
    }
}

void CalibrationPage::setOffset(const report::PrintOffset& offset)
{
    // The printout carries the offset itself; the caption states it and whether PDFs are moved
    // too.
    printout.printOffset = offset;
    part(offsetInUse).caption =
        QStringLiteral("Deslocamento em uso nesta página: horizontal %1 mm, vertical %2 mm%3.")
            .arg(offsetText(offset.rightMm), offsetText(offset.downMm),
                 offset.inPdf ? QStringLiteral(", aplicado também ao PDF")
                              : QStringLiteral(" (não aplicado ao PDF)"));
}

} // namespace zelvora
