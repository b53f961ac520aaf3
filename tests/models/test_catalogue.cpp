/*
 * Checks the catalogue of raffle models, and the number helpers built on it, against values
 * written out by hand. allModels is compared field by field with kExpected, in catalogue order.
 * numberSpaces must hold four spaces that modelsOfSpace splits the catalogue across, and lookups
 * by control name or by card counts must return the same catalogue entries. The rest pins down how
 * a number is printed, which numbers a card gets, how they are spaced on a line, and the filter
 * text used when cards are issued.
 */
#include "CardNumbers.h"
#include "Catalogue.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zelvora;

namespace {

// One expected catalogue row; each field is compared with the RaffleModel field of the same
// meaning. In every row m is 10 to the power d. listEnd is m - 1 except in the 100000 space, where
// it is 19999.
struct ExpectedModel {
    const char16_t* control;
    const char16_t* caption;
    int n, k, d, m;
    const char16_t* table;
    const char16_t* prefix;
    const char16_t* mergeFile;
    int listEnd;
    const char16_t* listTitle;
    int numeroWidth;
    const char16_t* searchFilter;
};

// Written out from the description of the catalogue, the number list and the number search.
// clang-format off
const ExpectedModel kExpected[] = {
    {u"RB502", u"50 cartelas com 2 dezenas", 50, 2, 2, 100, u"Cart100.cds", u"cartela <= 50 and cartela >= ", u"RIFA50.CSV", 99, u"Listagem das dezenas - Modelo 50 cartelas/2 por cartela", 3, u"cartela <= 50"},
    {u"RB1001", u"100 cartelas com  1 dezena", 100, 1, 2, 100, u"Cart100.cds", u"cartela <= 100 and cartela >= ", u"RIFA100.CSV", 99, u"Listagem das dezenas - Modelo 100 cartelas/1 por cartela", 3, u""},
    {u"RB2005", u"200 cartelas com 5 centenas", 200, 5, 3, 1000, u"Cart1000.cds", u"cartela <= 200 and cartela >= ", u"RIFA200.CSV", 999, u"Listagem das centenas - Modelo 200 cartelas/5 por cartela", 3, u"cartela <= 200"},
    {u"RB2504", u"250 cartelas com  4 centenas", 250, 4, 3, 1000, u"Cart1000.cds", u"cartela <= 250 and cartela >= ", u"RIFA250.CSV", 999, u"Listagem das centenas - Modelo 250 cartelas/4 por cartela", 3, u"cartela <= 250"},
    {u"RB3333", u"333 cartelas com 3 centenas", 333, 3, 3, 1000, u"Cart1000.cds", u"cartela <= 333 and cartela >= ", u"RIFA333.CSV", 999, u"Listagem das centenas - Modelo 333 cartelas/3 por cartela", 3, u"cartela <= 333"},
    {u"RB5002", u"500 cartelas com 2 centenas", 500, 2, 3, 1000, u"Cart1000.cds", u"cartela <= 500 and cartela >= ", u"RIFA500.CSV", 999, u"Listagem das centenas - Modelo 500 cartelas/2 por cartela", 3, u"cartela <= 500"},
    {u"RB10001", u"1000 cartelas com 1 centena", 1000, 1, 3, 1000, u"Cart1000.cds", u"cartela >= ", u"RIFA1000.CSV", 999, u"Listagem das centenas - Modelo 1000 cartelas/1 por cartela", 3, u""},
    {u"RB20005", u"2.000 cartelas com 5 milhares", 2000, 5, 4, 10000, u"Cart10000.cds", u"cartela <= 2000 and cartela >= ", u"RIFA2000.CSV", 9999, u"Listagem das milhares - Modelo 2000 cartelas/5 por cartela", 4, u"cartela <= 2000"},
    {u"RB25004", u"2.500 cartelas com  4 milhares", 2500, 4, 4, 10000, u"Cart10000.cds", u"cartela <= 2500 and cartela >= ", u"RIFA2500.CSV", 9999, u"Listagem das milhares - Modelo 2500 cartelas/4 por cartela", 4, u"cartela <= 2500"},
    {u"RB33333", u"3.333 cartelas com 3 milhares", 3333, 3, 4, 10000, u"Cart10000.cds", u"cartela <= 3333 and cartela >= ", u"RIFA3333.CSV", 9999, u"Listagem das milhares - Modelo 3333 cartelas/3 por cartela", 4, u"cartela <= 3333"},
    {u"RB50002", u"5.000 cartelas com 2 milhares", 5000, 2, 4, 10000, u"Cart10000.cds", u"cartela <= 5000 and cartela >= ", u"RIFA5000.CSV", 9999, u"Listagem das milhares - Modelo 5000 cartelas/2 por cartela", 4, u"cartela <= 5000"},
    {u"RB100001", u"10.000 cartelas com 1 milhar", 10000, 1, 4, 10000, u"Cart10000.cds", u"cartela >= ", u"RIFA10000.CSV", 9999, u"Listagem das milhares - Modelo 10000 cartelas/1 por cartela", 4, u""},
    {u"RB200005", u"20.000 cartelas com 5 milhares", 20000, 5, 5, 100000, u"Cart100000.cds", u"cartela <= 20000 and cartela >= ", u"RIFA20000.CSV", 19999, u"Listagem das dezenas de milhares - Modelo 20.000 cartelas/5 por cartela", 5, u"cartela <= 20000"},
    {u"RB250004", u"25.000 cartelas com  4 milhares", 25000, 4, 5, 100000, u"Cart100000.cds", u"cartela <= 25000 and cartela >= ", u"RIFA25000.CSV", 19999, u"Listagem das dezenas de milhares - Modelo 25.000 cartelas/4 por cartela", 5, u"cartela <= 25000"},
    {u"RB333333", u"33.333 cartelas com 3 milhares", 33333, 3, 5, 100000, u"Cart100000.cds", u"cartela <= 33333 and cartela >= ", u"RIFA33333.CSV", 19999, u"Listagem das dezenas de milhares - Modelo 33.333 cartelas/3 por cartela", 5, u"cartela <= 33333"},
    {u"RB500002", u"50.000 cartelas com 2 milhares", 50000, 2, 5, 100000, u"Cart100000.cds", u"cartela <= 50000 and cartela >= ", u"RIFA50000.CSV", 19999, u"Listagem das dezenas de milhares - Modelo 50.000 cartelas/2 por cartela", 5, u"cartela <= 50000"},
    {u"RB1000001", u"100.000 cartelas com 1 milhar", 100000, 1, 5, 100000, u"Cart100000.cds", u"cartela >= ", u"RIFA100000.CSV", 19999, u"Listagem das dezenas de milhares - Modelo 100.000 cartelas/1 por cartela", 5, u""},
};
// clang-format on

QString str(const char16_t* text)
{
    // Turns a char16_t literal into a QString so it can be compared with the catalogue's text
    // fields after toString().
    return QString::fromUtf16(text);
}

// Prints each value with formatNumber at d digits, so numbers are compared as the program shows
// them.
QStringList texts(const std::vector<int>& values, int d)
{
    QStringList out;
    for (int v : values)
        out << formatNumber(v, d);
    return out;
}

} // namespace

// The count and the order must match exactly. Rows where n equals m have only "cartela >= " as
// prefix and an empty search filter.
TEST(Catalogue, ModelsMatchTheDescriptionInCatalogueOrder)
{
    const auto models = allModels();
    ASSERT_EQ(models.size(), std::size(kExpected));
    for (size_t i = 0; i < models.size(); ++i) {
        const RaffleModel& got = models[i];
        const ExpectedModel& want = kExpected[i];
        SCOPED_TRACE(str(want.control).toStdString());
        EXPECT_EQ(got.controlName.toString(), str(want.control));
        EXPECT_EQ(got.caption.toString(), str(want.caption));
        EXPECT_EQ(got.n, want.n);
        EXPECT_EQ(got.k, want.k);
        EXPECT_EQ(got.d, want.d);
        EXPECT_EQ(got.m, want.m);
        EXPECT_EQ(got.mixingTable.toString(), str(want.table));
        EXPECT_EQ(got.filterPrefix.toString(), str(want.prefix));
        EXPECT_EQ(got.mergeFile.toString(), str(want.mergeFile));
        EXPECT_EQ(got.listRangeEnd, want.listEnd);
        EXPECT_EQ(got.listTitle.toString(), str(want.listTitle));
        EXPECT_EQ(got.numeroWidth, want.numeroWidth);
        EXPECT_EQ(got.searchFilter.toString(), str(want.searchFilter));
    }
}

// numberSpaceOfSize must return the address of the very entry in numberSpaces, and null for a size
// that is not a space.
TEST(Catalogue, NumberSpacesMatchTheDescription)
{
    struct Row {
        const char16_t* label;
        int d, m;
        const char16_t* table;
    };
    const Row expected[] = {
        {u"Com dezenas (00 a 99)", 2, 100, u"Cart100.cds"},
        {u"Com centenas (000 a 999)", 3, 1000, u"Cart1000.cds"},
        {u"Com milhares (0000 a 9999)", 4, 10000, u"Cart10000.cds"},
        {u"Dezenas de milhares (00000 a 99999)", 5, 100000, u"Cart100000.cds"},
    };
    const auto spaces = numberSpaces();
    ASSERT_EQ(spaces.size(), std::size(expected));
    for (size_t i = 0; i < spaces.size(); ++i) {
        EXPECT_EQ(spaces[i].columnLabel.toString(), str(expected[i].label));
        EXPECT_EQ(spaces[i].d, expected[i].d);
        EXPECT_EQ(spaces[i].m, expected[i].m);
        EXPECT_EQ(spaces[i].mixingTable.toString(), str(expected[i].table));
        EXPECT_EQ(numberSpaceOfSize(expected[i].m), &spaces[i]);
    }
    EXPECT_EQ(numberSpaceOfSize(10), nullptr);
}

// Each column of model buttons holds the models of its space, and the columns together hold
// every model once, in catalogue order.
TEST(Catalogue, ModelsOfEachSpaceTogetherAreTheCatalogue)
{
    // Pointers are kept so that the check below compares identity: modelsOfSpace must hand out
    // elements of the same storage as allModels, and the columns joined in space order must be the
    // catalogue.
    std::vector<const RaffleModel*> columns;
    for (const NumberSpace& space : numberSpaces()) {
        const auto models = modelsOfSpace(space.m);
        EXPECT_FALSE(models.empty()) << space.m;
        for (const RaffleModel& model : models) {
            EXPECT_EQ(model.m, space.m) << model.controlName.toString().toStdString();
            columns.push_back(&model);
        }
    }
    const auto all = allModels();
    ASSERT_EQ(columns.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(columns[i], &all[i]) << i;
    EXPECT_TRUE(modelsOfSpace(10).empty());
}

// Only an exact name matches: "RB50" starts like RB502 and RB5002 but finds nothing, and neither
// does the empty name.
TEST(Catalogue, ModelsAreFoundByExactControlName)
{
    for (const ExpectedModel& want : kExpected) {
        const RaffleModel* model = modelByControlName(str(want.control));
        ASSERT_NE(model, nullptr) << str(want.control).toStdString();
        EXPECT_EQ(model->n, want.n);
    }
    EXPECT_EQ(modelByControlName(u"RB999"), nullptr);
    EXPECT_EQ(modelByControlName(u"RB50"), nullptr);
    EXPECT_EQ(modelByControlName(u""), nullptr);
}

TEST(Catalogue, ModelsAreFoundByTheirCardsAndNumbersPerCard)
{
    // Each (n, k) pair of the catalogue leads back to its own model; pairs not in the catalogue
    // give null.
    for (const ExpectedModel& want : kExpected)
        EXPECT_EQ(modelWithCards(want.n, want.k), modelByControlName(str(want.control)))
            << str(want.control).toStdString();
    EXPECT_EQ(modelWithCards(2000, 4), nullptr);
    EXPECT_EQ(modelWithCards(300, 3), nullptr);
    EXPECT_EQ(modelWithCards(0, 0), nullptr);
}

// d rises one step each time n passes 100, 1000 and 10000, and stays 5 beyond 100000. In every row
// k equals m / n rounded down, for example 1000 / 101 = 9, and it is 0 for n = 0 and for n =
// 250000.
TEST(Catalogue, ShapeFollowsFromCardCountAlone)
{
    struct Row {
        int n, k, d, m;
        const char16_t* table;
    };
    const Row cases[] = {
        {50, 2, 2, 100, u"Cart100.cds"},
        {100, 1, 2, 100, u"Cart100.cds"},
        {101, 9, 3, 1000, u"Cart1000.cds"},
        {333, 3, 3, 1000, u"Cart1000.cds"},
        {1000, 1, 3, 1000, u"Cart1000.cds"},
        {1001, 9, 4, 10000, u"Cart10000.cds"},
        {3333, 3, 4, 10000, u"Cart10000.cds"},
        {10000, 1, 4, 10000, u"Cart10000.cds"},
        {10001, 9, 5, 100000, u"Cart100000.cds"},
        {33333, 3, 5, 100000, u"Cart100000.cds"},
        {100000, 1, 5, 100000, u"Cart100000.cds"},
        {250000, 0, 5, 100000, u"Cart100000.cds"},
        {0, 0, 2, 100, u"Cart100.cds"},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.n);
        const ModelShape s = shapeFromCardCount(c.n);
        EXPECT_EQ(s.n, c.n);
        EXPECT_EQ(s.k, c.k);
        EXPECT_EQ(s.d, c.d);
        EXPECT_EQ(s.m, c.m);
        EXPECT_EQ(s.mixingTable.toString(), str(c.table));
    }
}

// The value is printed zero-padded and only its last d digits are kept. 1000 at d = 3 becomes
// "000", and 7 becomes "007".
TEST(NumberRule, WritesValuePlusSpaceAndDropsTheFirstDigit)
{
    struct Row {
        int value, d;
        const char* text;
    };
    const Row cases[] = {
        {7, 3, "007"},   {1000, 3, "000"},     {999, 3, "999"},     {1, 2, "01"},
        {100, 2, "00"},  {50, 2, "50"},        {17, 4, "0017"},     {10000, 4, "0000"},
        {1, 5, "00001"}, {100000, 5, "00000"}, {99999, 5, "99999"}, {123, 3, "123"},
    };
    for (const Row& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.d), QString::fromLatin1(c.text))
            << c.value << " in d=" << c.d;
}

// The cases give a card the numbers card + i * n for i from 0 to k - 1. For N = 2000, card 2000
// gets 2000 to 10000, and 10000 prints as "0000".
TEST(CardNumbers, AscendingNumbersFollowTheCardNumber)
{
    struct Row {
        int n, k, d, card;
        QStringList numbers;
    };
    const Row cases[] = {
        {2000, 5, 4, 17, {"0017", "2017", "4017", "6017", "8017"}},
        {2000, 5, 4, 2000, {"2000", "4000", "6000", "8000", "0000"}},
        {2000, 5, 4, 1, {"0001", "2001", "4001", "6001", "8001"}},
        {333, 3, 3, 1, {"001", "334", "667"}},
        {333, 3, 3, 333, {"333", "666", "999"}},
        {50, 2, 2, 50, {"50", "00"}},
        {100000, 1, 5, 99990, {"99990"}},
    };
    for (const Row& c : cases)
        EXPECT_EQ(texts(ascendingNumbers(c.card, c.n, c.k), c.d), c.numbers)
            << "N=" << c.n << " card " << c.card;
}

// For 333 cards with 3 numbers, the values card, card + 333 and card + 666 cover 1 to 999 exactly
// once. So m, the value that prints as all zeros, never appears; seen has m + 1 slots so that
// index m exists.
TEST(CardNumbers, ThreeNumberModelsInAscendingOrderNeverUseTheZeroNumber)
{
    for (int n : {333, 3333, 33333}) {
        const ModelShape s = shapeFromCardCount(n);
        std::vector<int> seen(size_t(s.m) + 1, 0);
        for (int card = 1; card <= n; ++card)
            for (int v : ascendingNumbers(card, n, s.k))
                ++seen[size_t(v)];
        EXPECT_EQ(seen[size_t(s.m)], 0) << n;
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), s.m - 1) << n;
    }
}

// The gap depends on the number of digits and the count. Four digits or fewer get five spaces.
// Five digits get three spaces when there are five numbers and four spaces otherwise, and a single
// number has no gap.
TEST(NumbersLine, SeparatorsDependOnDigitsAndCount)
{
    struct Row {
        std::vector<int> values;
        int d;
        const char* line;
    };
    const Row cases[] = {
        {{17, 2017, 4017, 6017, 8017}, 4, "0017     2017     4017     6017     8017"},
        {{50, 100}, 2, "50     00"},
        {{1, 334, 667}, 3, "001     334     667"},
        {{1, 20001, 40001, 60001, 80001}, 5, "00001   20001   40001   60001   80001"},
        {{1, 25001, 50001, 75001}, 5, "00001    25001    50001    75001"},
        {{1, 33334, 66667}, 5, "00001    33334    66667"},
        {{7, 50007}, 5, "00007    50007"},
        {{99990}, 5, "99990"},
        {{7}, 3, "007"},
    };
    for (const Row& c : cases)
        EXPECT_EQ(numbersLine(c.values, c.d), QString::fromLatin1(c.line));
}

TEST(NumbersLine, LongestLinesFitTheTextField)
{
    struct Row {
        int d, k;
        qsizetype length;
    };
    // Each length is digits times count plus gaps. For example d=4, k=5 gives 5 * 4 + 4 * 5 = 40,
    // and d=5, k=5 gives 5 * 5 + 4 * 3 = 37.
    const Row cases[] = {{4, 5, 40}, {5, 5, 37}, {5, 4, 32}, {3, 5, 35}, {2, 2, 9}};
    for (const Row& c : cases) {
        const std::vector<int> values(size_t(c.k), 1);
        EXPECT_EQ(numbersLine(values, c.d).size(), c.length) << "d=" << c.d << " k=" << c.k;
    }
}

// The bounds go into the text exactly as typed, unchecked: "abc" and " 10" with its space come
// through unchanged after the model's prefix.
TEST(IssuingFilter, PrefixThenBoundsAsTyped)
{
    struct Row {
        const char16_t* control;
        const char* first;
        const char* last;
        const char* filter;
    };
    const Row cases[] = {
        {u"RB20005", "1", "500", "cartela <= 2000 and cartela >= 1 and cartela <= 500"},
        {u"RB1000001", "1", "100000", "cartela >= 1 and cartela <= 100000"},
        {u"RB1000001", "99990", "100000", "cartela >= 99990 and cartela <= 100000"},
        {u"RB502", "abc", " 10", "cartela <= 50 and cartela >= abc and cartela <=  10"},
    };
    for (const Row& c : cases) {
        const RaffleModel* model = modelByControlName(str(c.control));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(issuingFilter(*model, QString::fromLatin1(c.first), QString::fromLatin1(c.last)),
                  QString::fromLatin1(c.filter));
    }
}
