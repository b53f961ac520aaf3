// The draw without a window: the draw list it opens, the card each way of drawing finds, and that
// a draw the journal cannot take did not happen.
#include "AtomicFile.h"
#include "CardDraw.h"
#include "CardValidation.h"
#include "DrawList.h"
#include "FileNames.h"
#include "RaffleCore.h"
#include "Recorders.h"

using namespace zelvora;

namespace {

// Fixture that validates four cards before each test: card 57 alone under batch 3 entry 7, and the
// group 10-12 with no batch or entry.
class CardDrawTest : public RaffleCoreTest {
protected:
    void SetUp() override
    {
        RaffleCoreTest::SetUp();
        CardValidation validation(tables);
        // Both validations must stop nowhere, otherwise every test here would draw from a
        // different list than it expects; a fatal assertion in SetUp ends the test before its body
        // runs.
        ASSERT_EQ(validation.validate({{57, 57, false}, 3, 7, {}}).stop,
                  ValidationOutcome::Stop::None);
        ASSERT_EQ(validation.validate({{10, 12, true}, 0, 0, {}}).stop,
                  ValidationOutcome::Stop::None);
    }

    // onlyValidated chooses between the validated cards and every card of the model; the marks
    // come from the tables as they are at the time of the call, so each reopening sees validations
    // made or taken out since.
    CardDraw::Opening open(bool onlyValidated)
    {
        return draw.open(onlyValidated, ValidationMarks(tables.validations, cards),
                         NumberOrder::Mixed);
    }

    CardDraw draw{tables};
};

} // namespace

TEST_F(CardDrawTest, OpeningWritesTheListOfTheCardsTakingPartAfterItsJournalLine)
{
    ASSERT_EQ(open(true).problem, CardDraw::Opening::Problem::None);
    // Four validated cards (10, 11, 12 and 57), five numbers each, give 20 rows.
    EXPECT_EQ(tables.drawList.count(), 4 * 5);
    // Consecutive cards are written as a range, so 10, 11 and 12 become "10-12".
    EXPECT_EQ(tables.takingPart, QStringLiteral("10-12, 57"));
    ASSERT_TRUE(journal().scope);
    EXPECT_TRUE(journal().scope->onlyValidated);
    EXPECT_TRUE(fileExistsAnyCase(QStringLiteral("Lista.cds")));

    ASSERT_EQ(open(false).problem, CardDraw::Opening::Problem::None);
    // Reopened for all cards, the list is rebuilt with every card of the model.
    EXPECT_EQ(tables.drawList.count(), cards * 5);
    // Rows are looked up from 1, and the all-cards list starts with card 1's first number.
    const std::optional<DrawListEntry> first = tables.drawList.at(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->card, 1);
    EXPECT_EQ(first->number, numbersOf(1).front());
    EXPECT_FALSE(first->validated);

    // A draw that cannot be opened in the journal leaves no list behind to draw from.
    {
        // Within this scope writes fail at the sync step, so the journal line for the opening
        // cannot be written.
        ScopedWriteFault fault(WriteStep::Sync);
        const CardDraw::Opening refused = open(true);
        EXPECT_EQ(refused.problem, CardDraw::Opening::Problem::NotRecorded);
        EXPECT_FALSE(refused.status.message().isEmpty());
    }
    // The list file and the in-memory list from the previous opening are both gone, so a refused
    // opening cannot leave an older list to draw from.
    EXPECT_FALSE(fileExistsAnyCase(QStringLiteral("Lista.cds")));
    EXPECT_EQ(tables.drawList.count(), 0);
}

TEST_F(CardDrawTest, EachWayOfDrawingFindsTheCardHoldingTheNumberAndRecordsIt)
{
    ASSERT_EQ(open(true).problem, CardDraw::Opening::Problem::None);
    SeededRandom random;
    random.queue({7}); // the 7th number of the list: card 11's second
    const CardDraw::Drawn bySystem = draw.bySystem(random);
    ASSERT_TRUE(bySystem.shown());
    // Rows 1-5 hold card 10, rows 6-10 card 11, so the queued row 7 is card 11's second number.
    EXPECT_EQ(bySystem.result.row, 7);
    EXPECT_EQ(bySystem.result.listSize, 20);
    EXPECT_EQ(bySystem.result.card, 11);
    EXPECT_EQ(bySystem.result.number, numbersOf(11)[1]);
    EXPECT_TRUE(bySystem.result.validated);
    // Each shown draw adds one to the journal's draw count.
    EXPECT_EQ(journal().drawCount, 1);

    // A number typed for a draw is zero-padded to three digits, for example 42 becomes "042".
    const QString card57 = QString::number(numbersOf(57)[2]).rightJustified(3, u'0');
    const struct {
        QString digits;
        int card;
        int number;
    } typed[] = {
        {card57, 57, numbersOf(57)[2]},
        {QString::number(numbersOf(1).front()).rightJustified(3, u'0'), 0,
         numbersOf(1).front()}, // a card not taking part: on none
        {QStringLiteral("99999999999"), 0, -1}, // too many digits for any card
    };
    // Each typed draw is recorded as well: three here plus the one at the next lookup take the
    // count from 1 to 5.
    for (const auto& t : typed) {
        const CardDraw::Drawn drawn = draw.byDigits(t.digits);
        ASSERT_TRUE(drawn.shown()) << qPrintable(t.digits);
        EXPECT_EQ(drawn.result.card, t.card) << qPrintable(t.digits);
        EXPECT_EQ(drawn.result.number, t.number) << qPrintable(t.digits);
        EXPECT_EQ(drawn.result.digits, t.digits);
    }
    const CardDraw::Drawn found57 = draw.byDigits(card57);
    // Batch and entry are those card 57 was validated with in SetUp.
    EXPECT_EQ(found57.result.batch, 3);
    EXPECT_EQ(found57.result.entry, 7);
    EXPECT_EQ(journal().drawCount, 5);
}

TEST_F(CardDrawTest, ADrawTheJournalCannotTakeDidNotHappen)
{
    ASSERT_EQ(open(true).problem, CardDraw::Opening::Problem::None);
    // Journal bytes are kept to prove that the refused draws below add nothing to the file.
    const QByteArray journalBefore = bytesOf(journalFileName());
    SeededRandom random;
    {
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(draw.bySystem(random).shown());
        EXPECT_FALSE(draw.byDigits(QStringLiteral("123")).shown());
    }
    EXPECT_EQ(bytesOf(journalFileName()), journalBefore);
    EXPECT_EQ(journal().drawCount, 0);

    // With no card taking part there is nothing to draw.
    CardValidation(tables).takeOut(57);
    // Taking out the last validated cards leaves no card taking part.
    for (int card : {10, 11, 12})
        CardValidation(tables).takeOut(card);
    // Opening with an empty list still succeeds; only the draw reports that there is nothing to
    // draw.
    ASSERT_EQ(open(true).problem, CardDraw::Opening::Problem::None);
    EXPECT_TRUE(draw.bySystem(random).noCards);
    EXPECT_EQ(journal().drawCount, 0);
}
