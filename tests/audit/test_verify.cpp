// The check of a folder from the command line: every draw redone from its line, the journal's
// head, what was changed (also by someone who recomputes the hashes), and folders with nothing
// to check.
#include "CheckCode.h"
#include "JournalVerification.h"
#include "KeptJournal.h"
#include "RaffleFolder.h"
#include "RaffleKey.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace zelvora;

namespace {

// Fixture that builds a raffle folder in the current directory and keeps the typed draw and the
// journal hash right after it, so each test can compare the verifier's report with them.
class VerifyTest : public TempFolder {
protected:
    // Three cards validated, then a number typed in by hand: card 9's first number.
    void writeFolder()
    {
        folder = std::make_unique<RaffleFolder>();
        folder->validate({5, 9, 12}, 1, 12);
        draw = folder->manualDraw(9);
        // Read straight after the typed draw, this is the hash of that draw's line, which the
        // report and the program's output must quote.
        drawHash = folder->journal.lastHash();
    }
    // ASSERT_TRUE inside a void helper ends only this helper, not the test, so a file that cannot
    // be opened is left as it was and the test goes on.
    static void overwrite(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Joining with newlines lets a single contains() match a phrase on any report line, and the
    // same text serves as the failure message.
    static QString reportOf(const FolderVerification& v) { return v.report.join('\n'); }

    std::unique_ptr<RaffleFolder> folder;
    DrawResult draw;
    QByteArray drawHash;
};

TEST_F(VerifyTest, AFolderThatHoldsHasEveryDrawRedoneAndEndsWithItsHead)
{
    writeFolder();
    const DrawResult system = folder->systemDraw(7); // card 9's 2nd number in the list of 5, 9, 12
    EXPECT_EQ(system.card, 9);
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    const QString report = reportOf(v);
    EXPECT_EQ(v.result, FolderVerification::Holds) << report.toStdString();
    // Four lines from writeFolder plus two added by the system draw give the six lines counted
    // here.
    EXPECT_TRUE(report.contains(QStringLiteral("6 linhas, encadeamento íntegro")));
    EXPECT_TRUE(report.contains(QStringLiteral("algarismos digitados %1").arg(draw.digits)));
    // One draw is redone against 200 cards and the other against the 3 validated ones, so the
    // report must name both counts.
    EXPECT_TRUE(report.contains(QStringLiteral("refeito com as 200 cartelas participantes")));
    EXPECT_TRUE(report.contains(QStringLiteral("refeito com as 3 cartelas participantes")));
    EXPECT_TRUE(report.contains(QString::fromLatin1(drawHash)));
    // The head names the last line, and is what --ate takes.
    const JournalHead head = folder->journal.head();
    EXPECT_TRUE(report.contains(QStringLiteral("Cabeça do registro: linha 6, de %1, hash %2.")
                                    .arg(head.time, QString::fromLatin1(head.hash))));
    // The line before the closing verdict ends with the --ate argument, in the N:HASH form that
    // readJournalAnchor parses.
    EXPECT_TRUE(
        v.report.at(v.report.size() - 2).endsWith(QStringLiteral("--ate ") + head.anchor()));
    EXPECT_EQ(v.report.last(), QStringLiteral("Tudo confere."));
}

// Someone who rewrites a line and recomputes every hash keeps the chain whole: the draw,
// redone from its line, and the files, compared with the journal, still show it.
TEST_F(VerifyTest, ALineResealedWithAnotherCardOrDrawIsFound)
{
    writeFolder();
    (void)folder->systemDraw(2);
    const QByteArray journal = bytesOf("Auditoria.log");
    const int manual = 4, system = 6;
    struct Case {
        const char* what;
        // The edit receives the line number and that line's data, and resealed() writes the change
        // back with every hash recomputed.
        std::function<void(int, QJsonObject&)> edit;
        const char* named;
    };
    // Card 32's real numbers make the edited line consistent in itself, so only redoing the draw
    // can show that card 32 does not hold the drawn number.
    const QString card32 = folder->numbersText(32);
    const Case cases[] = {
        {"the typed draw's card, with that card's numbers",
         [&](int line, QJsonObject& data) {
             if (line == manual) {
                 data["card"] = 32;
                 data["numbers"] = card32;
             }
         },
         "a cartela 32 não tem o número sorteado"},
        {"the typed draw's card alone",
         [&](int line, QJsonObject& data) {
             // Only the card changes, so the line still carries card 9's numbers, and the report
             // says card 5 has them.
             if (line == manual)
                 data["card"] = 5;
         },
         "a cartela 5 tem os números"},
        {"the digits typed",
         [&](int line, QJsonObject& data) {
             if (line == manual)
                 data["digits"] = QStringLiteral("999");
         },
         "não dão o número"},
        {"the system draw's row",
         [&](int line, QJsonObject& data) {
             if (line == system)
                 data["row"] = 12;
         },
         "a linha 12 da lista refeita"},
        {"the cards that took part",
         [&](int line, QJsonObject& data) {
             // The narrowed list of taking-part cards no longer matches the drawn card, and the
             // report must say so.
             if (line == system)
                 data["taking_part"] = QStringLiteral("9, 12");
         },
         "não estava entre as cartelas participantes"},
        {"a draw claimed made among cards printed in both orders",
         [&](int line, QJsonObject& data) {
             if (line == 2)
                 data["order"] = QStringLiteral("1-100 crescente; 101-200 misturada");
         },
         "impressas nas duas ordens"},
    };
    // Every case writes over the journal captured before the loop, so the edits never add up from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        overwrite("Auditoria.log", resealed(journal, c.edit));
        const FolderVerification v = verifyFolder(QStringLiteral("."));
        EXPECT_EQ(v.result, FolderVerification::Broken);
        EXPECT_TRUE(reportOf(v).contains(QString::fromUtf8(c.named))) << reportOf(v).toStdString();
        EXPECT_EQ(v.report.last(), QStringLiteral("A verificação falhou."));
    }
}

TEST_F(VerifyTest, WhatWasChangedIsNamed)
{
    writeFolder();
    const QByteArray journal = bytesOf("Auditoria.log");
    const QList<QByteArray> lines = journal.split('\n');
    const QByteArray validations = bytesOf("ValRifa.cds");
    // A copy of the validated table with one cell changed to 13. It still has three cards, which
    // is the count the second case looks for.
    TableData other = folder->validations;
    other.setInt(0, 2, 13);
    struct Case {
        const char* what;
        std::function<void()> change;
        QString named;
    };
    // The first two cases make the same change and check two different phrases of the one report.
    const Case cases[] = {
        {"ValRifa.cds edited", [&] { overwrite("ValRifa.cds", writeCds(other)); },
         QStringLiteral("ValRifa.cds foi alterado fora do Apurix")},
        {"ValRifa.cds with another card", [&] { overwrite("ValRifa.cds", writeCds(other)); },
         QStringLiteral("o arquivo tem 3 cartelas")},
        // The list before the last entry: the program stopped between the journal and the file.
        {"ValRifa.cds removed", [&] { QFile::remove("ValRifa.cds"); },
         QStringLiteral("ValRifa.cds não tem a entrada da linha 3 do registro")},
        {"Modelo.cds with the other draw options",
         [&] {
             // Writing a model with other draw options over Modelo.cds must disagree with the
             // model the journal recorded.
             RaffleFolder::writeModel(
                 {QStringLiteral("200 cartelas com 5 centenas"), 200, 5, true, false});
         },
         QStringLiteral("Modelo.cds não confere com o registro")},
        {"Modelo.cds removed", [&] { QFile::remove("Modelo.cds"); },
         QStringLiteral("o arquivo tem nenhum modelo")},
        {"a rule the journal never declared",
         [&] {
             // A federal rule file that the journal never declared counts as a change, even though
             // nothing else was touched.
             FederalRule rule{200,
                              3,
                              FederalRuleKind::Traditional,
                              FederalFallback::NextPrize,
                              QDate(2026, 12, 19),
                              96000};
             ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(federalRuleTable(rule))));
         },
         QStringLiteral("RegraFederal.cds não confere com o registro")},
        {"a byte of the journal",
         [&] {
             QByteArray oneByte = journal;
             oneByte[lines[0].size() + 1 + 40] ^= 0x02;
             overwrite("Auditoria.log", oneByte);
         },
         QStringLiteral("a linha 2 não confere")},
        {"a line dropped",
         [&] { overwrite("Auditoria.log", lines[0] + '\n' + lines[2] + '\n' + lines[3] + '\n'); },
         QStringLiteral("a linha 2 não confere")},
        {"the last line cut",
         [&] { overwrite("Auditoria.log", journal.left(journal.size() - 30)); },
         QStringLiteral("a linha 4 está incompleta")},
    };
    // Each case changes a different file, so every file is put back after the check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const FolderVerification v = verifyFolder(QStringLiteral("."));
        EXPECT_EQ(v.result, FolderVerification::Broken);
        EXPECT_TRUE(reportOf(v).contains(c.named)) << reportOf(v).toStdString();
        EXPECT_EQ(v.report.last(), QStringLiteral("A verificação falhou."));
        overwrite("Auditoria.log", journal);
        overwrite("ValRifa.cds", validations);
        // Rewriting the model and removing the rule file restores the state that writeFolder left.
        RaffleFolder::writeModel(folder->model);
        QFile::remove(federalRuleFileName());
    }
    // Both hashes are given, so anyone can see which file holds what.
    overwrite("ValRifa.cds", writeCds(other));
    // With the edited table in place, the first report line must give both the file's hash and the
    // hash the journal expects.
    const QString first = verifyFolder(QStringLiteral(".")).report.first();
    EXPECT_TRUE(first.contains(QString::fromLatin1(validatedListDigest(other).hash)));
    EXPECT_TRUE(first.contains(QString::fromLatin1(validatedListDigest(folder->validations).hash)));
}

// The head printed on a certificate (N:HASH) must still be in the journal: lines cut off its
// end, or a journal made anew, break no chain but fail here.
TEST_F(VerifyTest, TheHeadGivenOnTheCertificateMustStillBeInTheJournal)
{
    writeFolder();
    const JournalHead head = folder->journal.head();
    (void)folder->systemDraw(1);
    const QByteArray journal = bytesOf("Auditoria.log");
    EXPECT_EQ(verifyFolder(".", {readJournalAnchor(head.anchor())}).result,
              FolderVerification::Holds);

    const QList<QByteArray> lines = journal.split('\n');
    struct Case {
        const char* what;
        QByteArray journal;
        const char* named;
    };
    const Case cases[] = {
        {"lines cut off the end", lines.mid(0, 3).join('\n') + '\n', "antes da linha 4"},
        {"the head line resealed",
         resealed(journal,
                  [](int line, QJsonObject& data) {
                      if (line == 4)
                          data["digits"] = data["digits"].toString() + QStringLiteral(" ");
                  }),
         "A linha 4 do registro não é a dada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        overwrite("Auditoria.log", c.journal);
        const FolderVerification v = verifyFolder(".", {readJournalAnchor(head.anchor())});
        EXPECT_EQ(v.result, FolderVerification::Broken);
        EXPECT_TRUE(reportOf(v).contains(QString::fromUtf8(c.named))) << reportOf(v).toStdString();
    }
    for (const char* bad : {"4", "4:abc",
                            "x:"
                            "0000000000000000000000000000000000000000000000000000000000000000",
                            "0:"
                            "0000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_FALSE(readJournalAnchor(QString::fromLatin1(bad))) << bad;
    // Upper-case hex reads back to the same hash, so the case of the digits does not matter.
    EXPECT_EQ(readJournalAnchor(head.anchor().toUpper())->hash, head.hash);
}

// What Apurix kept of the journal on this computer: a journal cut short, replaced or deleted
// fails the check too.
TEST_F(VerifyTest, WhatApurixKeptOfTheJournalOnThisComputerMustStillBeThere)
{
    writeFolder();
    const QByteArray journal = bytesOf("Auditoria.log");
    // Keeps the journal's checkpoint for this folder's id; later checks compare against it.
    ASSERT_TRUE(keepJournal(raffleFolderId("."), folder->journal.checkpoint()));
    const FolderVerification holds = verifyFolder(".");
    EXPECT_EQ(holds.result, FolderVerification::Holds) << reportOf(holds).toStdString();
    EXPECT_TRUE(reportOf(holds).contains(QStringLiteral("Contém a última linha que o Apurix")));

    const QList<QByteArray> lines = journal.split('\n');
    // Cutting the journal back to three lines drops the kept last line, and the report must say
    // lines were erased from the end.
    overwrite("Auditoria.log", lines.mid(0, 3).join('\n') + '\n');
    FolderVerification v = verifyFolder(".");
    EXPECT_EQ(v.result, FolderVerification::Broken);
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("linhas foram apagadas do fim")));

    // With the journal gone but the checkpoint still kept, the report says the journal was
    // deleted, not only that it is missing.
    QFile::remove("Auditoria.log");
    v = verifyFolder(".");
    EXPECT_EQ(v.result, FolderVerification::Broken);
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("o registro foi apagado")));

    // Another computer, or the check asked not to look: nothing kept to compare with.
    overwrite("Auditoria.log", lines.mid(0, 3).join('\n') + '\n');
    // The first member gives no anchor; the second asks the check not to look at what was kept.
    EXPECT_EQ(verifyFolder(".", {std::nullopt, false}).result, FolderVerification::Holds);
}

// A check code claimed checked is proved by the HMAC the line keeps, with the folder's key.
TEST_F(VerifyTest, ACodeClaimedCheckedIsConfirmedWithTheKey)
{
    const RaffleKey key = openOrCreateRaffleKey();
    ASSERT_TRUE(key.ready());
    folder = std::make_unique<RaffleFolder>();
    const RaffleModel& model = *modelWithCards(200, 5);
    // The code comes from the key, the model, card 9 and its numbers line, and only its MAC is
    // passed on.
    const QString code =
        checkCode(key.bytes, model, 9, numbersLine(folder->numbersOf(9), RaffleFolder::d));
    folder->validate({9}, 1, 1, checkCodeMac(key.bytes, code));
    DrawResult draw = folder->manualDraw(9); // recorded without the claim
    draw.codeChecked = true;
    draw.codeMac = checkCodeMac(key.bytes, code);
    ASSERT_TRUE(folder->journal.append(JournalEvent::ManualDraw, journalData::draw(draw)));
    const FolderVerification v = verifyFolder(".");
    EXPECT_EQ(v.result, FolderVerification::Holds) << reportOf(v).toStdString();
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("confirmado com a chave da rifa")));
    // The journal keeps only the MAC, never the code itself.
    EXPECT_FALSE(bytesOf("Auditoria.log").contains(code.toLatin1()));

    const QByteArray forged = resealed(bytesOf("Auditoria.log"), [&](int line, QJsonObject& data) {
        if (line == 5)
            data["code_mac"] =
                QString::fromLatin1(checkCodeMac(key.bytes, QStringLiteral("K7QM-2XAP")));
    });
    overwrite("Auditoria.log", forged);
    const FolderVerification broken = verifyFolder(".");
    EXPECT_EQ(broken.result, FolderVerification::Broken);
    EXPECT_TRUE(reportOf(broken).contains(QStringLiteral("não é o código da cartela 9")));
}

// Lines written before draws kept their cards: the card and its numbers are still checked.
TEST_F(VerifyTest, ADrawLineFromBeforeTheCardsWereKeptIsCheckedAsFarAsItCanBe)
{
    writeFolder();
    (void)folder->systemDraw(1);
    // Removing taking_part from the system-draw line imitates an older line. It still holds, with
    // a narrower check that the report names.
    overwrite("Auditoria.log", resealed(bytesOf("Auditoria.log"), [](int line, QJsonObject& data) {
                  if (line == 6)
                      data.remove("taking_part");
              }));
    const FolderVerification v = verifyFolder(".");
    EXPECT_EQ(v.result, FolderVerification::Holds) << reportOf(v).toStdString();
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("conferidos só a cartela e seus números")));
}

TEST_F(VerifyTest, NothingToCheckOrUnreadable)
{
    EXPECT_EQ(verifyFolder(QStringLiteral("no-such-folder")).result,
              FolderVerification::Unreadable);
    // A folder with no journal is Unreadable, not Broken.
    const FolderVerification none = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(none.result, FolderVerification::Unreadable);
    EXPECT_TRUE(none.report.join(' ').contains(QStringLiteral("Não há registro de auditoria")));
    // An empty journal file is treated like a missing one.
    overwrite("Auditoria.log", {});
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Unreadable);
    writeFolder();
    const QByteArray validations = bytesOf("ValRifa.cds");
    // A table that cannot be parsed makes the folder Unreadable and names the file, unlike a table
    // that parses but disagrees, which is Broken.
    overwrite("ValRifa.cds", "not a table file");
    const FolderVerification damaged = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(damaged.result, FolderVerification::Unreadable);
    EXPECT_TRUE(damaged.report.join(' ').contains(QStringLiteral("ValRifa.cds")));
    overwrite("ValRifa.cds", validations);
    // Without the mixing table the draw cannot be redone: said, never taken as holding.
    ASSERT_TRUE(QFile::rename("Cart1000.cds", "Cart1000.bak"));
    const FolderVerification noTable = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(noTable.result, FolderVerification::Unreadable);
    EXPECT_TRUE(reportOf(noTable).contains(QStringLiteral("Cart1000.cds não está na pasta")));
    EXPECT_EQ(noTable.report.last(), QStringLiteral("A verificação falhou."));
}

// The journal is never read through a link, nor from a device or a pipe, whatever the size.
TEST_F(VerifyTest, AJournalThatIsNoRegularFileIsRefusedAtOnce)
{
    writeFolder();
    ASSERT_TRUE(QFile::rename("Auditoria.log", "outside.log"));
    // The journal becomes a link to a regular file holding the real contents, so only the link
    // itself is refused.
    ASSERT_TRUE(QFile::link("outside.log", "Auditoria.log"));
    FolderVerification v = verifyFolder(".");
    EXPECT_EQ(v.result, FolderVerification::Unreadable);
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("atalho"))) << reportOf(v).toStdString();
    ASSERT_TRUE(QFile::remove("Auditoria.log"));
    // A pipe with no writer: the check must refuse it before reading.
    ASSERT_EQ(::mkfifo("Auditoria.log", 0600), 0);
    v = verifyFolder("."); // a pipe with no writer would hang a plain read
    EXPECT_EQ(v.result, FolderVerification::Unreadable);
    EXPECT_TRUE(reportOf(v).contains(QStringLiteral("não é um arquivo comum")));
}

TEST_F(VerifyTest, TheProgramAnswersWithItsExitCode)
{
    // Runs the built verifier, merges stdout and stderr into out, and returns the exit code.
    // Waiting is capped at 60 seconds.
    const auto run = [](const QStringList& args, QString* out = nullptr) {
        QProcess verify;
        verify.start(QStringLiteral(VERIFY_PROGRAM), args);
        EXPECT_TRUE(verify.waitForFinished(60000));
        if (out)
            *out =
                QString::fromUtf8(verify.readAllStandardOutput() + verify.readAllStandardError());
        return verify.exitCode();
    };
    const QString here = QDir::currentPath();
    QString out;
    // The exit codes seen below are 0 when everything matches, 1 when something was changed, and 2
    // when there is nothing to check, a file is damaged, or the arguments are wrong.
    EXPECT_EQ(run({here}, &out), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Não há registro de auditoria"))) << out.toStdString();
    writeFolder();
    const QString anchor = folder->journal.head().anchor();
    EXPECT_EQ(run({here, QStringLiteral("--ate"), anchor}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromLatin1(drawHash)));
    EXPECT_TRUE(out.contains(QStringLiteral("Cabeça do registro")));
    // The real hash with a wrong line number exits 1, and options may come before the folder.
    EXPECT_EQ(
        run({QStringLiteral("--ate"), QStringLiteral("5:") + anchor.section(':', 1), here}, &out),
        1);
    EXPECT_EQ(run({here, QStringLiteral("--ate"), QStringLiteral("quatro")}, &out), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("--ate espera")));
    overwrite("ValRifa.cds", "x");
    EXPECT_EQ(run({here}), 2);
    TableData other = folder->validations;
    // Removing a row still parses, so this is a change (1), not damage (2).
    other.removeRow(0);
    overwrite("ValRifa.cds", writeCds(other));
    EXPECT_EQ(run({here}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("ValRifa.cds foi alterado fora do Apurix")));
    EXPECT_EQ(run({QStringLiteral("--ajuda")}), 2);
}

TEST_F(VerifyTest, WithoutAFolderTheProgramChecksTheOrganisersRifaFolder)
{
    writeFolder();
    // A home whose rifa is this folder; the program started elsewhere, in a folder with nothing.
    QTemporaryDir home, elsewhere;
    // With HOME pointing at a temporary home whose rifa entry links to this folder, running the
    // program with no arguments from an empty working directory must check this folder.
    ASSERT_TRUE(QFile::link(QDir::currentPath(), home.filePath(QStringLiteral("rifa"))));
    QProcess verify;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    verify.setProcessEnvironment(environment);
    verify.setWorkingDirectory(elsewhere.path());
    verify.start(QStringLiteral(VERIFY_PROGRAM), {});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString out =
        QString::fromUtf8(verify.readAllStandardOutput() + verify.readAllStandardError());
    EXPECT_EQ(verify.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromLatin1(drawHash))) << out.toStdString();
}

} // namespace
