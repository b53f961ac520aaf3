// The table files the earlier programs wrote must load with their current content.

#include "CdsFormat.h"
#include "TableData.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

using namespace zelvora;

namespace {

// Returns an empty array if the file cannot be opened; load treats empty as unreadable.
QByteArray fixtureBytes(const char* name)
{
    QFile file(QStringLiteral(ZELVORA_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

::testing::AssertionResult load(const char* name, TableData& data)
{
    // Returning an AssertionResult lets ASSERT_TRUE(load(...)) print the file name along with
    // readCds's message.
    const QByteArray bytes = fixtureBytes(name);
    if (bytes.isEmpty())
        return ::testing::AssertionFailure() << "cannot read " << name;
    const Status s = readCds(bytes, data);
    if (!s)
        return ::testing::AssertionFailure() << name << ": " << s.message().toStdString();
    return ::testing::AssertionSuccess();
}

int col(const TableData& data, const char* name)
{
    // A missing field records a nonfatal failure but still returns -1, so the test carries on.
    const int c = data.fieldIndex(QString::fromLatin1(name));
    EXPECT_GE(c, 0) << name;
    return c;
}

// Whether the non-null values of an integer field are each of 1..n exactly once, n = rows.
bool isPermutationOfRows(const TableData& data, int column)
{
    // Slot v counts value v, for v in 1..n, and slot 0 stays unused. With n rows and no null,
    // out-of-range or repeated value, every value from 1 to n appears once.
    std::vector<int> seen(size_t(data.rowCount()) + 1, 0);
    for (int row = 0; row < data.rowCount(); ++row) {
        if (data.isNull(column, row))
            return false;
        const int v = data.intAt(column, row);
        // The post-increment returns the old count, so a value seen a second time is nonzero and
        // fails.
        if (v < 1 || v > data.rowCount() || seen[size_t(v)]++)
            return false;
    }
    return true;
}

int rowOfCard(const TableData& data, int card)
{
    // Nulls are skipped. The result is the first stored row with that card, or -1 if there is
    // none.
    const int c = data.fieldIndex(u"Cartela");
    for (int row = 0; row < data.rowCount(); ++row)
        if (!data.isNull(c, row) && data.intAt(c, row) == card)
            return row;
    return -1;
}

FieldDef intField(const char* name)
{
    return {QLatin1String(name), FieldType::Integer, 0};
}

} // namespace

TEST(Fixtures, Cart100KeepsOnlyCurrentRowsWithNullsForUnissuedCards)
{
    TableData data;
    ASSERT_TRUE(load("Cart100.cds", data));
    const QList<FieldDef> expected = {intField("Cartela"),
                                      intField("NumeroA"),
                                      intField("NumeroB"),
                                      {QStringLiteral("Texto"), FieldType::String, 40},
                                      intField("Alea")};
    EXPECT_EQ(data.fields(), expected);
    ASSERT_EQ(data.rowCount(), 100);
    // Both Cartela and NumeroA hold each of 1..100 once.
    EXPECT_TRUE(isPermutationOfRows(data, col(data, "Cartela")));
    EXPECT_TRUE(isPermutationOfRows(data, col(data, "NumeroA")));

    const int card = col(data, "Cartela"), b = col(data, "NumeroB"), text = col(data, "Texto");
    for (int row = 0; row < data.rowCount(); ++row) {
        // Cards up to 50 have NumeroB and Texto set; the other cards have both null.
        const bool issued = data.intAt(card, row) <= 50;
        EXPECT_EQ(data.isNull(b, row), !issued) << "card " << data.intAt(card, row);
        EXPECT_EQ(data.isNull(text, row), !issued) << "card " << data.intAt(card, row);
    }
    const int first = rowOfCard(data, 1);
    ASSERT_GE(first, 0);
    EXPECT_EQ(data.intAt(col(data, "NumeroA"), first), 39);
    EXPECT_EQ(data.intAt(b, first), 26);
    // For card 1, Texto holds the values of NumeroA and NumeroB, 39 and 26.
    EXPECT_EQ(data.stringAt(text, first), QStringLiteral("39     26"));
}

TEST(Fixtures, Cart1000NumbersArePermutations)
{
    TableData data;
    ASSERT_TRUE(load("Cart1000.cds", data));
    ASSERT_EQ(data.rowCount(), 1000);
    EXPECT_EQ(data.fieldCount(), 8);
    EXPECT_TRUE(isPermutationOfRows(data, col(data, "Cartela")));
    EXPECT_TRUE(isPermutationOfRows(data, col(data, "NumeroA")));
}

TEST(Fixtures, Cart10000ReadsPastTheWrappedRowOffset)
{
    const QByteArray bytes = fixtureBytes("Cart10000.cds");
    // The fixture must be larger than 65536 bytes for this test to cover the wrapped offset.
    ASSERT_GT(bytes.size(), 65536);
    TableData data;
    ASSERT_TRUE(load("Cart10000.cds", data));
    // 22001 stored rows, one of them inserted and then deleted.
    ASSERT_EQ(data.rowCount(), 10000);
    const int card = col(data, "Cartela");
    EXPECT_TRUE(isPermutationOfRows(data, card));
    EXPECT_TRUE(isPermutationOfRows(data, col(data, "NumeroA")));
    // Rows are not stored in card order: stored row 0 is not card 1.
    EXPECT_NE(data.intAt(card, 0), 1) << "stored out of card order";

    const int text = col(data, "Texto");
    // Texto is null exactly for cards above 2000.
    for (int row = 0; row < data.rowCount(); ++row)
        EXPECT_EQ(data.isNull(text, row), data.intAt(card, row) > 2000)
            << "card " << data.intAt(card, row);
    const int row17 = rowOfCard(data, 17);
    ASSERT_GE(row17, 0);
    // Card 17's Texto lists 0017, 2017, 4017, 6017 and 8017, four digits each.
    EXPECT_EQ(data.stringAt(text, row17),
              QStringLiteral("0017     2017     4017     6017     8017"));

    // The wrapped offset is still checked, modulo 65536.
    QByteArray shifted = bytes;
    // One byte of the copy is raised by one, and readCds must then refuse the data.
    shifted[22] = char(shifted[22] + 1);
    EXPECT_FALSE(readCds(shifted, data));
}

TEST(Fixtures, ModeloHoldsTheChosenModel)
{
    TableData data;
    ASSERT_TRUE(load("Modelo.cds", data));
    ASSERT_EQ(data.rowCount(), 1);
    EXPECT_EQ(data.stringAt(col(data, "Modelo"), 0),
              QStringLiteral("250 cartelas com  4 centenas"));
    EXPECT_EQ(data.intAt(col(data, "QuantModelo"), 0), 250);
    EXPECT_EQ(data.field(col(data, "Sortear")).type, FieldType::Boolean);
    EXPECT_TRUE(data.boolAt(col(data, "Sortear"), 0));
    // Soval is false and not null, which is different from an unset field.
    EXPECT_FALSE(data.boolAt(col(data, "Soval"), 0));
    EXPECT_FALSE(data.isNull(col(data, "Soval"), 0));
    const int soval = data.fieldIndex(u"SoVal");
    ASSERT_GE(soval, 0);
    // The lookup ignores case, but the field keeps its stored spelling, "Soval".
    EXPECT_EQ(data.field(soval).name, QStringLiteral("Soval"));
}

TEST(Fixtures, ValRifaMatchesTheNumbersOfItsMixingTable)
{
    TableData val;
    TableData mix;
    ASSERT_TRUE(load("ValRifa.cds", val));
    ASSERT_TRUE(load("Cart1000.cds", mix));
    ASSERT_EQ(val.rowCount(), 8);

    struct Entry {
        int card, batch, lan;
    };
    const Entry firstThree[] = {{57, 3, 1}, {12, 3, 2}, {200, 3, 3}};
    const int card = col(val, "Cartela"), lote = col(val, "Lote"), lan = col(val, "Lan");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(val.intAt(card, row), firstThree[row].card);
        EXPECT_EQ(val.intAt(lote, row), firstThree[row].batch);
        EXPECT_EQ(val.intAt(lan, row), firstThree[row].lan);
    }
    // Rows 3..7 hold cards 30..34, all with Lote 0.
    for (int row = 3; row < 8; ++row) {
        EXPECT_EQ(val.intAt(card, row), 30 + row - 3);
        EXPECT_EQ(val.intAt(lote, row), 0);
    }

    // N1..N4 are the card's first four numbers, three digits each; N5 is unused by the model.
    const char* numbers[] = {"NumeroA", "NumeroB", "NumeroC", "NumeroD"};
    const char* entries[] = {"N1", "N2", "N3", "N4"};
    for (int row = 0; row < val.rowCount(); ++row) {
        const int mixRow = rowOfCard(mix, val.intAt(card, row));
        ASSERT_GE(mixRow, 0);
        for (int i = 0; i < 4; ++i) {
            // Each number is padded to three digits with zeros, e.g. 7 becomes "007". It is taken
            // from the Cart1000 row that has the same card.
            const QString expected = QStringLiteral("%1").arg(
                mix.intAt(col(mix, numbers[i]), mixRow), 3, 10, QChar('0'));
            EXPECT_EQ(val.stringAt(col(val, entries[i]), row), expected) << row << entries[i];
        }
        EXPECT_TRUE(val.isNull(col(val, "N5"), row));
    }
}

TEST(Fixtures, VariaveisHoldsTheLayoutSettings)
{
    TableData data;
    ASSERT_TRUE(load("Variaveis.cds", data));
    EXPECT_EQ(data.fieldCount(), 27);
    ASSERT_EQ(data.rowCount(), 1);
    EXPECT_EQ(data.intAt(col(data, "Linhas"), 0), 7);
    EXPECT_EQ(data.intAt(col(data, "Colunas"), 0), 4);
    EXPECT_EQ(data.field(col(data, "SCanhoto")).type, FieldType::Boolean);
    EXPECT_TRUE(data.boolAt(col(data, "SCanhoto"), 0));
}

class FixtureRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureRoundTrip, WritingKeepsTheContent)
{
    TableData original;
    ASSERT_TRUE(load(GetParam(), original));
    // Written data must read back with the same content. Writing it again must give the same
    // bytes, and the result must be smaller than the fixture.
    const QByteArray written = writeCds(original);
    TableData again;
    const Status s = readCds(written, again);
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_TRUE(again.sameContent(original));
    EXPECT_EQ(writeCds(again), written);
    EXPECT_LT(written.size(), fixtureBytes(GetParam()).size()) << "the change log is dropped";
}

INSTANTIATE_TEST_SUITE_P(
    AllFixtures, FixtureRoundTrip,
    ::testing::Values("Cart100.cds", "Cart1000.cds", "Cart10000.cds", "Modelo.cds", "ValRifa.cds",
                      "Variaveis.cds"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // The test name is the file name up to the first dot, e.g. "Cart10000.cds" gives
        // "Cart10000".
        return QString::fromLatin1(info.param).section('.', 0, 0).toStdString();
    });
