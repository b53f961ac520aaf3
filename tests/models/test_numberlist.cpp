/*
 * Checks that listNumbers keeps, for model RB502, the numbers of the model's cards that fall
 * within a range, ordered by value, and that numberListTable turns them into a table. rowsOf sets
 * the first two number fields of each card and fills the rest with 0.
 */
#include "Catalogue.h"
#include "NumberList.h"

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

MixingRows rowsOf(std::vector<std::array<int, 2>> cards)
{
    MixingRows rows;
    for (const auto& card : cards) {
        rows.fields[0].push_back(card[0]);
        rows.fields[1].push_back(card[1]);
        for (size_t j = 2; j < rows.fields.size(); ++j)
            rows.fields[j].push_back(0);
    }
    return rows;
}

std::string listed(const std::vector<ListedNumber>& numbers)
{
    std::string s;
    for (const ListedNumber& n : numbers)
        s += std::to_string(n.value) + ":" + std::to_string(n.card) + " ";
    return s;
}

} // namespace

TEST(NumberList, KeepsTheModelsCardsNumbersInTheRangeOrderedByValue)
{
    const RaffleModel& rb502 = *modelByControlName(u"RB502");
    // Card 2 holds the all-zero number (stored as 100), card 3 a null field; the rows after
    // card 50 are not the model's.
    std::vector<std::array<int, 2>> cards{{40, 7}, {100, 61}, {0, 5}};
    for (int c = 4; c <= 50; ++c)
        cards.push_back({90, 99});
    cards.push_back({8, 9}); // row 51
    const MixingRows rows = rowsOf(cards);
    // Row 51's 8 lies in range but past the model's 50 cards, so it is left out. Card 1's 40 and
    // cards 4–50 fall outside 0–8, and so does card 3's null first field. What remains, ordered by
    // value: 0 from card 2, 5 from card 3, 7 from card 1.
    EXPECT_EQ(listed(listNumbers(rows, rb502, 0, 8)), "0:2 5:3 7:1 ");
    // A range whose first bound is above its last gives nothing.
    EXPECT_EQ(listed(listNumbers(rows, rb502, 9, 8)), "");
    EXPECT_EQ(listed(listNumbers(rows, rb502, 61, 61)), "61:2 ");

    const TableData table = numberListTable(rb502, listNumbers(rows, rb502, 0, 8));
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.field(0), (FieldDef{"Numero", FieldType::String, 3}));
    // Numbers are stored as two-digit text, and the card they came from is in field 1.
    EXPECT_EQ(table.stringAt(0, 0), "00");
    EXPECT_EQ(table.stringAt(0, 2), "07");
    EXPECT_EQ(table.intAt(1, 2), 1);
}
