// A whole raffle through the core alone, as an organiser runs it: the model, a thousand
// validation entries of every kind with a reset among them, draws of all three kinds; and the
// command-line check accepts the folder it leaves.
#include "CardDraw.h"
#include "CardValidation.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "CheckCode.h"
#include "DrawList.h"
#include "FederalOdds.h"
#include "JournalVerification.h"
#include "MixingTable.h"
#include "RaffleKey.h"
#include "RaffleSetup.h"
#include "RaffleTables.h"
#include "Recorders.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>

using namespace zelvora;
using Stop = ValidationOutcome::Stop;

namespace {

// The model "2.000 cartelas com 5 milhares", its cards printed in ascending order.
class WholeRaffleTest : public TempFolder {
protected:
    // The model has 2000 cards with five numbers each; model(), the print order and the validation
    // marks all use this count.
    static constexpr int cards = 2000;

    void SetUp() override
    {
        TempFolder::SetUp();
        // QFile::copy keeps the source's permissions, so the copy is then made writable for its
        // owner.
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/Cart10000.cds"),
                                QStringLiteral("Cart10000.cds")));
        QFile::setPermissions(QStringLiteral("Cart10000.cds"), QFile::ReadOwner | QFile::WriteOwner);
        // The key is raffleKeyBytes long and is kept in m_key, which codeOf uses to build the
        // check codes the validation accepts.
        QByteArray key;
        for (int i = 0; i < raffleKeyBytes; ++i)
            key.append(char(0x41 + i));
        writeFile(raffleKeyFileName(), key);
        QFile::setPermissions(raffleKeyFileName(), QFile::ReadOwner | QFile::WriteOwner);
        m_key = key;
        // The journal opens with a Started event whose validated digest is that of an empty list,
        // which matches the empty validation table that startRaffle creates.
        ASSERT_TRUE(tables.journal.open().status);
        ASSERT_TRUE(tables.journal.append(
            JournalEvent::Started, journalData::started(validatedListDigest({}), std::nullopt)));
    }

    // The model chosen, its print order taken, the validation table ready: as Apurix starts a
    // raffle.
    void startRaffle()
    {
        ASSERT_TRUE(setup.chooseModel(model()).done());
        ASSERT_TRUE(tables.model.open());
        ASSERT_EQ(tables.openChosenModel().problem, RaffleTables::ModelOpening::Problem::None);
        ASSERT_TRUE(tables.journal.append(
            JournalEvent::PrintOrder,
            journalData::printOrder({cards, {{1, cards, NumberOrder::Ascending}}, false},
                                    QStringLiteral("OrdemCartelas.cds"))));
        if (!tables.validations.isOpen()) {
            if (!QFile::exists(tables.validations.fileName())) {
                ASSERT_TRUE(tables.validations.createFile());
            }
            ASSERT_TRUE(tables.validations.open());
        }
    }

    static const RaffleModel& model() { return *modelWithCards(cards, 5); }

    QString codeOf(int card) const
    {
        return checkCode(m_key, model(), card,
                         numbersLine(ascendingNumbers(card, cards, 5), tables.digits));
    }

    // `entries` entries from card `first` on: single cards in batches of 100, groups, codes,
    // cards typed twice and taken out.
    void validateEntries(int first, int entries)
    {
        CardValidation validation(tables);
        ASSERT_TRUE(validation.open().ready());
        int card = first, batch = 1, entry = 1;
        for (int n = 0; n < entries; ++n) {
            ValidationOutcome outcome;
            if (n % 50 == 49) {
                outcome = validation.validate({{card, card + 3, true}, 0, 0, {}});
                card += 4;
            } else if (n % 25 == 7) {
                // n - 1 is never a group entry here (6, 31, 56, 81 and so on), so card - 1 is
                // always a single card recorded one step earlier.
                outcome = validation.validate({{card - 1, card - 1, false}, batch, entry, {}});
                ASSERT_EQ(outcome.stop, Stop::AlreadyValidated) << n;
                ASSERT_TRUE(validation.takeOut(card - 1).done) << n;
                continue;
            } else {
                const QString code = n % 10 == 3 ? codeOf(card) : QString();
                outcome = validation.validate({{card, card, false}, batch, entry, code});
                const NextBatchEntry next = nextBatchEntry(batch, entry, true);
                batch = int(next.batch.value_or(batch));
                entry = int(next.entry.value_or(entry));
                ++card;
            }
            ASSERT_EQ(outcome.stop, Stop::None) << n;
        }
        validation.close();
    }

    std::vector<int> validatedCards() const
    {
        std::vector<int> list;
        tables.validations.forEachCard([&](int card, int, int) { list.push_back(card); });
        return list;
    }

    RaffleTables tables;
    RaffleSetup setup{tables};
    CardDraw draw{tables};
    QByteArray m_key;
};

} // namespace

TEST_F(WholeRaffleTest, ThroughTheCoreAloneLeavesAFolderTheCheckAccepts)
{
    startRaffle();
    // In 500 entries, 20 take-outs, 10 groups and 470 single cards give 470 + 40 - 20 = 490
    // validated cards; the journal's digest must match the table.
    validateEntries(1, 500);
    ASSERT_EQ(tables.journal.state().validated, validatedListDigest(tables.validations.data()));

    // Started over in the middle: the validations kept aside, the raffle new.
    const RaffleSetup::Reset reset = setup.startOver(QDateTime::currentDateTime());
    ASSERT_TRUE(reset.done());
    ASSERT_TRUE(reset.setAside);
    startRaffle();
    EXPECT_TRUE(validatedCards().empty());
    // The second run starts at card 500 and ends at 1009, well within 2000; it again leaves 490
    // cards, which passes the check of more than 450.
    validateEntries(500, 500);
    const size_t validated = validatedCards().size();
    EXPECT_GT(validated, 450u);

    // Draws of all three kinds among the validated cards.
    ASSERT_TRUE(setup.chooseDrawOptions(true, true).done());
    ASSERT_EQ(draw.open(true, ValidationMarks(tables.validations, cards), NumberOrder::Ascending)
                  .problem,
              CardDraw::Opening::Problem::None);
    // The draw list holds five numbers for each validated card.
    EXPECT_EQ(size_t(tables.drawList.count()), validated * 5);
    // A fixed seed makes the system draw the same on every run.
    SeededRandom random(20261214);
    const CardDraw::Drawn bySystem = draw.bySystem(random);
    ASSERT_TRUE(bySystem.shown());
    EXPECT_TRUE(bySystem.result.validated);
    const CardDraw::Drawn byDigits = draw.byDigits(QStringLiteral("2502"));
    ASSERT_TRUE(byDigits.shown());

    FederalRule rule;
    rule.cards = cards;
    rule.digits = tables.digits;
    rule.kind = FederalRuleKind::Traditional;
    rule.fallback = FederalFallback::NextNumber;
    rule.extraction = QDate::currentDate().addDays(7);
    rule.emitted = 92000;
    const QStringList chances = participantsFairness(
        rule, holdersOfCards(tables.mixingRows, cards, 5, tables.spaceSize, {},
                             NumberOrder::Ascending));
    ASSERT_TRUE(setup.declareFederalRule(rule, model().caption.toString(), chances).done());
    ASSERT_EQ(draw.open(true, ValidationMarks(tables.validations, cards), NumberOrder::Ascending)
                  .problem,
              CardDraw::Opening::Problem::None);
    draw.prepareFederal(rule);
    const CardDraw::Drawn byFederal = draw.byFederal({12502, 40001, 7, 91999, 33333});
    ASSERT_TRUE(byFederal.shown());
    EXPECT_GT(byFederal.result.card, 0) << "the next number a card taking part holds";
    EXPECT_TRUE(byFederal.result.federal.has_value());
    // The system, digits and federal draws make three draws in the journal.
    EXPECT_EQ(tables.journal.state().drawCount, 3);
    tables.keepJournalHead();

    // The whole folder is checked as the command-line check would check it; on failure its report
    // is printed.
    const FolderVerification checked = verifyFolder(QDir::currentPath());
    EXPECT_EQ(checked.result, FolderVerification::Holds) << qPrintable(checked.report.join(u'\n'));
}
