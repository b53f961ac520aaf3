#include "CardBoxPlaces.h"

#include "Report.h"
#include "SheetParts.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zelvora {

namespace {

constexpr int designedStubLeft = 18;
constexpr int designedCardLeft = 218;
constexpr int rowStep = 30;
constexpr int edgeGap = 2;   // the least room kept between a box and the card's edge or another
constexpr int besideGap = 4; // between a box and the one beside it, as designed
// The room kept between a box and the card's edge wherever the card allows: the paper's edge
// where the card lies at the sheet's side.
const int clearance = report::pxOfMm(sheetPart::edgeClearanceMm);

// The boxes as designed, in the order of the settings file.
const std::array<QSize, cardBox::count> designedSizes{{
    {69, 23},
    {69, 23},
    {69, 23},
    {69, 23},
    {69, 23},
    {61, 19},
    {76, 27},
    {76, 27},
    {76, 27},
    {76, 27},
    {76, 27},
    {61, 19},
    {100, 19},
    {100, 19},
    {80, 80}, // the QR code as it prints: 21 mm
}};
// A code prints smaller in a narrower box; in this one it still reads, at 5 points.
constexpr int narrowestCodeWidth = 72;

// Right of `box`, on its line.
QPoint besideOf(const QRect& box)
{
    return {box.x() + box.width() + besideGap, box.y()};
}

// `count` boxes down a card `height` high, 30 apart as designed, closer to keep clear of the
// card's edges (not closer than `boxHeight`, the boxes' own height), and on the shortest card
// closer still, so that the last box, `lastHeight` high, lies inside the card.
struct Rows {
    int top;
    int step;
};
Rows stackedRows(int height, int count, int boxHeight, int lastHeight)
{
    const int gaps = count - 1;
    const int fitting = (height - 2 * edgeGap - lastHeight) / gaps;
    const int clear = (height - 2 * clearance - lastHeight) / gaps;
    const int step = std::min({rowStep, fitting, std::max(clear, boxHeight)});
    const int top = std::max(edgeGap, std::min(clearance, (height - gaps * step - lastHeight) / 2));
    return {top, step};
}

// A box of `size` on row `row` of a column, a pixel shorter than the step at most.
QRect rowBox(int left, Rows rows, int row, QSize size)
{
    return QRect(QPoint(left, rows.top + row * rows.step),
                 QSize(size.width(), std::min(size.height(), rows.step - 1)));
}

// Whether `place` covers none of `taken`, keeping `gap` from them.
bool isFree(const QRect& place, const std::vector<QRect>& taken, int gap)
{
    return std::none_of(taken.begin(), taken.end(), [&](const QRect& box) {
        return place.intersects(box.adjusted(-gap, -gap, gap, gap));
    });
}

// The inside of the card, `gap` from its edges.
QRect cardInside(QSize card, int gap)
{
    return QRect(gap, gap, card.width() - 2 * gap, card.height() - 2 * gap);
}

// The place of a box of `size`, `gap` inside the card and from every box of `taken`, nearest to
// `wanted`. Only the places flush against the card's edge or a taken box, or in line with
// `wanted`, are tried: the nearest free place is among them.
std::optional<QRect> nearestFreePlace(QSize card, QSize size, QPoint wanted,
                                      const std::vector<QRect>& taken, int gap)
{
    const QRect area = cardInside(card, gap);
    std::vector<int> xs{wanted.x(), area.left(), area.right() + 1 - size.width()};
    std::vector<int> ys{wanted.y(), area.top(), area.bottom() + 1 - size.height()};
    for (const QRect& box : taken) {
        xs.insert(xs.end(), {box.right() + 1 + gap, box.left() - gap - size.width()});
        ys.insert(ys.end(), {box.bottom() + 1 + gap, box.top() - gap - size.height()});
    }
    std::optional<QRect> nearest;
    long long nearestDistance = 0;
    for (int x : xs) {
        for (int y : ys) {
            const QRect place(QPoint(x, y), size);
            const long long dx = x - wanted.x(), dy = y - wanted.y();
            if (area.contains(place) && isFree(place, taken, gap) &&
                (!nearest || dx * dx + dy * dy < nearestDistance)) {
                nearest = place;
                nearestDistance = dx * dx + dy * dy;
            }
        }
    }
    return nearest;
}

// Where a box that would stand at `wanted` goes so that it covers none of `taken` and lies
// inside the card: there, when it is free, else at the nearest free place, apart from the
// others, else touching them; a code box narrows down to the narrowest that reads when it must.
// `wanted`, moved inside the card, when there is no room.
QRect clearPlace(QSize card, const QRect& wanted, const std::vector<QRect>& taken,
                 int narrowestWidth)
{
    if (cardInside(card, edgeGap).contains(wanted) && isFree(wanted, taken, edgeGap))
        return wanted;
    for (const int gap : {edgeGap, 0}) {
        for (const int width : {wanted.width(), std::min(wanted.width(), narrowestWidth)}) {
            if (const std::optional<QRect> place =
                    nearestFreePlace(card, {width, wanted.height()}, wanted.topLeft(), taken, gap))
                return *place;
        }
    }
    return placedInside(card, wanted.topLeft(), wanted.size());
}

// Moves the codes and the QR code, in that order, where they cover no other box.
void clearCodesOfBoxes(QSize card, CardBoxPlaces& places)
{
    std::vector<QRect> taken(places.begin(), places.begin() + cardBox::inEveryFile);
    for (const size_t code : {cardBox::checkCode, cardBox::stubCheckCode, cardBox::qrCode}) {
        const int narrowest = code == cardBox::qrCode ? places[code].width() : narrowestCodeWidth;
        places[code] = clearPlace(card, places[code], taken, narrowest);
        taken.push_back(places[code]);
    }
}

} // namespace

QRect placedInside(QSize card, QPoint wanted, QSize size)
{
    return QRect(QPoint(std::max(0, std::min(wanted.x(), card.width() - size.width() - edgeGap)),
                        std::max(0, std::min(wanted.y(), card.height() - size.height() - edgeGap))),
                 size);
}

int stubColumnEnd(int width)
{
    const int stubRight = clearance + designedSizes[0].width();
    return std::min(190, std::max(width / 3, stubRight + 3 * edgeGap));
}

CardBoxPlaces defaultBoxPlaces(QSize card)
{
    CardBoxPlaces places;
    // The stub's column: its numbers, its card number and its code under it.
    const int stubLeft = std::max(designedStubLeft, clearance);
    const Rows stub = stackedRows(card.height(), 7, designedSizes[0].height(),
                                  designedSizes[cardBox::stubCheckCode].height());
    for (size_t i = 0; i <= cardBox::stubCardNumber; ++i)
        places[i] = rowBox(stubLeft, stub, int(i), designedSizes[i]);
    const QSize stubCode = designedSizes[cardBox::stubCheckCode];
    const int stubCodeWidth = std::clamp(stubColumnEnd(card.width()) - stubLeft - edgeGap,
                                         narrowestCodeWidth, stubCode.width());
    places[cardBox::stubCheckCode] = rowBox(stubLeft, stub, 6, {stubCodeWidth, stubCode.height()});

    // The card's column, its code beside its card number where the card is wide enough and
    // the QR code beside its numbers.
    const QSize number = designedSizes[cardBox::firstNumber];
    const QSize code = designedSizes[cardBox::checkCode];
    const QSize qrCode = designedSizes[cardBox::qrCode];
    const int widest =
        std::max(designedSizes[cardBox::cardNumber].width() + besideGap + code.width(),
                 number.width() + 2 * besideGap + qrCode.width());
    const int right = card.width() - clearance;
    const int leftWithCodeBeside = std::min(designedCardLeft, right - widest);
    const bool codeBeside = leftWithCodeBeside >= stubColumnEnd(card.width()) + besideGap;
    const int cardLeft =
        codeBeside ? leftWithCodeBeside : std::min(designedCardLeft, right - number.width());
    const Rows rows =
        stackedRows(card.height(), codeBeside ? 6 : 7, number.height(), code.height());
    for (size_t i = cardBox::firstNumber; i <= cardBox::cardNumber; ++i)
        places[i] = rowBox(cardLeft, rows, int(i - cardBox::firstNumber), designedSizes[i]);
    // Under the card number, the code is as wide as the card allows.
    const QSize codeUnder(std::clamp(right - cardLeft, narrowestCodeWidth, code.width()),
                          code.height());
    places[cardBox::checkCode] = codeBeside ? QRect(besideOf(places[cardBox::cardNumber]), code)
                                            : rowBox(cardLeft, rows, 6, codeUnder);
    places[cardBox::qrCode] =
        QRect(QPoint(besideOf(places[cardBox::firstNumber]).x() + besideGap, rows.top), qrCode);
    clearCodesOfBoxes(card, places);
    return places;
}

bool standsAsEarlierDesigned(size_t box, QPoint place)
{
    constexpr int earlierTop = 10;
    if (box < cardBox::inEveryFile) {
        const int left = box <= cardBox::stubCardNumber ? designedStubLeft : designedCardLeft;
        return place == QPoint(left, earlierTop + int(box % 6) * rowStep);
    }
    const QPoint earlierCodes[] = {{designedCardLeft + 65, earlierTop + 5 * rowStep},
                                   {designedStubLeft + 65, earlierTop + 5 * rowStep},
                                   {designedCardLeft + 84, earlierTop}};
    return box < cardBox::count && place == earlierCodes[box - cardBox::inEveryFile];
}

void placeCodesBesideCardNumbers(QSize card, CardBoxPlaces& places)
{
    places[cardBox::checkCode].moveTopLeft(besideOf(places[cardBox::cardNumber]));
    places[cardBox::stubCheckCode].moveTopLeft(besideOf(places[cardBox::stubCardNumber]));
    clearCodesOfBoxes(card, places);
}

} // namespace zelvora
