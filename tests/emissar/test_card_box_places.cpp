// Where the variable sheet's boxes stand on a card until the user moves them, and where the
// check codes go for a layout file that holds no places for them: worked out without a window.
#include "CardBoxPlaces.h"
#include "EarlierLayouts.h"
#include "Report.h"
#include "SheetParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zelvora;

namespace {

std::string describe(const QRect& r)
{
    return "[" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + "]";
}

const char* const boxNames[cardBox::count] = {
    "stub number 1",    "stub number 2", "stub number 3", "stub number 4",     "stub number 5",
    "stub card number", "number 1",      "number 2",      "number 3",          "number 4",
    "number 5",         "card number",   "check code",    "stub's check code", "QR code"};

// The boxes of `places` from `first` to `last` that cover a box before `last` or any other.
std::vector<std::string> overlaps(const CardBoxPlaces& places, size_t first, size_t last)
{
    std::vector<std::string> found;
    for (size_t i = first; i <= last; ++i) {
        for (size_t j = 0; j <= last; ++j) {
            if (j != i && (j < first || j > i) && places[i].intersects(places[j]))
                found.push_back(std::string(boxNames[i]) + " " + describe(places[i]) + " covers " +
                                boxNames[j] + " " + describe(places[j]));
        }
    }
    return found;
}

// Whether the card has a place for a box of `size` that covers none of `others`: tried at
// every pixel.
bool roomFor(QSize card, QSize size, const std::vector<QRect>& others)
{
    for (int y = 0; y + size.height() <= card.height(); ++y) {
        for (int x = 0; x + size.width() <= card.width(); ++x) {
            const QRect place(QPoint(x, y), size);
            if (std::none_of(others.begin(), others.end(),
                             [&](const QRect& box) { return place.intersects(box); }))
                return true;
        }
    }
    return false;
}

// The codes and then the QR code, as they are placed in turn, cover no other box wherever the
// card has room for them (a code in its narrowest box): a card crowded by its own boxes has none.
void expectCodesClearWhereThereIsRoom(QSize card, const CardBoxPlaces& places)
{
    std::vector<QRect> placed(places.begin(), places.begin() + cardBox::inEveryFile);
    for (size_t code = cardBox::checkCode; code <= cardBox::qrCode; ++code) {
        const QSize least = code == cardBox::qrCode ? places[code].size() : QSize(72, 19);
        if (roomFor(card, least, placed)) {
            for (const QRect& other : placed)
                EXPECT_FALSE(places[code].intersects(other))
                    << boxNames[code] << " " << describe(places[code]) << " covers "
                    << describe(other);
        }
        placed.push_back(places[code]);
    }
}

const int clearancePx = report::pxOfMm(sheetPart::edgeClearanceMm);

} // namespace

TEST(CardBoxPlaces, OnTheDesignedGridEveryBoxKeepsClearOfThePapersEdgeAndOfTheOthers)
{
    const QSize card = editorCardInside(2, 5);
    const CardBoxPlaces places = defaultBoxPlaces(card);
    const QRect clear(clearancePx, clearancePx, card.width() - 2 * clearancePx,
                      card.height() - 2 * clearancePx);
    for (size_t i = 0; i < cardBox::count; ++i)
        EXPECT_TRUE(clear.contains(places[i])) << boxNames[i] << " at " << describe(places[i]);
    for (const std::string& overlap : overlaps(places, 0, cardBox::qrCode))
        ADD_FAILURE() << overlap;
    // The codes as designed: the card's beside its card number, the stub's under its own, and
    // the QR code beside the numbers, at the top.
    EXPECT_EQ(places[cardBox::checkCode].topLeft(),
              places[cardBox::cardNumber].topRight() + QPoint(5, 0));
    EXPECT_EQ(places[cardBox::stubCheckCode].left(), places[cardBox::stubCardNumber].left());
    EXPECT_GT(places[cardBox::stubCheckCode].top(), places[cardBox::stubCardNumber].bottom());
    EXPECT_EQ(places[cardBox::qrCode].top(), places[cardBox::firstNumber].top());
    EXPECT_EQ(places[cardBox::qrCode].size(), QSize(80, 80));
}

TEST(CardBoxPlaces, OnEveryGridTheBoxesLieInsideTheCardAndTheStubsCodeInTheStubsColumn)
{
    for (int columns = 1; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 7; ++rows) {
            SCOPED_TRACE(testing::Message() << columns << " columns, " << rows << " rows");
            const QSize card = editorCardInside(columns, rows);
            const CardBoxPlaces places = defaultBoxPlaces(card);
            for (size_t i = 0; i < cardBox::count; ++i)
                EXPECT_TRUE(QRect(QPoint(), card).contains(places[i]))
                    << boxNames[i] << " at " << describe(places[i]);
            // The numbers, card numbers and codes never cover each other; the QR code finds
            // room where the card has it.
            for (const std::string& overlap : overlaps(places, 0, cardBox::stubCheckCode))
                ADD_FAILURE() << overlap;
            expectCodesClearWhereThereIsRoom(card, places);
            // Each code in its own column.
            const QRect stubCode = places[cardBox::stubCheckCode];
            EXPECT_GE(stubCode.left(), places[0].left())
                << "the stub's code at " << describe(stubCode);
            EXPECT_LE(stubCode.right(), stubColumnEnd(card.width()))
                << "the stub's code at " << describe(stubCode);
            EXPECT_GT(places[cardBox::checkCode].left(), stubColumnEnd(card.width()))
                << "the card's code at " << describe(places[cardBox::checkCode]);
            EXPECT_GE(stubCode.width(), 72) << "narrower, a code would not read";
        }
    }
}

TEST(CardBoxPlaces, CodesForAnEarlierLayoutCoverNoBoxOnAnyGrid)
{
    for (int columns = 1; columns <= 4; ++columns) {
        for (int rows = 2; rows <= 7; ++rows) {
            SCOPED_TRACE(testing::Message() << columns << " columns, " << rows << " rows");
            const QSize card = editorCardInside(columns, rows);
            CardBoxPlaces places = earlierProgramsPlaces(card);
            const CardBoxPlaces defaults = defaultBoxPlaces(card);
            for (size_t code = cardBox::inEveryFile; code < cardBox::count; ++code)
                places[code] = defaults[code];
            const CardBoxPlaces before = places;
            placeCodesBesideCardNumbers(card, places);
            for (size_t i = 0; i < cardBox::inEveryFile; ++i)
                EXPECT_EQ(places[i], before[i]) << boxNames[i] << " stays where the file has it";
            for (size_t code = cardBox::inEveryFile; code < cardBox::count; ++code)
                EXPECT_TRUE(QRect(QPoint(), card).contains(places[code]))
                    << boxNames[code] << " at " << describe(places[code]);
            expectCodesClearWhereThereIsRoom(card, places);
            EXPECT_GE(places[cardBox::checkCode].width(), 72);
            EXPECT_GE(places[cardBox::stubCheckCode].width(), 72);
        }
    }
    // Where there is room, beside the card numbers.
    const QSize wide = editorCardInside(2, 5);
    CardBoxPlaces places = earlierProgramsPlaces(wide);
    places[cardBox::checkCode] = QRect(0, 0, 100, 19);
    places[cardBox::stubCheckCode] = QRect(0, 0, 100, 19);
    places[cardBox::qrCode] = QRect(302, 10, 80, 80);
    placeCodesBesideCardNumbers(wide, places);
    EXPECT_EQ(places[cardBox::checkCode].topLeft(), QPoint(218 + 61 + 4, 160));
    EXPECT_EQ(places[cardBox::stubCheckCode].topLeft(), QPoint(18 + 61 + 4, 160));
    EXPECT_EQ(places[cardBox::qrCode], QRect(302, 10, 80, 80));
}

TEST(CardBoxPlaces, TheEarlierDesignedPlacesAreKnown)
{
    const CardBoxPlaces earlier = earlierProgramsPlaces(editorCardInside(2, 5));
    for (size_t i = 0; i < cardBox::inEveryFile; ++i) {
        EXPECT_TRUE(standsAsEarlierDesigned(i, earlier[i].topLeft())) << boxNames[i];
        EXPECT_FALSE(standsAsEarlierDesigned(i, earlier[i].topLeft() + QPoint(1, 0)))
            << boxNames[i];
    }
    // Other boxes' places are not theirs.
    EXPECT_FALSE(standsAsEarlierDesigned(1, earlier[0].topLeft()));
    EXPECT_FALSE(standsAsEarlierDesigned(cardBox::qrCode, earlier[cardBox::checkCode].topLeft()));
}
