// What someone with the folder can do to a raffle after its draw, and what shows it: the check
// from the command line (with and without the head the certificate printed) and Apurix's next
// start.
#include "ApurixFixture.h"

#include "JournalVerification.h"
#include "RaffleKey.h"
#include "ResealedJournal.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <functional>
#include <map>

using namespace zelvora;

namespace {

// Every file under a folder, by path, to put back as it was.
using Files = std::map<QString, QByteArray>;

// Reads every file, hidden ones included, through all subfolders into a map from path to contents.
Files filesUnder(const QString& folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = bytesOf(path);
    }
    return files;
}

// The whole folder is deleted first, so files a tamper step created are gone too. Then each
// directory is recreated and each file written back under the path the iterator gave.
void putBack(const QString& folder, const Files& files)
{
    QDir(folder).removeRecursively();
    for (const auto& [path, bytes] : files) {
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, bytes);
    }
}

class TamperingTest : public ApurixTest {
protected:
    // Cards validated, a system draw among all cards, its certificate shown.
    void runRaffle()
    {
        // runRaffle leaves one folder with a model, validations, a journal and a drawn card, which
        // each tampering case then starts from.
        copyFixture("Cart1000.cds");
        start();
        chooseModel("RB2005");
        click(apurixControl::validationButton);
        validate("57");
        // These snapshots are taken after card 57 but before cards 30-32, so the older-copy case
        // can put back a consistent earlier state of all three files.
        beforeTheLastEntry = bytesOf(journalFile);
        validationsBefore = bytesOf("ValRifa.cds");
        modelBefore = bytesOf("Modelo.cds");
        validate("30-32");
        click(apurixControl::leaveValidationButton);
        click(apurixControl::systemDrawChoice);
        click(apurixControl::allCardsButton);
        click(apurixControl::drawButton);
        // The fake random source is queued with 286 before the draw button is clicked, so the
        // drawn card is fixed.
        fake.random().queue({286});
        click(apurixControl::drawNumberButton);
        click(apurixControl::certificateButton);
        // The journal head at the moment the certificate is shown becomes the anchor the
        // command-line check is later given.
        certificateHead = form->tables.journal.head();
        click(apurixControl::leaveDrawButton);
        // leaveProgram writes and closes the tables before the form is destroyed, and verify()
        // checks that no expected dialog went unshown.
        form->leaveProgram();
        form.reset();
        fake.dialogs().verify();
    }

    QByteArray beforeTheLastEntry, validationsBefore, modelBefore;
    JournalHead certificateHead;
};

} // namespace

TEST_F(TamperingTest, EveryChangeAfterTheDrawShowsInTheCheckAndAtTheNextStart)
{
    runRaffle();
    const QString folder = QDir::currentPath();
    const Files raffle = filesUnder(folder), kept = filesUnder(stateFolder());
    const QByteArray journal = bytesOf(journalFile);
    // Splitting on newline leaves an empty last element after the final newline. Removing it
    // leaves one entry per journal line, the last being the system_draw event.
    QList<QByteArray> lines = journal.split('\n');
    lines.removeLast();
    ASSERT_EQ(QJsonDocument::fromJson(lines.last()).object().value("event").toString(),
              QStringLiteral("system_draw"));
    // Joins the lines and adds back the trailing newline that the split removed.
    const auto journalOf = [](const QList<QByteArray>& lines) { return lines.join('\n') + '\n'; };
    QList<QByteArray> swapped = lines;
    swapped.swapItemsAt(3, 4);

    struct Case {
        const char* what;
        std::function<void()> tamper;
        QString checkSays;   // verify without the head
        bool headStillThere; // the certificate's head is still the journal's line
        QStringList startSays;
    };
    const Case cases[] = {
        {"the last line deleted",
         [&] { writeFile(journalFile, journalOf(lines.mid(0, lines.size() - 1))); },
         QStringLiteral("linhas foram apagadas do fim"),
         false,
         {QStringLiteral("está mais curto do que o Apurix o deixou")}},
        {"the last two bytes cut",
         [&] { writeFile(journalFile, journal.left(journal.size() - 2)); },
         QStringLiteral("está incompleta"),
         false,
         {QStringLiteral("estava incompleta"), QStringLiteral("está mais curto")}},
        {"the journal deleted",
         [&] { QFile::remove(journalFile); },
         QStringLiteral("o registro foi apagado"),
         false,
         {QStringLiteral("não existe mais")}},
        {"the draw line resealed with another card",
         [&] {
             // resealed rewrites the journal, passing each line to the callback. lines.size()
             // picks the last line, the draw, whose card is changed to 5.
             writeFile(journalFile, resealed(journal, [&](int line, QJsonObject& data) {
                           if (line == lines.size()) {
                               data["card"] = 5;
                               data["numbers"] = QStringLiteral("005");
                           }
                       }));
         },
         QStringLiteral("NÃO CONFERE"),
         false,
         {QStringLiteral("não tem mais a última linha que o Apurix gravou")}},
        {"two lines swapped",
         [&] { writeFile(journalFile, journalOf(swapped)); },
         QStringLiteral("a linha 4 não confere"),
         true,
         {QStringLiteral("foi alterado: a linha 4 não confere")}},
        {"an older copy put back",
         [&] {
             writeFile(journalFile, beforeTheLastEntry);
             writeFile("ValRifa.cds", validationsBefore);
             writeFile("Modelo.cds", modelBefore);
         },
         QStringLiteral("linhas foram apagadas do fim"),
         false,
         {QStringLiteral("está mais curto do que o Apurix o deixou")}},
        {"ValRifa.cds edited",
         [&] {
             Dataset validations(QStringLiteral("ValRifa.cds"));
             ASSERT_TRUE(validations.open());
             ASSERT_TRUE(validations.deleteRecord());
             ASSERT_TRUE(validations.close());
         },
         QStringLiteral("ValRifa.cds foi alterado fora do Apurix"),
         true,
         {QStringLiteral("não confere com o registro de auditoria")}},
    };
    // The anchor is read from the certificate's head, and the untouched folder must verify as
    // Holds with it before any tampering.
    const std::optional<JournalAnchor> anchor = readJournalAnchor(certificateHead.anchor());
    ASSERT_TRUE(anchor);
    EXPECT_EQ(verifyFolder(folder, {anchor}).result, FolderVerification::Holds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts again from the raffle's files and the state folder exactly as
        // runRaffle left them.
        putBack(folder, raffle);
        putBack(stateFolder(), kept);
        // putBack deleted and recreated the current folder, so it is made current again before
        // tampering.
        ASSERT_TRUE(QDir::setCurrent(folder));
        c.tamper();

        const FolderVerification check = verifyFolder(folder);
        EXPECT_EQ(check.result, FolderVerification::Broken);
        EXPECT_TRUE(check.report.join('\n').contains(c.checkSays))
            << check.report.join('\n').toStdString();
        // On another computer only the certificate's head shows what was cut or replaced.
        const FolderVerification elsewhere = verifyFolder(folder, {anchor, false});
        EXPECT_NE(elsewhere.result, FolderVerification::Holds);
        EXPECT_EQ(elsewhere.report.join('\n').contains(QStringLiteral("tem o hash dado em --ate")),
                  c.headStillThere)
            << elsewhere.report.join('\n').toStdString();

        // Every warning listed for the case must come during start, and verify() fails if any of
        // them is missing.
        for (const QString& said : c.startSays)
            fake.dialogs().expectWarn(apurix, said);
        start();
        fake.dialogs().verify();
        form.reset();
        // What the start found is in the journal for good.
        EXPECT_EQ(verifyFolder(folder).result, FolderVerification::Broken);
    }
}

// The journal and the key are never opened through a link: nothing outside the folder is read,
// cut, appended to or made.
TEST_F(TamperingTest, LinksInThePlaceOfTheJournalOrTheKeyAreRefused)
{
    runRaffle();
    const QByteArray journal = bytesOf(journalFile);
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("elsewhere.log"));
    writeFile(target, journal);
    ASSERT_TRUE(QFile::remove(journalFile));
    // The journal is replaced by a symbolic link to a copy outside the folder. Start must refuse
    // it, leave the journal closed, and leave the target's bytes unchanged.
    ASSERT_TRUE(QFile::link(target, journalFile));
    fake.dialogs().expectWarn(apurix, QStringLiteral("atalho (link simbólico)"));
    start();
    fake.dialogs().verify();
    EXPECT_FALSE(form->tables.journal.isOpen());
    EXPECT_EQ(bytesOf(target), journal);
    // The check reports Unreadable, not Broken, because the linked journal is not opened at all.
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Unreadable);
    form.reset();

    // A dangling link where the key goes: the key is never made outside the folder.
    const QString keyTarget = outside.filePath(QStringLiteral("Chave.key"));
    // The link points at a key file that does not exist, so creating a key through it would make a
    // file outside the folder.
    ASSERT_TRUE(QFile::link(keyTarget, QStringLiteral("Chave.key")));
    const RaffleKey key = openOrCreateRaffleKey();
    EXPECT_EQ(key.state, RaffleKey::State::Unusable);
    EXPECT_TRUE(key.problem.contains(QStringLiteral("atalho"))) << key.problem.toStdString();
    EXPECT_FALSE(QFile::exists(keyTarget));
    // A link to a key others could read: its target's mode is never changed.
    writeFile(keyTarget, QByteArray(32, 'k'));
    QFile::setPermissions(keyTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_EQ(readRaffleKey().state, RaffleKey::State::Unusable);
    EXPECT_TRUE(QFile::permissions(keyTarget) & QFile::ReadOther);
}
