// The model table and the raffle's set-up without a window: the model chosen, the draw options
// and the reset, each recorded in the journal before a file changes.
#include "AtomicFile.h"
#include "CardValidation.h"
#include "Catalogue.h"
#include "FederalRule.h"
#include "FileNames.h"
#include "ModelTable.h"
#include "RaffleCore.h"
#include "RaffleSetup.h"

#include <QDir>

using namespace zelvora;

// Opens the earlier program's Modelo.cds fixture, rewrites its draw options, writes a new model
// file, and refuses a table that lacks the model's fields.
TEST_F(RaffleCoreTest, TheModelTableReadsTheEarlierProgramsFileAndWritesItsFields)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/Modelo.cds"),
                            QStringLiteral("Modelo.cds")));
    // The copy is made owner-writable because storeOptions rewrites this file below.
    QFile::setPermissions(QStringLiteral("Modelo.cds"), QFile::ReadOwner | QFile::WriteOwner);
    ModelTable earlier;
    ASSERT_TRUE(earlier.open());
    const std::optional<ModelSettings> read = earlier.settings();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->caption, QStringLiteral("250 cartelas com  4 centenas"));
    EXPECT_EQ(read->cards, 250);
    EXPECT_TRUE(read->systemDraw);
    EXPECT_FALSE(read->onlyValidated);

    // storeOptions(false, true) turns the system draw off and limits the draw to validated cards;
    // the reread caption shows the rest of the row is kept.
    ASSERT_TRUE(earlier.storeOptions(false, true));
    ModelTable stored;
    ASSERT_TRUE(stored.open());
    EXPECT_EQ(stored.settings()->caption, read->caption);
    EXPECT_FALSE(stored.settings()->systemDraw);
    EXPECT_TRUE(stored.settings()->onlyValidated);

    // A ModelTable can name a file other than the default; the settings are written as caption,
    // card count, system draw, only validated.
    ModelTable written(QStringLiteral("Novo.cds"));
    ASSERT_TRUE(written.write({QStringLiteral("200 cartelas com 5 centenas"), 200, false, true}));
    TableData rows;
    ASSERT_TRUE(readCdsFile(QStringLiteral("Novo.cds"), rows));
    QStringList names;
    for (const FieldDef& field : rows.fields())
        names << field.name;
    EXPECT_EQ(names.join(u','), QStringLiteral("Modelo,QuantModelo,Sortear,Soval"));
    ASSERT_TRUE(written.open());
    EXPECT_EQ(written.settings()->cards, 200);

    // A file without the model's fields is refused, and named.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/ValRifa.cds"),
                            QStringLiteral("Outro.cds")));
    // ValRifa.cds lacks the model's fields: open fails, the message names Modelo, and the table
    // stays closed.
    ModelTable wrong(QStringLiteral("Outro.cds"));
    const Status refused = wrong.open();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("Modelo"))) << qPrintable(refused.message());
    EXPECT_FALSE(wrong.isOpen());
}

// A failed journal sync makes recorded false and leaves Modelo.cds uncreated, which shows the
// journal line comes before the file write.
TEST_F(RaffleCoreTest, ModelAndOptionsAreRecordedBeforeTheirFileChanges)
{
    RaffleSetup setup(tables);
    const RaffleModel& model = *modelWithCards(cards, 5);
    {
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(setup.chooseModel(model).recorded);
    }
    EXPECT_FALSE(fileExistsAnyCase(QStringLiteral("Modelo.cds")));

    ASSERT_TRUE(setup.chooseModel(model).done());
    ASSERT_TRUE(journal().model);
    EXPECT_EQ(journal().model->cards, cards);
    ASSERT_TRUE(tables.model.open());
    EXPECT_EQ(tables.model.settings()->caption, model.caption.toString());

    // A draw option that cannot be recorded must leave Modelo.cds byte for byte as it was.
    const QByteArray before = bytesOf(QStringLiteral("Modelo.cds"));
    {
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(setup.chooseDrawOptions(true, false).recorded);
    }
    EXPECT_EQ(bytesOf(QStringLiteral("Modelo.cds")), before);
    ASSERT_TRUE(setup.chooseDrawOptions(true, false).done());
    ModelTable onDisk;
    ASSERT_TRUE(onDisk.open());
    EXPECT_TRUE(onDisk.settings()->systemDraw);
    EXPECT_FALSE(onDisk.settings()->onlyValidated);
}

TEST_F(RaffleCoreTest, AResetKeepsEveryFileUnderANewNameAfterItsJournalLine)
{
    RaffleSetup setup(tables);
    ASSERT_TRUE(setup.chooseModel(*modelWithCards(cards, 5)).done());
    ASSERT_TRUE(tables.model.open());
    // The print order is recorded before validating, and the group 1-3 is validated so ValRifa.cds
    // has rows for the reset to keep.
    recordPrintOrder();
    ASSERT_EQ(CardValidation(tables).validate({{1, 3, true}, 0, 0, {}}).stop,
              ValidationOutcome::Stop::None);
    // A fixed moment is passed to both calls to startOver.
    const QDateTime when(QDate(2026, 12, 14), QTime(10, 30));
    {
        // With the journal refused, startOver moves nothing: both files stay under their own
        // names.
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(setup.startOver(when).recorded);
    }
    EXPECT_TRUE(fileExistsAnyCase(QStringLiteral("ValRifa.cds")));
    EXPECT_TRUE(fileExistsAnyCase(QStringLiteral("Modelo.cds")));

    const QByteArray validations = bytesOf(QStringLiteral("ValRifa.cds"));
    // The reset sets both files aside; kept lists their new paths, validations first, and those
    // may use native separators, hence fromNativeSeparators.
    const RaffleSetup::Reset reset = setup.startOver(when);
    ASSERT_TRUE(reset.done());
    EXPECT_TRUE(reset.setAside);
    EXPECT_FALSE(fileExistsAnyCase(QStringLiteral("ValRifa.cds")));
    EXPECT_FALSE(fileExistsAnyCase(QStringLiteral("Modelo.cds")));
    ASSERT_EQ(reset.kept.size(), 2);
    EXPECT_EQ(bytesOf(QDir::fromNativeSeparators(reset.kept.front())), validations)
        << "the validations first, kept whole";
    // After the reset, the journal holds no model, so the next model chosen begins a new raffle.
    EXPECT_FALSE(journal().model) << "the journal starts the raffle over";
}

// For each card count, openChosenModel sets cardCount and digits and reads the mixing rows, or
// names the problem.
TEST_F(RaffleCoreTest, TheChosenModelOpensItsMixingTableOrSaysWhyNot)
{
    using Problem = RaffleTables::ModelOpening::Problem;
    // 50 cards takes its 2-digit table from inside the program; 123 is not a known count; 2000
    // gets 4 digits but finds no mixing table file.
    const struct {
        int cards;
        Problem problem;
        int digits;
    } cases[] = {
        {200, Problem::None, 3},
        {50, Problem::None, 2}, // the 100-number table is built in, as Emissar builds it
        {123, Problem::UnknownCardCount, 0},
        {2000, Problem::MixingTableMissing, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cards);
        // Each case writes a model, opens it, and closes it at the end, so the next case starts
        // from a closed table as the first one did.
        ASSERT_TRUE(tables.model.write({QStringLiteral("modelo"), c.cards, false, true}));
        ASSERT_TRUE(tables.model.open());
        const RaffleTables::ModelOpening opening = tables.openChosenModel();
        EXPECT_EQ(opening.problem, c.problem);
        EXPECT_EQ(tables.cardCount, c.cards);
        if (c.problem == Problem::UnknownCardCount) {
            // An unknown count is named in the message, here 123.
            EXPECT_TRUE(opening.status.message().contains(QStringLiteral("123")));
        } else {
            EXPECT_EQ(tables.digits, c.digits);
        }
        if (c.problem == Problem::None) {
            // Card 1's first number is nonzero only if the mixing table was actually read.
            EXPECT_GT(tables.mixingRows.value(1, 0), 0) << "the mixing table's numbers are read";
        }
        ASSERT_TRUE(tables.model.close());
    }

    // A mixing table without the model's fields is refused, and stays as it is.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Cart1000.cds")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVORA_TEST_DATA "/ValRifa.cds"),
                            QStringLiteral("Cart1000.cds")));
    QFile::setPermissions(QStringLiteral("Cart1000.cds"), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = bytesOf(QStringLiteral("Cart1000.cds"));
    ASSERT_TRUE(tables.model.write({QStringLiteral("modelo"), 200, false, true}));
    ASSERT_TRUE(tables.model.open());
    EXPECT_EQ(tables.openChosenModel().problem, Problem::MixingTableUnreadable);
    EXPECT_EQ(bytesOf(QStringLiteral("Cart1000.cds")), before);
}

// Declaring and withdrawing a federal rule both record in the journal first; a refused journal
// leaves the file and the journal state as they were.
TEST_F(RaffleCoreTest, AFederalRuleIsRecordedBeforeItsFileIsWrittenOrSetAside)
{
    RaffleSetup setup(tables);
    FederalRule rule;
    rule.cards = cards;
    rule.digits = 3;
    rule.kind = FederalRuleKind::Traditional;
    rule.extraction = QDate(2026, 12, 16);
    rule.emitted = 92000;
    const QString caption = QStringLiteral("200 cartelas com 5 centenas");
    const QString file = federalRuleFileName();
    {
        // The declaration cannot be recorded, so no rule file is written and the journal holds no
        // rule.
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(setup.declareFederalRule(rule, caption, {}).recorded);
    }
    EXPECT_FALSE(fileExistsAnyCase(file));
    EXPECT_FALSE(journal().federal);

    ASSERT_TRUE(setup.declareFederalRule(rule, caption, {}).done());
    ASSERT_TRUE(journal().federal);
    EXPECT_EQ(journal().federal->rule, rule);
    std::optional<FederalRule> onDisk;
    ASSERT_TRUE(readFederalRuleFile(file, onDisk));
    // The rule read back from the file equals the one declared.
    EXPECT_EQ(onDisk, rule) << "what Emissar prints on the cards";

    // A withdrawal that cannot be recorded keeps both the file's bytes and the journal's rule.
    const QByteArray declared = bytesOf(file);
    {
        ScopedWriteFault fault(WriteStep::Sync);
        EXPECT_FALSE(setup.withdrawFederalRule(caption, QDateTime::currentDateTime()).recorded);
    }
    EXPECT_EQ(bytesOf(file), declared);
    EXPECT_TRUE(journal().federal);

    ASSERT_TRUE(setup.withdrawFederalRule(caption, QDateTime::currentDateTime()).done());
    EXPECT_FALSE(journal().federal);
    EXPECT_FALSE(fileExistsAnyCase(file)) << "set aside, so that Emissar no longer prints it";
    // With no rule left, a withdrawal reports done without adding a journal line.
    const QByteArray journalBefore = bytesOf(journalFileName());
    EXPECT_TRUE(setup.withdrawFederalRule(caption, QDateTime::currentDateTime()).done());
    EXPECT_EQ(bytesOf(journalFileName()), journalBefore) << "no rule: nothing to withdraw";
}
