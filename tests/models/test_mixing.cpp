/*
 * Tests the building of the mixing tables for the 100, 1000, 10000 and 100000 card spaces, and how
 * they start up from a folder. builtSpace builds each space once with kSeed, loads it into a
 * Dataset and caches its TableData. Tests read numbers from that data by card and recompute the
 * permutation P from the stored Alea keys. The layout tests then trace each stage's extra cards
 * back to fields of earlier cards, using the constants in kStages. The MixingStartUp tests run
 * openOrBuildMixingTable(s) in a temporary folder and check which tables are built, opened, set
 * aside as damaged or left alone, which files appear, and in what order spaces start.
 */
#include "CardNumbers.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "MixingTable.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelvora;

namespace {

// One seed for builtSpace and for the tests that build or load a table themselves, so they all see
// the same table. ExistingTableIsOpenedNotRebuilt passes kSeed + 1 to show that a table already on
// disk is opened rather than rebuilt from the seed.
constexpr std::uint32_t kSeed = 4242;

// A built table read back through the table component, row q at stored row q - 1.
struct Built {
    // Card count of the space, which is also the row count; permutation() walks cards 1..m.
    int m = 0;
    TableData data;

    // A negative index is taken by number() as a field the table does not have.
    int col(QStringView name) const { return data.fieldIndex(name); }
    // j is zero-based and is turned into a field name by numberFieldName. A missing field and a
    // null cell both give nullopt.
    std::optional<int> number(int q, int j) const
    {
        const int c = col(numberFieldName(j));
        if (c < 0 || data.isNull(c, q - 1))
            return std::nullopt;
        return data.intAt(c, q - 1);
    }
    // -1 stands for an absent number. Real numbers lie in 1..m, so -1 never matches one.
    int at(int q, int j) const { return number(q, j).value_or(-1); }
    int alea(int q) const { return data.intAt(col(u"Alea"), q - 1); }

    // P[i], i = 1..m, recomputed here from the stored keys: ascending key, then card.
    std::vector<int> permutation() const
    {
        // Pairs of (key, card): std::sort on pairs breaks ties between equal keys by the smaller
        // card.
        std::vector<std::pair<int, int>> keyed;
        for (int q = 1; q <= m; ++q)
            keyed.emplace_back(alea(q), q);
        std::sort(keyed.begin(), keyed.end());
        // The 0 placeholder makes p 1-based, so p[m] is the last value. Example: keys {3, 1, 3}
        // for cards 1..3 sort to (1,2), (3,1), (3,3), giving p = {0, 2, 1, 3}.
        std::vector<int> p{0};
        for (const auto& kq : keyed)
            p.push_back(kq.second);
        return p;
    }
};

// The returned reference stays valid after later spaces are cached, because std::map does not move
// its elements on insert.
const Built& builtSpace(int m)
{
    static std::map<int, Built> cache;
    auto it = cache.find(m);
    if (it == cache.end()) {
        Dataset table;
        const Status s = loadMixingTable(computeMixingTable(m, kSeed), table);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed load is still cached, and the tests then fail on its content.
        EXPECT_TRUE(s.isOk()) << s.message().toStdString();
        it = cache.emplace(m, Built{m, table.data()}).first;
    }
    return it->second;
}

// n5..n2 are the card counts of the five-, four-, three- and two-number models (m/5, m/4, m/3,
// m/2). s, t and u are the extra cards each later stage adds: s = n4 - n5, t = n3 - n4, u = n2 -
// n3. For 1000 that is 250-200 = 50, 333-250 = 83 and 500-333 = 167.
struct Stages {
    int m, n5, n4, n3, n2, s, t, u;
};

// The constants table of the build.
const Stages kStages[] = {
    {1000, 200, 250, 333, 500, 50, 83, 167},
    {10000, 2000, 2500, 3333, 5000, 500, 833, 1667},
    {100000, 20000, 25000, 33333, 50000, 5000, 8333, 16667},
};

// 100 is not in kStages: it has its own two-field layout.
const int kSpaces[] = {100, 1000, 10000, 100000};

// Cards and numbers per card of the models of a space.
std::vector<std::pair<int, int>> modelsOf(int m)
{
    // Pairs of (cards N, numbers k). The 100 space has only a two-number model of 50 cards and a
    // one-number model of 100.
    if (m == 100)
        return {{50, 2}, {100, 1}};
    return {{m / 5, 5}, {m / 4, 4}, {m / 3, 3}, {m / 2, 2}, {m, 1}};
}

// Number fields filled in row q.
int filledFields(int m, int q)
{
    // Otherwise the first stage whose card count reaches q decides. For m = 1000 and q = 300: 300
    // > 250 but 300 ≤ 333, so row 300 holds 3 numbers.
    if (m == 100)
        return q <= 50 ? 2 : 1;
    for (const Stages& st : kStages)
        if (st.m == m)
            return q <= st.n5 ? 5 : q <= st.n4 ? 4 : q <= st.n3 ? 3 : q <= st.n2 ? 2 : 1;
    // A space outside kStages gets 0.
    return 0;
}

// files() lists plain files of the current directory, sorted, so expected lists can be written in
// a fixed order. QDir::Files leaves folders out, which is why the folder cases check folders
// separately.
class MixingStartUp : public TempFolder {
protected:
    static QStringList files()
    {
        QStringList names = QDir().entryList(QDir::Files);
        names.sort();
        return names;
    }
};

} // namespace

TEST(MixingTable, FieldsInOrder)
{
    // Names, types and sizes in stored order: the 100 space has two number fields, the others
    // five. Texto is a 40-character string.
    const QList<FieldDef> hundred{{"Cartela", FieldType::Integer, 0},
                                  {"NumeroA", FieldType::Integer, 0},
                                  {"NumeroB", FieldType::Integer, 0},
                                  {"Texto", FieldType::String, 40},
                                  {"Alea", FieldType::Integer, 0}};
    const QList<FieldDef> larger{
        {"Cartela", FieldType::Integer, 0}, {"NumeroA", FieldType::Integer, 0},
        {"NumeroB", FieldType::Integer, 0}, {"NumeroC", FieldType::Integer, 0},
        {"NumeroD", FieldType::Integer, 0}, {"NumeroE", FieldType::Integer, 0},
        {"Texto", FieldType::String, 40},   {"Alea", FieldType::Integer, 0}};
    for (int m : kSpaces)
        EXPECT_EQ(builtSpace(m).data.fields(), m == 100 ? hundred : larger) << m;
}

TEST(MixingTable, RowsInCardOrderWithKeysInRangeAndNoText)
{
    for (int m : kSpaces) {
        SCOPED_TRACE(m);
        const Built& b = builtSpace(m);
        // Keys are drawn from 0..99999 for the 100000 space and from 0..9999 for the others.
        const int range = m == 100000 ? 100000 : 10000;
        ASSERT_EQ(b.data.rowCount(), m);
        int highest = 0;
        for (int q = 1; q <= m; ++q) {
            // Rows are stored in card order, so stored row q - 1 holds card q.
            ASSERT_EQ(b.data.intAt(b.col(u"Cartela"), q - 1), q);
            ASSERT_TRUE(b.data.isNull(b.col(u"Texto"), q - 1));
            ASSERT_FALSE(b.data.isNull(b.col(u"Alea"), q - 1));
            ASSERT_GE(b.alea(q), 0);
            ASSERT_LT(b.alea(q), range);
            highest = std::max(highest, b.alea(q));
        }
        // 100000 draws from the wide range reach far beyond the narrow one.
        if (m == 100000) {
            EXPECT_GE(highest, 90000);
        }
    }
}

TEST(MixingTable, EveryModelGetsEveryNumberOnceExceptThreeNumberModelsLeaveOutTheLast)
{
    for (int m : kSpaces) {
        // The last value of P is the one a three-number model cannot place. For 1000, 333 cards ×
        // 3 = 999, one short of 1000; for 100000, 33333 × 3 = 99999. Two-, four- and five-number
        // models divide m exactly.
        const int left = builtSpace(m).permutation()[size_t(m)];
        for (const auto& [n, k] : modelsOf(m)) {
            SCOPED_TRACE(testing::Message() << "M=" << m << " N=" << n);
            // Indexed by value 1..m; index 0 is unused.
            std::vector<int> seen(size_t(m) + 1, 0);
            for (int q = 1; q <= n; ++q) {
                for (int j = 0; j < k; ++j) {
                    const int v = builtSpace(m).at(q, j);
                    ASSERT_GE(v, 1);
                    ASSERT_LE(v, m);
                    ++seen[size_t(v)];
                }
            }
            for (int v = 1; v <= m; ++v)
                ASSERT_EQ(seen[size_t(v)], k == 3 && v == left ? 0 : 1) << "value " << v;
        }
    }
}

TEST(MixingTable, NumeroAOverAllRowsIsAPermutation)
{
    for (int m : kSpaces) {
        std::vector<int> a;
        // The one-number model uses all m cards, so the first field over every row must sort to 1,
        // 2, ..., m.
        for (int q = 1; q <= m; ++q)
            a.push_back(builtSpace(m).at(q, 0));
        std::sort(a.begin(), a.end());
        for (int i = 0; i < m; ++i)
            ASSERT_EQ(a[size_t(i)], i + 1) << "M=" << m;
    }
}

TEST(MixingTable, RowsHoldFewerNumbersStageByStage)
{
    for (int m : kSpaces) {
        const Built& b = builtSpace(m);
        // Only the 100 space stops at two number fields.
        const int fields = m == 100 ? 2 : 5;
        for (int q = 1; q <= m; ++q)
            for (int j = 0; j < fields; ++j)
                ASSERT_EQ(b.number(q, j).has_value(), j < filledFields(m, q))
                    << "M=" << m << " row " << q << " field " << j;
    }
}

TEST(MixingTable, StagesMoveNumbersOntoTheExtraCards)
{
    // A..E stand for field indices 0..4.
    enum { A, B, C, D, E };
    for (const Stages& st : kStages) {
        SCOPED_TRACE(st.m);
        const Built& b = builtSpace(st.m);
        const std::vector<int> p = b.permutation();
        // The first n5 cards take P column by column. For m = 1000, card 1 holds P[1], P[201],
        // P[401], P[601], P[801].
        for (int q = 1; q <= st.n5; ++q)
            for (int j = 0; j < 5; ++j)
                ASSERT_EQ(b.at(q, j), p[size_t(q + j * st.n5)]);
        // Each of the s extra cards of the four-number model takes the E field of cards i, i+s,
        // i+2s, i+3s. For 1000, card 201 takes E of cards 1, 51, 101, 151, and the 50 extra cards
        // use all 200 E values.
        for (int i = 1; i <= st.s; ++i)
            for (int j = 0; j < 4; ++j)
                ASSERT_EQ(b.at(st.n5 + i, j), b.at(i + j * st.s, E));
        // Each of the t extra cards of the three-number model takes the D field of cards i, i+t,
        // i+2t. For 1000 that is 3 × 83 = 249 of the 250 D values; card 250's D is the last value
        // of P.
        for (int i = 1; i <= st.t; ++i)
            for (int j = 0; j < 3; ++j)
                ASSERT_EQ(b.at(st.n4 + i, j), b.at(i + j * st.t, D));
        // The u extra cards of the two-number model take A from C of card i and B from C of card
        // i+u. For 1000 that is cards 334..500 taking C of cards 1..333.
        for (int i = 1; i <= st.u; ++i) {
            ASSERT_EQ(b.at(st.n3 + i, A), b.at(i, C));
            if (st.n3 + i < st.n2) {
                ASSERT_EQ(b.at(st.n3 + i, B), b.at(i + st.u, C));
            }
        }
        // The cards past n2 take the B field of cards 1..n2, so for 1000, cards 501..1000 repeat B
        // of cards 1..500.
        for (int i = 1; i <= st.n2; ++i)
            ASSERT_EQ(b.at(st.n2 + i, A), b.at(i, B));

        // The last value of the permutation: fourth number of card N4, fifth of card N5, and
        // the second number of card N2.
        EXPECT_EQ(b.at(st.n4, D), p[size_t(st.m)]);
        EXPECT_EQ(b.at(st.n5, E), p[size_t(st.m)]);
        EXPECT_EQ(b.at(st.n2, B), p[size_t(st.m)]);
        EXPECT_EQ(b.at(st.n5 + 1, A), b.at(1, E));
        EXPECT_EQ(b.at(st.n2 + 1, A), b.at(1, B));
    }
    // The same first-card checks for 1000 with literal card numbers: 201 is n5 + 1 and 501 is n2 +
    // 1. These do not depend on the kStages table.
    EXPECT_EQ(builtSpace(1000).at(201, A), builtSpace(1000).at(1, E));
    EXPECT_EQ(builtSpace(1000).at(501, A), builtSpace(1000).at(1, B));
}

TEST(MixingTable, HundredSpacePairsCardsOfTheHundredCardModel)
{
    const Built& b = builtSpace(100);
    const std::vector<int> p = b.permutation();
    // Cards 1..50 hold P[c] and P[c+50]. Card c+50's single number repeats card c's second, so the
    // one-number model over 100 cards still uses every value.
    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(b.at(c, 0), p[size_t(c)]);
        EXPECT_EQ(b.at(c, 1), p[size_t(c + 50)]);
        EXPECT_EQ(b.at(c, 1), b.at(c + 50, 0)) << "card " << c;
    }
}

TEST(MixingTable, SeedDecidesTheTable)
{
    const MixingBuild a = computeMixingTable(1000, 7);
    const MixingBuild again = computeMixingTable(1000, 7);
    const MixingBuild other = computeMixingTable(1000, 8);
    EXPECT_EQ(a.alea, again.alea);
    EXPECT_EQ(a.rows.fields, again.rows.fields);
    EXPECT_NE(a.alea, other.alea);
    EXPECT_NE(a.rows.fields[0], other.rows.fields[0]);
}

TEST(MixingTable, LoadedTableIsIndexedOnTheCardAndWrittenOnClose)
{
    Dataset table;
    ASSERT_TRUE(loadMixingTable(computeMixingTable(1000, kSeed), table).isOk());
    EXPECT_EQ(table.indexFieldNames(), QStringLiteral("Cartela"));
    EXPECT_EQ(table.recordCount(), 1000);
    // The loaded table is still marked modified; it is written only on close.
    EXPECT_TRUE(table.isModified());
    ASSERT_TRUE(table.locate(u"Cartela", 777));
    // Stored in card order, so card 777 is found at stored row 776.
    EXPECT_EQ(table.currentStoredRow(), 776);
}

TEST(BuiltinCart100, EqualsTheBuildWithItsSeed)
{
    TableData builtin;
    fillBuiltinCart100(builtin);
    TableData rebuilt;
    // The builtin 100 table must match a fresh build with builtinCart100Seed in both fields and
    // content.
    storeMixingTable(computeMixingTable(100, builtinCart100Seed), rebuilt);
    ASSERT_EQ(builtin.rowCount(), 100);
    EXPECT_EQ(builtin.fields(), mixingTableFields(100));
    EXPECT_TRUE(builtin.sameContent(rebuilt));
}

TEST(CardNumbers, MixedNumbersAreTheFirstFieldsOfTheCardsRow)
{
    const MixingBuild build = computeMixingTable(10000, kSeed);
    const Built& b = builtSpace(10000);
    Dataset table;
    ASSERT_TRUE(loadMixingTable(build, table).isOk());
    struct Row {
        int card, k;
        bool present;
    };
    // For 10000 the stages end at cards 2000, 2500, 3333, 5000 and 10000. So card 2001 has four
    // numbers but no fifth, card 3334 has no third, and card 10000 has only one.
    const Row cases[] = {{17, 5, true},   {2000, 5, true},  {2001, 5, false},
                         {2001, 4, true}, {3333, 3, true},  {3334, 3, false},
                         {5000, 2, true}, {10000, 1, true}, {10000, 2, false}};
    for (const Row& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card << " k=" << c.k);
        std::vector<int> expected;
        for (int j = 0; j < c.k; ++j)
            expected.push_back(b.at(c.card, j));
        ASSERT_TRUE(table.locate(u"Cartela", c.card));
        // The Dataset overload reads the row the cursor was located on. The MixingRows overload
        // looks the card up by number; both must give the first k fields.
        const auto fromTable = mixedNumbers(table, c.k);
        const auto fromRows = mixedNumbers(build.rows, c.card, c.k);
        EXPECT_EQ(fromTable.has_value(), c.present);
        EXPECT_EQ(fromRows.has_value(), c.present);
        EXPECT_EQ(fromTable.value_or(std::vector<int>{}),
                  c.present ? expected : std::vector<int>{});
        EXPECT_EQ(fromRows.value_or(std::vector<int>{}), c.present ? expected : std::vector<int>{});
    }
    // Cards 0 and 10001 fall outside 1..10000.
    EXPECT_FALSE(mixedNumbers(build.rows, 0, 1).has_value());
    EXPECT_FALSE(mixedNumbers(build.rows, 10001, 1).has_value());
}

TEST(CardNumbers, HundredTableHasNoThirdField)
{
    Dataset table;
    ASSERT_TRUE(loadMixingTable(computeMixingTable(100, kSeed), table).isOk());
    ASSERT_TRUE(table.locate(u"Cartela", 1));
    EXPECT_TRUE(mixedNumbers(table, 2).has_value());
    // The 100 table has no third number field, so asking for three numbers fails.
    EXPECT_FALSE(mixedNumbers(table, 3).has_value());
}

TEST(CardNumbers, PlainRowsArePlacedByCardWhateverTheStoredOrder)
{
    TableData data;
    data.define(mixingTableFields(100));
    // Rows are appended for cards 3, 2, 1, and card 2's second field is left null.
    for (int q = 3; q >= 1; --q) {
        const int r = data.appendRow();
        data.setInt(0, r, q);
        data.setInt(1, r, 10 * q);
        if (q != 2)
            data.setInt(2, r, 10 * q + 1);
    }
    const MixingRows rows = mixingRowsOf(data);
    ASSERT_EQ(rows.rowCount(), 3);
    // Each row is placed by its Cartela value, not by its stored position, so the first field
    // reads 10, 20, 30.
    EXPECT_EQ(rows.fields[0], (std::vector<int>{10, 20, 30}));
    // The null second field of card 2 reads as 0.
    EXPECT_EQ(rows.fields[1], (std::vector<int>{11, 0, 31}));
    // A third number field the 100 layout lacks reads as zeros.
    EXPECT_EQ(rows.fields[2], (std::vector<int>{0, 0, 0}));
}

TEST_F(MixingStartUp, FreshFolderBuildsTheTableAndItsMergeFiles)
{
    Dataset table;
    const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(1000));
    ASSERT_TRUE(r.status.isOk()) << r.status.message().toStdString();
    EXPECT_EQ(r.what, MixingStart::Built);
    // A build writes the table and one merge file per model, named by its card count: 200, 250,
    // 333, 500 and 1000.
    EXPECT_EQ(files(), QStringList({"Cart1000.cds", "RIFA1000.CSV", "RIFA200.CSV", "RIFA250.CSV",
                                    "RIFA333.CSV", "RIFA500.CSV"}));
    ASSERT_TRUE(table.isOpen());
    // Not modified, because the built table has already been written to the file.
    EXPECT_FALSE(table.isModified());
    EXPECT_EQ(table.indexFieldNames(), QStringLiteral("Cartela"));
    EXPECT_EQ(table.recordCount(), 1000);
    table.first();
    EXPECT_EQ(table.intValue(u"Cartela"), 1);

    // The file holds what was built: another component reads the same rows.
    Dataset reread(QStringLiteral("Cart1000.cds"));
    ASSERT_TRUE(reread.open().isOk());
    EXPECT_TRUE(reread.data().sameContent(table.data()));
    EXPECT_EQ(reread.data().fields(), mixingTableFields(1000));
}

TEST_F(MixingStartUp, FreshFolderTakesTheBuiltinHundredTable)
{
    Dataset table;
    // A fresh folder takes the builtin table instead of building one. Nothing is written until
    // close, and no merge files are written at all.
    const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(100));
    ASSERT_TRUE(r.status.isOk());
    EXPECT_EQ(r.what, MixingStart::BuiltIn);
    TableData builtin;
    fillBuiltinCart100(builtin);
    EXPECT_TRUE(table.data().sameContent(builtin));
    EXPECT_EQ(table.indexFieldNames(), QStringLiteral("Cartela"));
    EXPECT_TRUE(files().isEmpty());
    ASSERT_TRUE(table.close().isOk());
    EXPECT_EQ(files(), QStringList({"Cart100.cds"}));
}

TEST_F(MixingStartUp, ExistingTableIsOpenedNotRebuilt)
{
    const NumberSpace& space = *numberSpaceOfSize(1000);
    TableData first;
    {
        Dataset table;
        ASSERT_TRUE(openOrBuildMixingTable(table, space).status.isOk());
        first = table.data();
        ASSERT_TRUE(table.close().isOk());
    }
    const QByteArray fileBefore = bytesOf("Cart1000.cds");
    const QByteArray mergeFileBefore = bytesOf("RIFA333.CSV");
    // Simulates a start that wrote the table but not this merge file.
    ASSERT_TRUE(QFile::remove("RIFA333.CSV")); // a start killed before writing it

    Dataset table;
    // The different seed shows the existing file is opened rather than rebuilt.
    const MixingStartResult r = openOrBuildMixingTable(table, space, kSeed + 1);
    ASSERT_TRUE(r.status.isOk());
    EXPECT_EQ(r.what, MixingStart::Opened);
    EXPECT_TRUE(table.data().sameContent(first));
    // The merge file the folder lacked is written again from the table, as it was.
    const Status merged = writeMissingMergeFiles(table, 1000);
    EXPECT_TRUE(merged) << merged.message().toStdString();
    EXPECT_EQ(bytesOf("RIFA333.CSV"), mergeFileBefore);
    ASSERT_TRUE(table.close().isOk());
    // Closing a table that was only opened leaves its file unchanged.
    EXPECT_EQ(bytesOf("Cart1000.cds"), fileBefore);
}

TEST_F(MixingStartUp, DamagedTableIsRebuiltWithItsMergeFiles)
{
    // A lowercase table name with content that is not a table, a bad merge file, and an earlier
    // damaged copy that already holds the first name.
    for (const char* name : {"cart10000.CDS", "RIFA2000.CSV", "cart10000.CDS.damaged"}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a table");
    }
    Dataset table;
    const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(10000));
    ASSERT_TRUE(r.status.isOk()) << r.status.message().toStdString();
    EXPECT_EQ(r.what, MixingStart::Built);
    EXPECT_EQ(table.recordCount(), 10000);
    // The damaged table is kept beside the new one, under a name no earlier copy has.
    EXPECT_EQ(r.damagedKeptAs, QDir(".").filePath("cart10000.CDS.damaged2"));
    EXPECT_EQ(bytesOf("cart10000.CDS.damaged2"), QByteArray("not a table"));
    // The lowercase table file is gone after being set aside, the new table is written as
    // Cart10000.cds, and every merge file is written again.
    EXPECT_EQ(files(), QStringList({"Cart10000.cds", "RIFA10000.CSV", "RIFA2000.CSV",
                                    "RIFA2500.CSV", "RIFA3333.CSV", "RIFA5000.CSV",
                                    "cart10000.CDS.damaged", "cart10000.CDS.damaged2"}));
    // The bad RIFA2000.CSV was overwritten with a real merge file.
    EXPECT_TRUE(bytesOf("RIFA2000.CSV").startsWith("Cartela;MixA;"));
    Dataset reread(QStringLiteral("Cart10000.cds"));
    ASSERT_TRUE(reread.open().isOk());
    EXPECT_TRUE(reread.data().sameContent(table.data()));
}

TEST_F(MixingStartUp, DamagedHundredTableIsBuiltAndWritesItsMergeFiles)
{
    {
        // Any bytes that do not read as a table.
        QFile f("Cart100.cds");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x96\x19\xE0\xBD");
    }
    Dataset table;
    const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(100));
    ASSERT_TRUE(r.status.isOk()) << r.status.message().toStdString();
    // A damaged 100 table is built (Built), not replaced by the builtin one. The build writes its
    // merge files for 50 and 100 cards beside the set-aside copy.
    EXPECT_EQ(r.what, MixingStart::Built);
    EXPECT_EQ(files(), QStringList({"Cart100.cds", "Cart100.cds.damaged", "RIFA100.CSV",
                                    "RIFA50.CSV"}));
}

TEST_F(MixingStartUp, ATableThatCannotBeReadIsLeftAsItIsAndTheStartFails)
{
    // A folder in its place stops any user; a file no one may read stops all but root.
    const bool root = ::geteuid() == 0;
    // A folder in the table's place, then a file with no permissions.
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "no permission");
        if (!folder && root) {
            std::cout << "as root a file without permissions still reads: case skipped\n";
            continue;
        }
        if (folder) {
            ASSERT_TRUE(QDir().mkdir("Cart1000.cds"));
        } else {
            writeFile("Cart1000.cds", "a table whole but not readable now");
            ASSERT_EQ(::chmod("Cart1000.cds", 0), 0);
        }
        Dataset table;
        const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(1000));
        EXPECT_EQ(r.what, MixingStart::Unreadable);
        // The status is a failure, and its message starts with fixed text naming the file.
        EXPECT_FALSE(r.status);
        EXPECT_TRUE(r.status.message().startsWith("Não foi possível ler o arquivo Cart1000.cds: "))
            << r.status.message().toStdString();
        EXPECT_TRUE(r.status.message().contains("não foi substituída"));
        EXPECT_FALSE(table.isOpen());
        EXPECT_TRUE(r.damagedKeptAs.isEmpty());
        // Untouched, nothing set aside, no table or merge file made.
        EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"Cart1000.cds"});
        if (!folder) {
            // Permissions are restored so the content can be checked and the file removed.
            ASSERT_EQ(::chmod("Cart1000.cds", 0644), 0);
            EXPECT_EQ(bytesOf("Cart1000.cds"), "a table whole but not readable now");
        }
        // Only one of the two calls applies to each case: rmdir for the folder, remove for the
        // file.
        QDir().rmdir("Cart1000.cds");
        QFile::remove("Cart1000.cds");
    }
}

TEST_F(MixingStartUp, TablesInTheFolderOpenFirstSoOneUnreadableStopsTheStartBeforeAnyWrite)
{
    std::map<int, Dataset> tables;
    // Each space gets its own Dataset from the map, created on first use.
    const auto tableOf = [&tables](int m) -> Dataset& { return tables[m]; };
    ASSERT_TRUE(openOrBuildMixingTable(tables[1000], *numberSpaceOfSize(1000)).status);
    ASSERT_TRUE(tables[1000].close());
    ASSERT_TRUE(QFile::remove("RIFA333.CSV"));
    // A folder in place of the 10000 table makes that one unreadable.
    ASSERT_TRUE(QDir().mkdir("Cart10000.cds"));
    const QStringList before = files();

    const std::vector<SpaceStart> stopped = openOrBuildMixingTables(tableOf);
    // The result lists the spaces in the order they were tried, and stops at the unreadable one.
    // 1000 is opened first, then 10000 fails.
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_EQ(stopped[0].space->m, 1000);
    EXPECT_EQ(stopped[1].space->m, 10000);
    EXPECT_EQ(stopped[1].result.what, MixingStart::Unreadable);
    // The stop comes before any write: RIFA333.CSV is not rewritten, and no table is built for 100
    // or 100000.
    EXPECT_EQ(files(), before); // no table built, no merge file written
    EXPECT_TRUE(QFileInfo("Cart10000.cds").isDir());

    // Once it is gone, the tables in the folder open first, then the others are built, and
    // the merge file missing beside the table opened is written.
    tables.clear();
    ASSERT_TRUE(QDir().rmdir("Cart10000.cds"));
    std::vector<int> order;
    for (const SpaceStart& s : openOrBuildMixingTables(tableOf)) {
        EXPECT_TRUE(s.result.status) << s.result.status.message().toStdString();
        EXPECT_TRUE(s.mergeFiles) << s.mergeFiles.message().toStdString();
        order.push_back(s.space->m);
    }
    // The table already in the folder (1000) starts first; the missing ones follow in ascending
    // order.
    EXPECT_EQ(order, (std::vector<int>{1000, 100, 10000, 100000}));
    EXPECT_TRUE(QFile::exists("RIFA333.CSV"));
}

TEST_F(MixingStartUp, OnlyTheTableAskedForIsReadWhileMissingOnesAreStillBuilt)
{
    std::map<int, Dataset> tables;
    // Each Dataset gets its space's table name, so a space not asked for can be checked as never
    // opened.
    const auto tableOf = [&tables](int m) -> Dataset& {
        Dataset& table = tables[m];
        table.setFileName(numberSpaceOfSize(m)->mixingTable.toString());
        return table;
    };
    for (int m : {1000, 10000}) {
        ASSERT_TRUE(openOrBuildMixingTable(tableOf(m), *numberSpaceOfSize(m)).status);
        ASSERT_TRUE(tables[m].close());
    }
    // A table in the folder that is not asked for is not even read: a damaged one stays so.
    writeFile("Cart1000.cds", "not a table");

    std::vector<int> started;
    // Only 10000 is asked for. It is opened, then the missing 100 and 100000 are built; 1000 is
    // skipped because its file exists.
    for (const SpaceStart& s : openOrBuildMixingTables(tableOf, 10000)) {
        EXPECT_TRUE(s.result.status) << s.result.status.message().toStdString();
        started.push_back(s.space->m);
    }
    EXPECT_EQ(started, (std::vector<int>{10000, 100, 100000}));
    EXPECT_TRUE(tables[10000].isOpen());
    EXPECT_FALSE(tables[1000].isOpen());
    // The unread 1000 file keeps its bytes.
    EXPECT_EQ(bytesOf("Cart1000.cds"), "not a table");
    EXPECT_TRUE(QFile::exists("Cart100000.cds"));
}
