/*
 * Exercises the Dataset table class on files in a temporary folder. It covers creating a table
 * from field definitions, appending and posting rows, walking them in stored or index order,
 * locating, filtering, editing and deleting, then flushing, closing, reopening and reporting
 * failures. DatasetTest builds on TempFolder and adds a five-field layout and helpers that append
 * rows, collect one field while walking from first to eof, and copy a test-data fixture in. Every
 * write follows append or edit, then the setters, then post, and setters fail outside that state.
 * Some tests compare file bytes before and after close to tell whether the file was written.
 */
#include "Dataset.h"
#include "FileNames.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace zelvora;

namespace {

class DatasetTest : public TempFolder {
protected:
    // Shared layout: three integer fields, a string of width 10 and a boolean. The third member is
    // the string width and is 0 for the other types. The test at the post of a long Texto shows
    // that text longer than 10 is cut.
    static QList<FieldDef> validationFields()
    {
        return {{"Cartela", FieldType::Integer, 0},
                {"Lote", FieldType::Integer, 0},
                {"Lan", FieldType::Integer, 0},
                {"Texto", FieldType::String, 10},
                {"Vendida", FieldType::Boolean, 0}};
    }

    // Rows (Cartela, Lote, Lan) appended in the order given; Texto "c<card>".
    static void fill(Dataset& t, const std::vector<std::array<int, 3>>& rows)
    {
        for (const auto& r : rows) {
            // A failed ASSERT here returns only from fill, not from the calling test, which goes
            // on to its next statement.
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.setInt(u"Cartela", r[0]));
            ASSERT_TRUE(t.setInt(u"Lote", r[1]));
            ASSERT_TRUE(t.setInt(u"Lan", r[2]));
            // Texto "c<card>" makes string order differ from numeric order, e.g. "c200" sorts
            // before "c30", which the Texto index test relies on.
            ASSERT_TRUE(t.setString(u"Texto", QString("c%1").arg(r[0])));
            ASSERT_TRUE(t.post());
        }
    }

    // Restarts from first, so the cursor ends at eof. intValue's default of -1 is what a null
    // field reads as.
    static std::vector<int> walk(Dataset& t, const char* field = "Cartela")
    {
        std::vector<int> out;
        for (t.first(); !t.eof(); t.next())
            out.push_back(t.intValue(QString(field), -1));
        return out;
    }

    static void copyFixture(const char* name, const QString& as)
    {
        // ZELVORA_TEST_DATA is a string literal joined to the name at compile time. Owner
        // read/write permissions are set afterwards so that a later close can replace the copy.
        ASSERT_TRUE(QFile::copy(QString(ZELVORA_TEST_DATA "/") + name, as));
        QFile::setPermissions(as, QFile::ReadOwner | QFile::WriteOwner);
    }
};

} // namespace

TEST_F(DatasetTest, IndexOrdersWalkingWithEqualKeysInStoredOrderAndNullsFirst)
{
    Dataset t("ValRifa.cds");
    ASSERT_TRUE(t.createDataset(validationFields()));
    // One row gets a null Cartela and duplicate key 12 appears twice with different Lote, so nulls
    // and ties can both be checked.
    fill(t, {{57, 3, 1}, {12, 3, 2}, {200, 3, 3}, {30, 0, 0}, {12, 9, 9}});
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.setInt(u"Lote", 7)); // Cartela left null
    ASSERT_TRUE(t.post());

    // With no index, rows come back in append order. The null Cartela reads as -1.
    EXPECT_EQ(walk(t), (std::vector<int>{57, 12, 200, 30, 12, -1})); // stored order
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    EXPECT_EQ(walk(t), (std::vector<int>{-1, 12, 12, 30, 57, 200}));
    // The Lote column shows the tie order: 7 for the null-key row, then 3 before 9 for the two
    // Cartela 12 rows, the order they were stored in.
    EXPECT_EQ(walk(t, "Lote"), (std::vector<int>{7, 3, 9, 0, 3, 3}));
    // The field name matches regardless of case. The last row's Texto was never set, so it is null
    // and comes first. Then byte order gives "c12" < "c200" < "c30" < "c57".
    ASSERT_TRUE(t.setIndexFieldNames("texto")); // string keys, byte order
    EXPECT_EQ(walk(t), (std::vector<int>{-1, 12, 12, 200, 30, 57}));
    // An index only reorders rows; the count stays 6.
    EXPECT_EQ(t.recordCount(), 6);
    EXPECT_FALSE(t.setIndexFieldNames("Numero"));
}

TEST_F(DatasetTest, LocateOnOneFieldOrTwo)
{
    Dataset t("ValRifa.cds");
    // An index chosen before createDataset still applies to the rows appended afterwards.
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{57, 3, 1}, {12, 3, 2}, {200, 3, 3}, {30, 0, 0}, {31, 0, 0}, {12, 4, 1}});

    ASSERT_TRUE(t.locate(u"Cartela", 12)); // on the index: the first of equal keys
    EXPECT_EQ(t.intValue(u"Lote"), 3);
    ASSERT_TRUE(t.locate(u"cartela", 200));
    EXPECT_EQ(t.intValue(u"Lan"), 3);
    // Lan is not the index field, so this search cannot use the key order. Lan 2 is found on card
    // 12 with Lote 3.
    ASSERT_TRUE(t.locate(u"Lan", 2)); // off the index
    EXPECT_EQ(t.intValue(u"Cartela"), 12);
    // Both fields must match on the same row, and field names are case-insensitive ("LAN"). Only
    // the second card 12 has Lote 4 and Lan 1.
    ASSERT_TRUE(t.locate(u"Lote", 4, u"LAN", 1));
    EXPECT_EQ(t.intValue(u"Cartela"), 12);
    EXPECT_EQ(t.intValue(u"Lote"), 4);
    ASSERT_TRUE(t.locate(u"Texto", QString("c31")));
    EXPECT_EQ(t.intValue(u"Cartela"), 31);

    // A failed locate leaves the current row where it was.
    EXPECT_FALSE(t.locate(u"Cartela", 13));
    // Lote 3 exists, but no row has Lan 9, so the pair fails.
    EXPECT_FALSE(t.locate(u"Lote", 3, u"Lan", 9));
    // An unknown field name gives a plain false, not an error status.
    EXPECT_FALSE(t.locate(u"Nada", 1));
    EXPECT_EQ(t.intValue(u"Cartela"), 31);

    // Walking goes on from a located row in index order.
    ASSERT_TRUE(t.locate(u"Cartela", 30));
    // next continues from the located row along the Cartela index, so 31 follows 30.
    t.next();
    EXPECT_EQ(t.intValue(u"Cartela"), 31);
}

TEST_F(DatasetTest, FilterSelectsRowsAndLocateSeesOnlyThem)
{
    // Cards are appended from 2500 down to 1, so stored order is the reverse of index order. Lote
    // gets c % 7 only to hold some value.
    Dataset t("Cart.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    std::vector<std::array<int, 3>> rows;
    for (int c = 2500; c >= 1; --c)
        rows.push_back({c, c % 7, 0});
    fill(t, rows);

    struct Case {
        const char* filter;
        int count, firstCard, lastCard;
    };
    // Filters are comparisons joined by "and". Keywords and field names are case-insensitive,
    // spaces are optional, integers may be signed, and empty text keeps every row. Example: "<=
    // 2000 and >= 1990 and <= 2100" keeps 1990..2000, which is 11 rows.
    const Case cases[] = {
        {"cartela <= 2000 and cartela >= 1 and cartela <= 500", 500, 1, 500},
        {"cartela <= 2000 and cartela >= 1990 and cartela <= 2100", 11, 1990, 2000},
        {"CARTELA >= 2499", 2, 2499, 2500},
        {"cartela>=10 AND cartela<12", 2, 10, 11},
        {"cartela = 7", 1, 7, 7},
        {"cartela <> 1 and cartela < 4", 2, 2, 3},
        {"cartela > -5 and cartela <= +2", 2, 1, 2},
        {"cartela >= 3000 and cartela <= 4000", 0, 0, 0}, // bounds outside the rows
        {"cartela >= 10 and cartela <= 5", 0, 0, 0},
        {"", 2500, 1, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Setting new text while the filter is already on takes effect at once (see the next
        // test), so each case replaces the previous one.
        ASSERT_TRUE(t.setFilter(c.filter));
        ASSERT_TRUE(t.setFiltered(true));
        const std::vector<int> seen = walk(t);
        ASSERT_EQ(int(seen.size()), c.count);
        // recordCount counts only the rows the filter keeps.
        EXPECT_EQ(t.recordCount(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(seen.front(), c.firstCard);
            EXPECT_EQ(seen.back(), c.lastCard);
            // Filtered walking keeps index order even though the rows were stored in descending
            // order.
            EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        }
    }

    // The filter is still on, so the new text applies immediately. locate then cannot reach rows
    // the filter hides, such as card 51.
    ASSERT_TRUE(t.setFilter("cartela <= 50"));
    EXPECT_FALSE(t.locate(u"Cartela", 51));
    EXPECT_TRUE(t.locate(u"Cartela", 50));
    ASSERT_TRUE(t.setFiltered(false));
    // Turning the filter off restores all rows and makes 51 locatable again.
    EXPECT_EQ(t.recordCount(), 2500);
    EXPECT_TRUE(t.locate(u"Cartela", 51));
}

TEST_F(DatasetTest, FilterTextsThatDoNotParseAreErrorsNamingTheText)
{
    Dataset t("Cart.cds");
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{1, 0, 0}, {2, 0, 0}});
    // Each text is rejected for a different reason: a word for a number, a dangling operand or
    // "and", an unknown field, comparing string field Texto, "=>", a decimal, or "or".
    const char* bad[] = {"cartela >= abc", "cartela <= 2000 and cartela >= ", "numero >= 1",
                         "texto = 1",      "cartela => 1",                     "cartela >= 1 and",
                         "cartela >= 1.5", "cartela >= 1 or cartela <= 2"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(t.setFilter(text)); // only parsed when switched on
        const Status s = t.setFiltered(true);
        ASSERT_FALSE(s);
        // The error message quotes the whole filter text in double quotes.
        EXPECT_TRUE(s.message().contains(QString("\"%1\"").arg(text))) << s.message().toStdString();
        // A failed parse leaves the filter off and all rows visible.
        EXPECT_FALSE(t.isFiltered());
        EXPECT_EQ(t.recordCount(), 2);
    }
    // Changing the text of a filter that is on parses at once.
    ASSERT_TRUE(t.setFilter("cartela = 2"));
    ASSERT_TRUE(t.setFiltered(true));
    // Failing to parse new text while the filter is on also switches the filter off.
    EXPECT_FALSE(t.setFilter("cartela >= abc"));
    EXPECT_FALSE(t.isFiltered());
}

TEST_F(DatasetTest, EditPostAndDeleteKeepTheOrderAndTheCursorRight)
{
    Dataset t("ValRifa.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});

    // Writing needs edit or insert state.
    ASSERT_TRUE(t.locate(u"Cartela", 20));
    // The row is only located, not in edit or insert state, so the setter fails and the stored
    // value stays unchanged.
    EXPECT_FALSE(t.setInt(u"Cartela", 99));
    EXPECT_EQ(t.intValue(u"Cartela"), 20);

    // A changed key moves the row; walking goes on from its new place.
    ASSERT_TRUE(t.edit());
    ASSERT_TRUE(t.setInt(u"Cartela", 35));
    // This text is longer than the width of 10, so post keeps only its first 10 characters, "muito
    // mais".
    ASSERT_TRUE(t.setString(u"Texto", QString("muito mais longo que dez")));
    ASSERT_TRUE(t.post());
    EXPECT_EQ(t.stringValue(u"Texto"), QString("muito mais")); // cut to the width
    // The row moved from 20 to 35 in the index, so next reaches 40, not 30.
    t.next();
    EXPECT_EQ(t.intValue(u"Cartela"), 40);
    EXPECT_EQ(walk(t), (std::vector<int>{10, 30, 35, 40}));

    // Deleting makes the next row current; deleting the last makes the new last current.
    ASSERT_TRUE(t.locate(u"Cartela", 30));
    // After deleting 30, the row that followed it (35) becomes current.
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_EQ(t.intValue(u"Cartela"), 35);
    ASSERT_TRUE(t.locate(u"Cartela", 40));
    // 40 was the last row, so the new last row, 35, becomes current.
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_EQ(t.intValue(u"Cartela"), 35);
    EXPECT_EQ(walk(t), (std::vector<int>{10, 35}));
    EXPECT_EQ(t.recordCount(), 2);

    // Nulls and booleans.
    ASSERT_TRUE(t.locate(u"Cartela", 10));
    ASSERT_TRUE(t.edit());
    ASSERT_TRUE(t.setBool(u"Vendida", true));
    // setNull makes the field read as null and value() return an invalid QVariant.
    ASSERT_TRUE(t.setNull(u"Texto"));
    ASSERT_TRUE(t.post());
    // Field names are case-insensitive in readers too ("vendida").
    EXPECT_TRUE(t.boolValue(u"vendida"));
    EXPECT_TRUE(t.isNull(u"Texto"));
    EXPECT_FALSE(t.value(u"Texto").isValid());

    // Deleting 10 makes 35 current. The second delete removes 35 and leaves the table empty at
    // eof, where delete and edit both fail.
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.deleteRecord());
    EXPECT_FALSE(t.edit());
}

// Rows appended one at a time between lookups, as a validation records card after card, go
// straight into their place in the order.
TEST_F(DatasetTest, RowsAppendedBetweenLookupsTakeTheirPlaceInTheOrder)
{
    Dataset t("ValRifa.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    std::vector<int> seen;
    for (int card : {50, 10, 30, 10, 70, 20}) {
        // locate must succeed only for a card already appended in an earlier pass. The first 10
        // fails, the second 10 finds a match.
        EXPECT_EQ(t.locate(u"Cartela", card), std::count(seen.begin(), seen.end(), card) > 0);
        seen.push_back(card);
        // The second argument is evaluated before the append. The first 10 sees 1 row (50) and
        // gets Lote 1. The second 10 sees 3 rows (50, 10, 30) and gets Lote 3.
        fill(t, {{card, card == 10 ? t.recordCount() : 0, 0}});
        EXPECT_EQ(t.intValue(u"Cartela"), card); // the appended row stays current
        t.next();
        // The appended row sits at its index place, so the row after it is either eof or has a key
        // not below it.
        EXPECT_TRUE(t.eof() || t.intValue(u"Cartela") >= card);
    }
    EXPECT_EQ(walk(t), (std::vector<int>{10, 10, 20, 30, 50, 70}));
    // The two card 10 rows come out in the order they were stored: Lote 1, then 3.
    EXPECT_EQ(walk(t, "Lote"), (std::vector<int>{1, 3, 0, 0, 0, 0})); // equal keys: stored order
    std::vector<int> byPosition;
    // storedRowAt maps a position in index order to a stored row number and gives a negative value
    // past the end. Column 0 is Cartela in this layout.
    for (int pos = 0; t.storedRowAt(pos) >= 0; ++pos)
        byPosition.push_back(t.data().intAt(0, t.storedRowAt(pos)));
    EXPECT_EQ(byPosition, walk(t));
    // A negative position is answered with -1.
    EXPECT_EQ(t.storedRowAt(-1), -1);

    // The key of a row being appended may be set after other fields, or changed.
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.setInt(u"Lote", 5));
    ASSERT_TRUE(t.setInt(u"Cartela", 99));
    // The pending appended row is already counted: 6 stored plus 1.
    EXPECT_EQ(t.recordCount(), 7);
    // Changing the key again before post is allowed. The row lands at 15, between 10 and 20.
    ASSERT_TRUE(t.setInt(u"Cartela", 15));
    ASSERT_TRUE(t.post());
    EXPECT_EQ(walk(t), (std::vector<int>{10, 10, 15, 20, 30, 50, 70}));
}

TEST_F(DatasetTest, FlushWritesTheFileAndStaysOnTheCurrentRow)
{
    Dataset t("ValRifa.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{57, 3, 1}, {12, 3, 2}});
    ASSERT_TRUE(t.locate(u"Cartela", 57));
    // flush writes the file without moving the cursor and clears the modified flag.
    ASSERT_TRUE(t.flush());
    EXPECT_EQ(t.intValue(u"Cartela"), 57);
    EXPECT_FALSE(t.isModified());
    {
        Dataset other("ValRifa.cds");
        ASSERT_TRUE(other.open());
        // other has no index, so it walks the file in stored order: 57, then 12.
        EXPECT_EQ(walk(other), (std::vector<int>{57, 12}));
    }
    // A file gone missing is written again even with no change.
    QFile::remove("ValRifa.cds");
    // flush rewrites the file when it is missing, even with nothing modified.
    ASSERT_TRUE(t.flush());
    EXPECT_TRUE(QFile::exists("ValRifa.cds"));
    Dataset closed("ValRifa.cds");
    // This Dataset was never opened or created, so flush fails.
    EXPECT_FALSE(closed.flush());
}

TEST_F(DatasetTest, RowChangeHookRunsWhenTheCurrentRowChanges)
{
    Dataset t("Cart.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    std::vector<int> seen;
    // The hook is set after fill, so the appends are not recorded. Each later call logs the card
    // that has just become current.
    t.setOnRowChange([&] { seen.push_back(t.intValue(u"Cartela")); });
    t.first();
    t.next();
    t.next();
    // Only real moves call the hook: first gives 1, the two nexts give 2 and 3, this next gives
    // nothing, and locate gives 2.
    t.next(); // past the end: no move
    ASSERT_TRUE(t.locate(u"Cartela", 2));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_FALSE(t.eof());
}

TEST_F(DatasetTest, RecNoJumpsAmongTheFilteredRowsInIndexOrder)
{
    Dataset t("Cart.cds");
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{5, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    ASSERT_TRUE(t.setFilter("cartela >= 2 and cartela <= 4"));
    // The filter leaves cards 2, 3 and 4 in index order. recNo counts from 1 among those rows.
    ASSERT_TRUE(t.setFiltered(true));
    std::vector<int> seen;
    t.setOnRowChange([&] { seen.push_back(t.intValue(u"Cartela")); });
    // Position 3 among the filtered rows is card 4.
    EXPECT_TRUE(t.setRecNo(3));
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_TRUE(t.setRecNo(1));
    // 0 and 4 are outside 1..3, so both jumps are refused, with no hook call and no row change.
    EXPECT_FALSE(t.setRecNo(0));
    EXPECT_FALSE(t.setRecNo(4));
    EXPECT_EQ(t.intValue(u"Cartela"), 2); // a refused jump leaves the row alone
    EXPECT_EQ(seen, (std::vector<int>{4, 2}));
}

TEST_F(DatasetTest, CreatedTableReopensWithNoRowsAndTheSameFields)
{
    {
        Dataset t("Lista.cds");
        ASSERT_TRUE(t.createDataset(validationFields()));
        // With no rows, close must still write a file that holds the field definitions.
        ASSERT_TRUE(t.close());
    }
    // The name differs in case from the one written, and open still finds the file.
    Dataset t("lista.CDS");
    ASSERT_TRUE(t.open());
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldDefs(), validationFields());
}

TEST_F(DatasetTest, RowsSurviveCloseAndOpenWithAccents)
{
    {
        Dataset t("Modelo.cds");
        ASSERT_TRUE(t.createDataset({{"Modelo", FieldType::String, 50},
                                     {"QuantModelo", FieldType::Integer, 0},
                                     {"Sortear", FieldType::Boolean, 0}}));
        ASSERT_TRUE(t.append());
        // The text has non-ASCII characters and a double space, which must both survive the write
        // and read back.
        ASSERT_TRUE(t.setString(u"Modelo", QString("250 cartelas com  4 centenas — São")));
        ASSERT_TRUE(t.setInt(u"QuantModelo", 250));
        ASSERT_TRUE(t.setBool(u"Sortear", true));
        // The inserted row was never posted explicitly; close posts it before writing.
        ASSERT_TRUE(t.close()); // posts the pending insert
    }
    Dataset t("Modelo.cds");
    ASSERT_TRUE(t.open());
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.stringValue(u"modelo"), QString("250 cartelas com  4 centenas — São"));
    // The integer reads back as a QVariant holding int 250.
    EXPECT_EQ(t.value(u"QuantModelo"), QVariant(250));
    EXPECT_TRUE(t.boolValue(u"Sortear"));
}

TEST_F(DatasetTest, CloseWritesOnlyWhenRowsChanged)
{
    // The fixture keeps a change log; our writer would drop it, so unchanged bytes prove no write.
    copyFixture("Modelo.cds", "Modelo.cds");
    const QByteArray original = bytesOf("Modelo.cds");
    // The file is named in a different case from the copy, and open still finds it.
    Dataset t("modelo.cds");
    ASSERT_TRUE(t.open());
    t.first();
    t.next();
    // Moving around and locating are not changes, so the close below must leave the bytes
    // untouched.
    ASSERT_TRUE(t.locate(u"QuantModelo", 250));
    ASSERT_TRUE(t.close());
    EXPECT_EQ(bytesOf("Modelo.cds"), original);

    ASSERT_TRUE(t.open());
    ASSERT_TRUE(t.edit());
    // The file stores this field as "Soval"; the name is matched regardless of case.
    ASSERT_TRUE(t.setBool(u"SoVal", true));
    ASSERT_TRUE(t.post());
    ASSERT_TRUE(t.close());
    EXPECT_NE(bytesOf("Modelo.cds"), original);
    // Only one table file remains, under its original name "Modelo.cds", although it was opened as
    // "modelo.cds".
    EXPECT_EQ(QDir(".").entryList({"*.cds"}, QDir::Files, QDir::Name),
              QStringList{"Modelo.cds"}); // replaced in its own case, not beside it

    ASSERT_TRUE(t.open());
    EXPECT_TRUE(t.boolValue(u"Soval"));
    // The other field of the edited row keeps its value.
    EXPECT_EQ(t.stringValue(u"Modelo"), QString("250 cartelas com  4 centenas"));
}

TEST_F(DatasetTest, BuiltInRowsServeUntilTheFileExists)
{
    int fills = 0;
    // Counts how often the built-in rows are generated. It defines one integer field and appends
    // cards 1..3, using the row index that appendRow returns.
    auto builtIn = [&fills](TableData& d) {
        ++fills;
        d.define({{"Cartela", FieldType::Integer, 0}});
        for (int c = 1; c <= 3; ++c)
            d.setInt(0, d.appendRow(), c);
    };
    {
        Dataset t("Cart100.cds");
        t.setBuiltInData(builtIn);
        ASSERT_TRUE(t.open());
        EXPECT_EQ(t.recordCount(), 3);
        // The open filled the rows from the built-in data because no file existed. close writes
        // them even though nothing was changed.
        ASSERT_TRUE(t.close()); // no change, but the file is missing: written now
    }
    ASSERT_TRUE(QFile::exists("Cart100.cds"));
    {
        Dataset t("cart100.cds");
        t.setBuiltInData(builtIn);
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(t.locate(u"Cartela", 3));
        ASSERT_TRUE(t.edit());
        ASSERT_TRUE(t.setInt(u"Cartela", 4));
        // The pending edit from 3 to 4 is posted and written by close.
        ASSERT_TRUE(t.close());
    }
    Dataset t("Cart100.cds");
    t.setBuiltInData(builtIn);
    ASSERT_TRUE(t.open());
    EXPECT_EQ(walk(t), (std::vector<int>{1, 2, 4})); // the file, not the built-in rows
    // The second and third opens read the file, so the built-in rows were made only once.
    EXPECT_EQ(fills, 1);
}

TEST_F(DatasetTest, OpenFailsNamingTheFileAndLeavesADamagedFileAlone)
{
    Dataset missing("Cart1000.cds");
    Status s = missing.open();
    ASSERT_FALSE(s);
    // The error message names the missing file.
    EXPECT_TRUE(s.message().contains("Cart1000.cds"));
    EXPECT_FALSE(missing.isOpen());

    QFile f("ValRifa.cds");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma tabela");
    f.close();
    const QByteArray damaged = bytesOf("ValRifa.cds");
    Dataset t("ValRifa.cds");
    s = t.open();
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains("ValRifa.cds"));
    // The file read fully but did not parse, so the status reports damage.
    EXPECT_TRUE(s.isDamage()); // read whole: its content is what is wrong
    EXPECT_FALSE(t.isOpen());
    // Closing a Dataset that failed to open succeeds and writes nothing; the damaged bytes stay as
    // they were.
    EXPECT_TRUE(t.close());
    EXPECT_EQ(bytesOf("ValRifa.cds"), damaged);

    t.setBuiltInData([](TableData& d) { d.define({{"X", FieldType::Integer, 0}}); });
    // Built-in rows are used only when the file is missing, never in place of a file that exists
    // but is unreadable.
    EXPECT_FALSE(t.open()); // built-in rows stand in only for a missing file
}

TEST_F(DatasetTest, AFileThatCannotBeReadIsReportedInPortuguese)
{
    ASSERT_TRUE(QDir().mkdir("Modelo.cds")); // a folder where the table should be
    Dataset t("Modelo.cds");
    const Status s = t.open();
    ASSERT_FALSE(s);
    // When the path is a folder, the exact Portuguese message is expected, naming the file and the
    // reason.
    EXPECT_EQ(s.message(),
              "Não foi possível ler o arquivo Modelo.cds: é uma pasta, não um arquivo.");
    // Not damage: the open failed before any content could be judged.
    EXPECT_FALSE(s.isDamage()); // it may be whole: never to be replaced
    EXPECT_FALSE(t.isOpen());
}

TEST_F(DatasetTest, AFailedWriteKeepsTheRowsOpen)
{
    Dataset t("sem-pasta/ValRifa.cds");
    ASSERT_TRUE(t.createDataset(validationFields()));
    fill(t, {{5, 1, 1}});
    // The folder "sem-pasta" does not exist, so writing fails. The message names the file and the
    // rows stay open and readable.
    const Status s = t.close();
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains("ValRifa.cds"));
    EXPECT_TRUE(t.isOpen());
    t.first();
    EXPECT_EQ(t.intValue(u"Cartela"), 5);

    ASSERT_TRUE(QDir().mkdir("sem-pasta"));
    // After the folder is created, the same Dataset writes the file successfully.
    ASSERT_TRUE(t.close());
    EXPECT_TRUE(QFile::exists("sem-pasta/ValRifa.cds"));
}

TEST_F(DatasetTest, CreateRefusesStringWidthsNoFileCouldHold)
{
    Dataset t("Lista.cds");
    // Widths 0, -1 and one past kMaxStringWidth are each refused with a message naming the field,
    // and the table stays closed.
    for (int width : {0, -1, kMaxStringWidth + 1}) {
        const Status s = t.createDataset({{"Numero", FieldType::String, width}});
        ASSERT_FALSE(s) << width;
        EXPECT_TRUE(s.message().contains("Numero"));
        EXPECT_FALSE(t.isOpen());
    }
    // The maximum width itself is accepted.
    EXPECT_TRUE(t.createDataset({{"Numero", FieldType::String, kMaxStringWidth}}));
}
