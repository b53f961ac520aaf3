// The validation of sold cards without a window: what each entry records in the table and the
// journal, where it stops, and that an entry the journal cannot take leaves nothing behind.
#include "AtomicFile.h"
#include "CardNumbers.h"
#include "CardValidation.h"
#include "Catalogue.h"
#include "CheckCode.h"
#include "RaffleKey.h"
#include "RaffleCore.h"

#include <climits>
#include <memory>

using namespace zelvora;
using Stop = ValidationOutcome::Stop;

namespace {

// Fixture that builds a fresh CardValidation over the shared tables for each test.
class CardValidationTest : public RaffleCoreTest {
protected:
    void SetUp() override
    {
        RaffleCoreTest::SetUp();
        validation = std::make_unique<CardValidation>(tables);
    }

    // The group flag is set whenever first and last differ; batch, entry and code default to 0, 0
    // and empty.
    ValidationOutcome validate(int first, int last, int batch = 0, int entry = 0,
                               const QString& code = {})
    {
        return validation->validate({{first, last, first != last}, batch, entry, code});
    }

    // The cards ValRifa.cds holds on disk, in card order.
    static std::vector<int> cardsOnDisk()
    {
        // Reads ValRifa.cds through its own table, so what it reports is what was written to disk
        // rather than what is held in memory; the cards are sorted because the visiting order is
        // not assumed.
        ValidationTable onDisk;
        EXPECT_TRUE(onDisk.open());
        std::vector<int> list;
        onDisk.forEachCard([&](int card, int, int) { list.push_back(card); });
        std::sort(list.begin(), list.end());
        return list;
    }

    // The code Emissar printed on a card, under a key written into the folder.
    QString printedCode(int card)
    {
        // A fixed key of raffleKeyBytes consecutive byte values, written into the folder with
        // owner-only permissions before validation->open() reads it.
        QByteArray key;
        for (int i = 0; i < raffleKeyBytes; ++i)
            key.append(char(0x31 + i));
        writeFile(raffleKeyFileName(), key);
        QFile::setPermissions(raffleKeyFileName(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(validation->open().ready());
        // The code is computed from the same key over the 200-card model's card and its numbers
        // written three digits wide, as a card of that model would carry it.
        return checkCode(key, *modelWithCards(cards, 5), card, numbersLine(numbersOf(card), 3));
    }

    std::unique_ptr<CardValidation> validation;
};

} // namespace

TEST_F(CardValidationTest, EachEntryIsRecordedInTheTableTheJournalAndOnDisk)
{
    const ValidationOutcome single = validate(57, 57, 3, 7);
    EXPECT_EQ(single.stop, Stop::None);
    EXPECT_EQ(single.recorded, std::vector<int>{57});
    EXPECT_TRUE(single.written);
    const std::optional<ValidatedCard> card = tables.validations.find(57);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->batch, 3);
    EXPECT_EQ(card->entry, 7);
    // The stored numbers text is the card's numbers at three digits each.
    EXPECT_EQ(card->numbersText, cardNumbersText(numbersOf(57), 3));
    ASSERT_EQ(journal().entries.size(), 1u);
    EXPECT_EQ(journal().entries.back().recorded, QStringLiteral("57"));
    EXPECT_EQ(journal().entries.back().batch, 3);
    EXPECT_EQ(journal().entries.back().entry, 7);

    // A group: cards of it validated before are passed over, the others go without batch.
    const ValidationOutcome group = validate(55, 60, 3, 8);
    EXPECT_EQ(group.stop, Stop::None);
    EXPECT_EQ(group.recorded, (std::vector<int>{55, 56, 58, 59, 60}));
    EXPECT_EQ(tables.validations.find(58)->batch, 0);
    EXPECT_EQ(journal().entries.back().recorded, QStringLiteral("55-56, 58-60"));
    // The journal keeps a digest of the whole validated list, and it must match the table after
    // each entry.
    EXPECT_EQ(journal().validated, validatedListDigest(tables.validations.data()));
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{55, 56, 57, 58, 59, 60}));
    // Nothing is left unsaved once an entry has been written.
    EXPECT_EQ(tables.unsavedValidations, 0);
}

TEST_F(CardValidationTest, AnEntryStopsWhereTheRulesSayAndKeepsWhatItRecordedBefore)
{
    // Card 57 under batch 3 entry 7 is what the refused cases below run into.
    ASSERT_EQ(validate(57, 57, 3, 7).stop, Stop::None);
    const struct {
        const char* what;
        int first, last, batch, entry;
        Stop stop;
        int at;
        std::vector<int> recorded;
    } cases[] = {
        {"past the model's last card", 198, 205, 0, 0, Stop::OverLimit, 201, {198, 199, 200}},
        {"a card typed alone, validated before", 57, 57, 4, 1, Stop::AlreadyValidated, 57, {}},
        {"a batch and entry another card has", 90, 90, 3, 7, Stop::BatchEntryTaken, 90, {}},
        {"a group with another card's batch and entry", 91, 92, 3, 7, Stop::BatchEntryTaken, 91,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t entriesBefore = journal().entries.size();
        const ValidationOutcome outcome = validate(c.first, c.last, c.batch, c.entry);
        EXPECT_EQ(outcome.stop, c.stop);
        EXPECT_EQ(outcome.card, c.at);
        EXPECT_EQ(outcome.recorded, c.recorded);
        // An entry adds a journal line only when it recorded at least one card.
        EXPECT_EQ(journal().entries.size(), entriesBefore + (c.recorded.empty() ? 0 : 1));
    }
    // Typing 57 again reports its earlier validation rather than validating it a second time.
    const ValidationOutcome again = validate(57, 57);
    ASSERT_TRUE(again.validated);
    EXPECT_EQ(again.validated->batch, 3);
    EXPECT_EQ(again.validated->entry, 7);
    // Only the over-limit case left cards on disk; the refused cases wrote nothing.
    EXPECT_EQ(cardsOnDisk(), (std::vector<int>{57, 198, 199, 200}));
}

TEST_F(CardValidationTest, CheckCodesAreRequiredCheckedAndRefusalsRecorded)
{
    const QString code = printedCode(20);
    ASSERT_TRUE(validation->requireCode(true));
    // A code can be checked for a single card, while a range is reported as a group, for which a
    // code does not apply.
    EXPECT_EQ(validation->codeCheck({20, 20, false}), CodeCheck::Possible);
    EXPECT_EQ(validation->codeCheck({20, 25, true}), CodeCheck::ForAGroup);

    EXPECT_EQ(validate(20, 20).stop, Stop::CodeMissing);
    const int noticesBefore = journal().noticeCount;
    // Card 20's code typed for card 21 is well formed yet refused, and the refusal is recorded as
    // a journal notice.
    const ValidationOutcome wrong = validate(21, 21, 0, 0, code); // card 20's code
    EXPECT_EQ(wrong.stop, Stop::CodeRefused);
    ASSERT_TRUE(wrong.codeRefusal);
    EXPECT_TRUE(wrong.codeRefusal->wellFormed);
    EXPECT_TRUE(wrong.codeRefusal->recorded);
    EXPECT_GT(journal().noticeCount, noticesBefore) << "a refused code leaves a trace";
    const ValidationOutcome malformed = validate(21, 21, 0, 0, QStringLiteral("ABC"));
    EXPECT_FALSE(malformed.codeRefusal->wellFormed);
    // No refusal, whether for a missing, wrong or malformed code, validated any card.
    EXPECT_EQ(tables.validations.count(), 0);

    // Lower case is accepted, and the journal marks only card 20 as checked.
    const ValidationOutcome right = validate(20, 20, 0, 0, code.toLower());
    EXPECT_EQ(right.stop, Stop::None);
    EXPECT_TRUE(journal().codeChecked(20));
    EXPECT_FALSE(journal().codeChecked(21));

    // Once closed, no key is held, so codes can no longer be checked.
    validation->close();
    EXPECT_EQ(validation->codeCheck({22, 22, false}), CodeCheck::NoKey);
}

TEST_F(CardValidationTest, AnEntryTheJournalCannotTakeLeavesTableAndFileAsTheyWere)
{
    ASSERT_EQ(validate(57, 57, 3, 7).stop, Stop::None);
    const QByteArray journalBefore = bytesOf(journalFileName());
    const QByteArray fileBefore = bytesOf(QStringLiteral("ValRifa.cds"));
    const ListDigest listBefore = validatedListDigest(tables.validations.data());
    {
        ScopedWriteFault fault(WriteStep::Sync);
        // With syncing made to fail, the group is refused as a whole and nothing is reported as
        // recorded.
        const ValidationOutcome group = validate(60, 62);
        EXPECT_EQ(group.stop, Stop::NotRecorded);
        EXPECT_FALSE(group.problem.isEmpty());
        EXPECT_TRUE(group.recorded.empty());
        // A full batch is written before the journal line: written back as it was.
        EXPECT_EQ(validate(70, 70, 5, entriesPerBatch).stop, Stop::NotRecorded);
        // Taking a card out under the same fault fails too, and card 57 remains.
        const CardValidation::TakeOut takenOut = validation->takeOut(57);
        EXPECT_FALSE(takenOut.done);
        EXPECT_FALSE(takenOut.recorded);
    }
    // Journal, file and list digest are byte for byte and digest for digest as before the fault.
    EXPECT_EQ(bytesOf(journalFileName()), journalBefore);
    EXPECT_EQ(bytesOf(QStringLiteral("ValRifa.cds")), fileBefore);
    EXPECT_EQ(validatedListDigest(tables.validations.data()), listBefore);
    const std::optional<ValidatedCard> kept = tables.validations.find(57);
    ASSERT_TRUE(kept) << "taken out, then put back as it was";
    EXPECT_EQ(kept->batch, 3);
    // A refused entry leaves no validation waiting to be saved.
    EXPECT_EQ(tables.unsavedValidations, 0);
}

TEST_F(CardValidationTest, ACardTakenOutIsAnEntryOfItsOwn)
{
    ASSERT_EQ(validate(57, 57, 3, 7).stop, Stop::None);
    const CardValidation::TakeOut takenOut = validation->takeOut(57);
    EXPECT_TRUE(takenOut.done);
    EXPECT_TRUE(takenOut.recorded);
    EXPECT_TRUE(takenOut.written);
    EXPECT_FALSE(tables.validations.find(57));
    // The take-out line carries the batch card 57 had.
    EXPECT_EQ(journal().entries.back().takenOut, QStringLiteral("57"));
    EXPECT_EQ(journal().entries.back().batch, 3);
    EXPECT_TRUE(cardsOnDisk().empty());
    const size_t entries = journal().entries.size();
    // A second take-out finds nothing to remove and adds no journal line.
    EXPECT_FALSE(validation->takeOut(57).done) << "a card not validated is not taken out";
    EXPECT_EQ(journal().entries.size(), entries);
}

TEST(NextBatchEntry, FollowsTheEntryAndStartsANewBatchOnlyWhenAsked)
{
    // Each case gives the current batch and entry, whether a new batch was asked for, and the
    // expected next batch and entry, with nullopt where none is expected.
    const struct {
        int batch, entry;
        bool newBatch;
        std::optional<qint64> nextBatch, nextEntry;
    } cases[] = {
        {3, 7, false, std::nullopt, 8},
        {3, 100, true, 4, 1},
        {3, 100, false, std::nullopt, 101},
        {3, 7, true, std::nullopt, 8}, // not full: no new batch
        {0, 5, false, std::nullopt, std::nullopt},
        {0, 100, true, 1, std::nullopt},
        {INT_MAX, 100, true, qint64(INT_MAX) + 1, 1},
        {3, INT_MAX, false, std::nullopt, qint64(INT_MAX) + 1},
    };
    for (const auto& c : cases) {
        const NextBatchEntry next = nextBatchEntry(c.batch, c.entry, c.newBatch);
        EXPECT_EQ(next.batch, c.nextBatch) << c.batch << '/' << c.entry;
        EXPECT_EQ(next.entry, c.nextEntry) << c.batch << '/' << c.entry;
    }
}
