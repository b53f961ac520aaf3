// Leaving Apurix when its files cannot be written: the window stays until the organiser chose
// what becomes of what is only in memory.
#include "ApurixFixture.h"

#include "JournalVerification.h"

#include "AtomicFile.h"

#include <QCheckBox>

using namespace zelvora;

namespace {

// The three answers of the leaving question; the scripted dialogs answer by one of these texts,
// and the first test expects all three offered in this order.
const QString tryAgain = QStringLiteral("Tentar de novo");
const QString copyElsewhere = QStringLiteral("Salvar uma cópia em outro lugar");
const QString leaveAnyway = QStringLiteral("Sair sem gravar");

// Every test starts with model RB2005 chosen and the validation panel open, so the cards typed
// below go to ValRifa.cds.
class LeavingTest : public ApurixTest {
protected:
    void SetUp() override
    {
        ApurixTest::SetUp();
        copyFixture("Cart1000.cds");
        start();
        chooseModel("RB2005");
        click(apurixControl::validationButton);
        // Counts the window's closed signal: 0 means the window stayed, 1 means it left.
        QObject::connect(form.get(), &ApurixWindow::closed, [this] { ++closed; });
    }
    // Cards typed while the file cannot be written: each entry says so.
    void validateUnsaved(std::initializer_list<const char*> cards, const QString& why = noRoom)
    {
        // One warning is queued for each card, because each entry whose write fails warns on its
        // own; why defaults to the no-room text.
        for (const char* card : cards) {
            fake.dialogs().expectWarn(apurix, why);
            validate(QString::fromLatin1(card));
        }
    }

    int closed = 0;
};

} // namespace

// The write fails twice with ENOSPC, for the entry and for the first close; the third rename, the
// retry chosen through tryAgain, goes through.
TEST_F(LeavingTest, TryingAgainWritesTheValidationsAndThenCloses)
{
    {
        // The entry's write of ValRifa.cds, then the first close; the journal has no rename.
        ScopedWriteFault fault(WriteStep::Rename, ENOSPC, 2);
        validateUnsaved({"5"});
        fake.dialogs().expectChoice(apurix, QStringLiteral("ValRifa.cds"), tryAgain);
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(closed, 1);
    // The last prompt is the leaving question; its path field holds the default button.
    const ScriptedDialogs::Prompt& asked = fake.dialogs().prompts().back();
    EXPECT_EQ(asked.options, (QStringList{tryAgain, copyElsewhere, leaveAnyway}));
    EXPECT_EQ(asked.path, tryAgain) << "the default button";
    EXPECT_TRUE(asked.text.contains("As validações não gravadas (1) estão só na memória."));
    // The retry wrote the one validation that was only in memory.
    ASSERT_EQ(TableRows("ValRifa.cds").rows.size(), 1u);
}

// Leaving without saving needs two answers: the choice, then a yes or no that names how many
// entries are lost.
TEST_F(LeavingTest, LeavingWithoutSavingAsksAgainNamingWhatIsLost)
{
    // Kept so the end of the test can show that ValRifa.cds never received cards 5 and 6.
    const QByteArray before = bytesOf("ValRifa.cds"); // empty, written when the panel opened
    ScopedWriteFault fault(WriteStep::Rename);
    validateUnsaved({"5", "6"});
    const QString twoLost = QStringLiteral(
        "2 validações não gravadas serão perdidas, e o registro de auditoria guardará que foram "
        "descartadas (se nem o registro puder ser gravado, o Apurix as completará a partir dele "
        "quando for aberto de novo). Sair mesmo assim?");

    // No to the second question, then the question closed: the window stays, nothing lost.
    fake.dialogs().expectChoice(apurix, noRoom, leaveAnyway);
    fake.dialogs().expectYesNo(apurix, twoLost, false);
    fake.dialogs().expectChoice(apurix, noRoom, QString());
    EXPECT_FALSE(form->close());
    EXPECT_EQ(closed, 0);
    // The second-to-last prompt is the yes or no; a No default means an accidental Enter does not
    // discard anything.
    EXPECT_FALSE(fake.dialogs().prompts()[size_t(fake.dialogs().prompts().size() - 2)].defaultYes);
    EXPECT_TRUE(form->tables.validations.isOpen());
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("2"));

    // The second round answers Yes, so the window closes and the validation table is closed with
    // it.
    fake.dialogs().expectChoice(apurix, noRoom, leaveAnyway);
    fake.dialogs().expectYesNo(apurix, twoLost, true);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form->tables.validations.isOpen());
    EXPECT_EQ(bytesOf("ValRifa.cds"), before);
    // The journal says which entries were left out, so it agrees with the file again.
    EXPECT_EQ(events().last(), QStringLiteral("validations_discarded"));
    // The discarded entries are recorded as the range 5-6.
    EXPECT_EQ(lastData().value("recorded").toString(), QStringLiteral("5-6"));
    // The folder holds because the discard event accounts for the journal's validations that are
    // missing from the file.
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();
    EXPECT_TRUE(v.report.join('\n').contains(QStringLiteral("o usuário saiu sem gravá-las")));
}

// A full disk refuses the journal too: what was left out is completed from the journal at the
// next start, as after a crash.
TEST_F(LeavingTest, EntriesLeftOutThatTheJournalCouldNotRecordAreCompletedAtTheNextStart)
{
    {
        // ValRifa.cds fails on rename, and the journal fails on sync, so the discard cannot be
        // recorded either.
        ScopedWriteFault fault(WriteStep::Rename);
        validateUnsaved({"5", "6"});
        ScopedWriteFault journalFull(WriteStep::Sync);
        fake.dialogs().expectChoice(apurix, noRoom, leaveAnyway);
        fake.dialogs().expectYesNoContaining(apurix, QStringLiteral("serão perdidas"), true);
        EXPECT_TRUE(form->close());
    }
    // The window is destroyed before start, so the next start reads the folder afresh, as a new
    // run would.
    form.reset();
    // The journal still ends with the validation, which is why the next start treats the two cards
    // as kept by a crash.
    EXPECT_EQ(events().last(), QStringLiteral("validation"));
    fake.dialogs().expectInformContaining(apurix, QStringLiteral("validadas: 5-6"));
    start();
    fake.dialogs().verify();
    // Both cards are now in the file, completed from the journal.
    EXPECT_EQ(TableRows("ValRifa.cds").rows.size(), 2u);
    EXPECT_EQ(events().last(), QStringLiteral("validations_recovered"));
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Holds);
}

// The same leaving question covers draw options that could not be written to Modelo.cds.
TEST_F(LeavingTest, DrawOptionsThatCouldNotBeStoredAreNamedWhenLeaving)
{
    click(apurixControl::leaveValidationButton);
    const QByteArray before = bytesOf("Modelo.cds");
    ScopedWriteFault fault(WriteStep::Rename); // Modelo.cds; the journal has no rename
    fake.dialogs().expectWarn(apurix, QStringLiteral("Modelo.cds"));
    click(apurixControl::systemDrawChoice);
    fake.dialogs().expectChoice(
        apurix, QStringLiteral("As opções do sorteio não gravadas estão só na memória."),
        leaveAnyway);
    fake.dialogs().expectYesNo(
        apurix,
        QStringLiteral("As opções do sorteio não gravadas serão perdidas. Sair mesmo assim?"),
        true);
    click(apurixControl::leaveProgramButton);
    EXPECT_EQ(closed, 1);
    // Leaving anyway left Modelo.cds as it was before the option was clicked.
    EXPECT_EQ(bytesOf("Modelo.cds"), before);
}

TEST_F(LeavingTest, ACopyElsewhereDoesNotReplaceAFileWithoutAsking)
{
    // Three renames fail (the entry and the two closes), so the rename of the copy, which comes
    // after them, succeeds.
    ScopedWriteFault fault(WriteStep::Rename, EROFS, 3); // the entry, two closes; not the copy
    validateUnsaved({"5"}, QStringLiteral("somente para leitura"));
    QTemporaryDir elsewhere;
    const QString copy = QDir(elsewhere.path()).filePath("copia.cds");
    // A file already at the copy's path makes saving ask before it replaces that file.
    QFile existing(copy);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("outro arquivo");
    existing.close();

    // Refusing to replace brings the leaving question back; the second round accepts and writes
    // the copy.
    fake.dialogs().expectChoice(apurix, QStringLiteral("somente para leitura"), copyElsewhere);
    fake.dialogs().expectSaveFile(copy);
    fake.dialogs().expectYesNoContaining(QStringLiteral("Salvar uma cópia de ValRifa.cds"),
                                         QStringLiteral("já existe. Deseja substituí-lo?"), false);
    fake.dialogs().expectChoice(apurix, QStringLiteral("somente para leitura"), copyElsewhere);
    fake.dialogs().expectSaveFile(copy);
    fake.dialogs().expectYesNoContaining(QStringLiteral("Salvar uma cópia de ValRifa.cds"),
                                         QStringLiteral("já existe. Deseja substituí-lo?"), true);
    fake.dialogs().expectInformContaining(
        apurix, QStringLiteral("copie-a para a pasta da rifa com o nome ValRifa.cds"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(closed, 1);
    // The copy is a readable table holding the one unsaved card, 5.
    TableRows kept(copy);
    ASSERT_TRUE(kept.opened);
    ASSERT_EQ(kept.rows.size(), 1u);
    EXPECT_EQ(kept.rows[0]["Cartela"].toInt(), 5);
}
