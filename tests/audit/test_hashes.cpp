// The hashes anyone can recompute: SHA-256 itself and the canonical texts of the validated
// cards and of the draw list.
#include "RaffleHashes.h"
#include "Sha256.h"

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

// Compares against fixed expected digests for the empty input, two short inputs and a million
// bytes, which runs through many 64-byte blocks.
TEST(Sha256, KnownAnswers)
{
    struct Case {
        QByteArray input;
        const char* hash;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // On a failure the message shows the first 20 bytes of the input, enough to tell the cases
    // apart.
    for (const Case& c : cases)
        EXPECT_EQ(Sha256::hexOf(c.input), QByteArray(c.hash)) << c.input.left(20).constData();
    // In steps, and again after a result: the hasher starts over.
    Sha256 steps;
    steps.add("ab");
    steps.add("c");
    // Input split across add calls hashes as the joined bytes.
    EXPECT_EQ(steps.hex(), Sha256::hexOf("abc"));
    steps.add("abc");
    EXPECT_EQ(steps.hex(), Sha256::hexOf("abc"));
}

// ValRifa.cds's fields that the canonical text reads.
TableData validations()
{
    // Indices 0 to 2 are card, batch and entry, and 3 to 7 are N1 to N5; add relies on this
    // layout.
    QList<FieldDef> fields;
    for (const char* name : {"Cartela", "Lote", "Lan"})
        fields.append({QString::fromLatin1(name), FieldType::Integer, 0});
    for (const char* name : {"N1", "N2", "N3", "N4", "N5"})
        fields.append({QString::fromLatin1(name), FieldType::String, 5});
    TableData t;
    t.define(fields);
    return t;
}

// card (0: none), batch and entry (-1: none), numbers N1.. as stored
void add(TableData& t, int card, int batch, int entry, const QStringList& numbers)
{
    // A card is written only when it is at least 1, and a batch or entry only when it is at least
    // 0. A cell left unset shows as an empty field, so add(t, 5, -1, -1, {"9999"}) reads back as
    // 5;;;9999.
    const int row = t.appendRow();
    for (const auto& [col, value] : {std::pair(0, card), std::pair(1, batch), std::pair(2, entry)})
        if (value >= (col == 0 ? 1 : 0))
            t.setInt(col, row, value);
    for (int j = 0; j < numbers.size(); ++j)
        t.setString(3 + j, row, numbers[j]);
}

TEST(ValidatedList, CanonicalTextIsInCardOrderWithTheNumbersAsStored)
{
    TableData t = validations();
    add(t, 57, 3, 12, {"0123", "0456", "", "0789"}); // an empty number is left out
    add(t, 0, 1, 1, {"0001"});                       // no card: last
    add(t, 5, -1, -1, {"9999"});                     // no batch or entry: empty fields
    add(t, 2000000000, 0, 0, {"Ç1"});                // far away: sorted, text as UTF-8
    add(t, 57, 4, 1, {"0123"});                      // the same card again: after the first
    // Rows come sorted by card, equal cards in insertion order and the cardless row last. Fields
    // are split by ';', and the stored numbers are joined by single spaces with empty ones
    // dropped.
    const QByteArray expected = QStringLiteral("5;;;9999\n"
                                               "57;3;12;0123 0456 0789\n"
                                               "57;4;1;0123\n"
                                               "2000000000;0;0;Ç1\n"
                                               ";1;1;0001\n")
                                    .toUtf8();
    EXPECT_EQ(validatedListText(t), expected);
    const ListDigest digest = validatedListDigest(t);
    // The count is of rows, the cardless one included.
    EXPECT_EQ(digest.count, 5);
    EXPECT_EQ(digest.hash, Sha256::hexOf(expected));
}

TEST(ValidatedList, HashFollowsTheCardsNotTheirStoredOrder)
{
    TableData forward = validations(), backward = validations();
    // Batch and entry are card / 100 and card % 100, so card 1234 has batch 12 and entry 34.
    for (int card = 1; card <= 3000; ++card)
        add(forward, card, card / 100, card % 100, {QString::number(card % 1000)});
    for (int card = 3000; card >= 1; --card)
        add(backward, card, card / 100, card % 100, {QString::number(card % 1000)});
    EXPECT_EQ(validatedListDigest(forward), validatedListDigest(backward));
    EXPECT_EQ(validatedListText(forward).count('\n'), 3000);

    TableData changed = validations();
    // Only card 1234's entry changes, from 34 to 0, and that alone must change the hash.
    for (int card = 1; card <= 3000; ++card)
        add(changed, card, card / 100, card == 1234 ? 0 : card % 100,
            {QString::number(card % 1000)});
    EXPECT_NE(validatedListDigest(changed).hash, validatedListDigest(forward).hash);
    // An empty table has empty canonical text.
    EXPECT_EQ(validatedListDigest(TableData()).hash, Sha256::hexOf(""));
}

TEST(DrawList, HashIsOfTheRowsInStoredOrder)
{
    TableData list;
    list.define({{QStringLiteral("Numero"), FieldType::Integer, 0},
                 {QStringLiteral("Cartela"), FieldType::Integer, 0},
                 {QStringLiteral("Validada"), FieldType::String, 1},
                 {QStringLiteral("Lote"), FieldType::Integer, 0},
                 {QStringLiteral("Lan"), FieldType::Integer, 0}});
    // Two rows share card 1 with different numbers and marks. The expected text keeps them in
    // stored order, 17 before 4, with every field written and an empty mark left as nothing
    // between semicolons.
    for (const auto& [number, card, mark] :
         {std::tuple(17, 1, "v"), std::tuple(4, 1, ""), std::tuple(90, 2, "v")}) {
        const int row = list.appendRow();
        list.setInt(0, row, number);
        list.setInt(1, row, card);
        list.setString(2, row, QString::fromLatin1(mark));
        list.setInt(3, row, card == 1 ? 3 : 0);
        list.setInt(4, row, card == 1 ? 12 : 0);
    }
    const ListDigest digest = drawListDigest(list);
    EXPECT_EQ(digest.count, 3);
    EXPECT_EQ(digest.hash, Sha256::hexOf("17;1;v;3;12\n4;1;;3;12\n90;2;v;0;0\n"));
}

} // namespace
