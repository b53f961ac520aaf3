/*
 * Checks the rules below the window: how a typed entry becomes a card or a group of cards, how a
 * card's numbers become text, how ValidationMarks reads ValRifa.cds, and how the draw list is
 * built from a mixing table and those marks. The helpers build a validation table in memory, write
 * it as ValRifa.cds in a temporary folder, and open it through ValidationTable, so the marks are
 * read the same way the program reads them. The draw-list test then takes its numbers from a
 * mixing table that goes through storeMixingTable and mixingRowsOf.
 */
#include "AtomicFile.h"
#include "CdsFormat.h"
#include "CardNumbers.h"
#include "DrawList.h"
#include "MixingTable.h"
#include "Validation.h"
#include "ValidationTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace zelvora;

namespace {

// The text typed, the kind expected, and the range, which is compared only when the kind is Cards.
struct EntryCase {
    const char* text;
    Entry::Kind kind;
    EntryRange cards = {};
};

// Test names show the text typed.
[[maybe_unused]] void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

// Each EntryCase runs as its own test, named by its text through PrintTo.
class ParseEntry : public ::testing::TestWithParam<EntryCase> {};

} // namespace

TEST_P(ParseEntry, ReadsTheCardsOfAnEntry)
{
    const EntryCase& c = GetParam();
    const Entry got = parseEntry(QString::fromUtf8(c.text));
    ASSERT_EQ(got.kind, c.kind) << c.text;
    if (got.kind == Entry::Kind::Cards) {
        EXPECT_EQ(got.cards.first, c.cards.first) << c.text;
        EXPECT_EQ(got.cards.last, c.cards.last) << c.text;
        EXPECT_EQ(got.cards.group, c.cards.group) << c.text;
    }
}

using Kind = Entry::Kind;

// Worked cases: "47-30" has its last card below the first, and "47-" and "47-x" have no readable
// last card; all three give the group 47 to 47. "126 127" holds two numbers and is Unclear rather
// than card 126.
INSTANTIATE_TEST_SUITE_P(
    Entries, ParseEntry,
    ::testing::Values(EntryCase{"57", Kind::Cards, {57, 57, false}},
                      EntryCase{"  57  ", Kind::Cards, {57, 57, false}},
                      EntryCase{"30-47", Kind::Cards, {30, 47, true}},
                      EntryCase{" 30 - 47 ", Kind::Cards, {30, 47, true}},
                      EntryCase{"47-30", Kind::Cards, {47, 47, true}},
                      EntryCase{"47-", Kind::Cards, {47, 47, true}},
                      EntryCase{"47-x", Kind::Cards, {47, 47, true}},
                      EntryCase{"-5", Kind::Nothing}, EntryCase{"0", Kind::Nothing},
                      EntryCase{"abc", Kind::Nothing}, EntryCase{"", Kind::Nothing},
                      // More than one card or range, or a number mixed with other text: never one
                      // card of it silently.
                      EntryCase{"126-127-128", Kind::Unclear}, EntryCase{"30-4x7", Kind::Unclear},
                      EntryCase{"126 127", Kind::Unclear}, EntryCase{"5x", Kind::Unclear},
                      EntryCase{"99999999999-1", Kind::Unclear}));

// The positions are 1-based: "7", 28 blanks and "-" puts the hyphen 30th, and one blank more puts
// it 31st, where the text is read as card 7 alone.
TEST(ParseEntryLimits, HyphenWithinThirtyCharactersAndLastCardWithinTwentyFive)
{
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    const auto cards = [](const QString& text) {
        const Entry e = parseEntry(text);
        EXPECT_EQ(e.kind, Entry::Kind::Cards) << text.toStdString();
        return e.cards;
    };
    // The hyphen as the 30th character makes a group; as the 31st it is not seen.
    const EntryRange at30 = cards(QStringLiteral("7") + blanks(28) + QStringLiteral("-9"));
    EXPECT_TRUE(at30.group);
    EXPECT_EQ(at30.last, 9);
    const EntryRange at31 = cards(QStringLiteral("7") + blanks(29) + QStringLiteral("-9"));
    EXPECT_FALSE(at31.group);
    EXPECT_EQ(at31.last, 7);
    // Without a hyphen the card is read from the first 29 characters.
    EXPECT_EQ(parseEntry(blanks(29) + QStringLiteral("5")).kind, Entry::Kind::Nothing);
    // The last card is read from the 25 characters after the hyphen.
    EXPECT_EQ(cards(QStringLiteral("1-") + blanks(24) + QStringLiteral("9")).last, 9);
    // With 25 blanks, the 9 is the 26th character after the hyphen, so no last card is read and
    // the last falls back to the first, 1.
    EXPECT_EQ(cards(QStringLiteral("1-") + blanks(25) + QStringLiteral("9")).last, 1);
}

// Each number is written with the model's digits: 412 with 4 digits gives 0412, and 100 with 2
// digits gives 00, as does 100000 with 5 (00000).
TEST(CardNumbersText, WritesEachNumberWithTheModelsDigitsJoinedByTwoBlanks)
{
    const int four[] = {412, 7730, 1187};
    EXPECT_EQ(cardNumbersText(four, 4), QStringLiteral("0412  7730  1187"));
    const int zeros[] = {100};
    EXPECT_EQ(cardNumbersText(zeros, 2), QStringLiteral("00"));
    const int five[] = {7, 100000, 99999, 1, 50000};
    const QString line = cardNumbersText(five, 5);
    EXPECT_EQ(line, QStringLiteral("00007  00000  99999  00001  50000"));
    // Five 5-digit numbers and four pairs of blanks make 33 characters, within Texto's 50.
    EXPECT_LE(line.size(), 50); // fits the validation's Texto
}

namespace {

// A validation table with the given (Cartela, Lote, Lan) rows.
TableData validations(std::initializer_list<std::array<int, 3>> rows)
{
    // Only the first three columns are set, in the given order; any other field stays unset.
    TableData data;
    data.define(validationFields());
    for (const auto& r : rows) {
        const int row = data.appendRow();
        for (int col = 0; col < 3; ++col)
            data.setInt(col, row, r[size_t(col)]);
    }
    return data;
}

// The rows as ValRifa.cds in a folder of their own, opened as the program opens it.
struct StoredValidations {
    // folder is declared before table, so it already exists when table's initializer asks it for
    // the path.
    explicit StoredValidations(const TableData& rows)
        : table(folder.filePath(QStringLiteral("ValRifa.cds")))
    {
        EXPECT_TRUE(writeWholeFile(table.fileName(), writeCds(rows)));
        EXPECT_TRUE(table.open());
    }
    QTemporaryDir folder;
    ValidationTable table;
};

// A mixing table of m numbers taken through the same store-and-read path the program uses for its
// table file.
MixingRows mixing(int m)
{
    TableData data;
    storeMixingTable(computeMixingTable(m, 7), data);
    return mixingRowsOf(data);
}

} // namespace

// Of the two rows for 57, only the first (batch 3, entry 7) counts; cards 0 and 201 fall outside 1
// to 200, and card 20, which has only Cartela set, is validated with batch 0.
TEST(ValidationMarks, FirstRecordOfACardCountsAndOthersAreIgnored)
{
    TableData data = validations({{57, 3, 7}, {12, 0, 0}, {57, 9, 9}, {0, 1, 1}, {201, 1, 2}});
    const int nullLote = data.appendRow();
    data.setInt(0, nullLote, 20);
    StoredValidations stored(data);
    const ValidationMarks marks(stored.table, 200);
    EXPECT_TRUE(marks.validated(57));
    EXPECT_EQ(marks.batch(57), 3);
    EXPECT_EQ(marks.entry(57), 7);
    EXPECT_TRUE(marks.validated(12));
    EXPECT_EQ(marks.batch(12), 0);
    EXPECT_TRUE(marks.validated(20));
    EXPECT_EQ(marks.batch(20), 0); // not readable: 0
    for (int card : {0, 1, 200, 201, -3})
        EXPECT_FALSE(marks.validated(card)) << card;
    EXPECT_EQ(marks.batch(201), 0);
}

// 200 cards with 5 numbers each fill the 1000 rows: row r belongs to card r/5+1 and holds its
// (r%5)-th number, so row 7 is card 2's second number.
TEST(DrawList, EveryNumberOfEveryCardTakingPartInCardOrder)
{
    const MixingRows rows = mixing(1000);
    StoredValidations stored(validations({{57, 3, 7}, {2, 0, 0}}));
    const ValidationMarks marks(stored.table, 200);

    const TableData all = buildDrawList(rows, 200, 5, marks, false);
    ASSERT_EQ(all.rowCount(), 1000);
    ASSERT_EQ(all.fields(), drawListFields());
    // Indexed by number from 1 to 1000; each must be seen exactly once, so no number is on two
    // cards.
    std::vector<int> seen(1001, 0);
    for (int r = 0; r < all.rowCount(); ++r) {
        const int card = all.intAt(1, r);
        EXPECT_EQ(card, r / 5 + 1);
        EXPECT_EQ(all.intAt(0, r), rows.value(card, r % 5));
        ++seen[size_t(all.intAt(0, r))];
        EXPECT_EQ(all.stringAt(2, r), card == 57 || card == 2 ? QStringLiteral("v") : QString());
        EXPECT_EQ(all.intAt(3, r), card == 57 ? 3 : 0);
        EXPECT_EQ(all.intAt(4, r), card == 57 ? 7 : 0);
    }
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 1000); // every number once

    int reported = 0;
    // The progress callback gets every card from 1 to 200 in order, even when only validated cards
    // go into the list.
    const TableData sold = buildDrawList(rows, 200, 5, marks, true, [&](int card) {
        EXPECT_EQ(card, reported + 1);
        reported = card;
    });
    EXPECT_EQ(reported, 200);
    // Only cards 2 and 57 take part: card 2 fills rows 0 to 4, and card 57 rows 5 to 9.
    ASSERT_EQ(sold.rowCount(), 10);
    EXPECT_EQ(sold.intAt(1, 0), 2);
    EXPECT_EQ(sold.intAt(1, 5), 57);

    // With no marks and only validated cards, the list is empty.
    EXPECT_EQ(buildDrawList(rows, 200, 5, ValidationMarks(), true).rowCount(), 0);
    // Cards beyond the mixing table's rows have no numbers and take no part.
    EXPECT_EQ(buildDrawList(mixing(100), 150, 1, marks, false).rowCount(), 100);
}
