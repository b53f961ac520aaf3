// The audit journal as the organiser makes it: every step recorded before its result shows, a
// journal that cannot be written stopping the step, files changed behind the program's back,
// and the draw certificate.
#include "ApurixFixture.h"

#include "AtomicFile.h"
#include "CdsFormat.h"
#include "DrawCertificate.h"
#include "DrawPanel.h"
#include "JournalVerification.h"
#include "PdfExport.h"
#include "PdfText.h"
#include "ReadFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

using namespace zelvora;

namespace {

// Adds to ApurixTest the steps that lead to validation and to the system draw, and a digest of the
// validations file read straight from the disk.
class AuditTrailTest : public ApurixTest {
protected:
    // Decodes ValRifa.cds from its bytes rather than through the window's open table, so it shows
    // what a later start or verifyFolder would find; on a read failure the EXPECTs record it and
    // the digest is of whatever was decoded.
    static ListDigest validationsOnDisk()
    {
        QByteArray bytes;
        TableData data;
        EXPECT_TRUE(readWholeFile("ValRifa.cds", bytes));
        EXPECT_TRUE(readCds(bytes, data));
        return validatedListDigest(data);
    }

    // Apurix with the 200-card model chosen and the validation panel open.
    void openValidation()
    {
        // Placed before start(), which records a mixed print order for every model and then builds
        // the window over the folder as it stands.
        copyFixture("Cart1000.cds");
        start();
        chooseModel("RB2005");
        click(apurixControl::validationButton);
        // Batch 3, entry 7: the first card validated takes entry 7 and the next takes 8, as the
        // tests below check for cards 57 and 58.
        type(apurixControl::batchBox, "3");
        type(apurixControl::entryBox, "7");
    }
    void openSystemDraw()
    {
        // An ASSERT here ends only this helper, so a test that calls it goes on after a failure.
        click(apurixControl::leaveValidationButton);
        click(apurixControl::systemDrawChoice);
        click(apurixControl::allCardsButton);
        click(apurixControl::drawButton);
        ASSERT_TRUE(shown(apurixControl::drawPanel));
    }
};

} // namespace

TEST_F(AuditTrailTest, EveryStepIsRecordedAndTheFolderVerifies)
{
    // Evening in Brasília: the journal writes the clock's moment in UTC.
    fake.clock().set(QDateTime(QDate(2026, 12, 19), QTime(19, 45), QTimeZone(-3 * 3600)));
    openValidation();
    // 57, then 30 to 32, then 31 taken out: 1 + 3 - 1 = 3 validated, with one validation entry for
    // each of the three steps.
    validate("57");
    validate("30-32");
    // The answer is queued before the entry that asks for it: 31, already validated, asks whether
    // to take it out.
    fake.dialogs().expectYesNoContaining(QStringLiteral("Exclusão de cartela"),
                                         QStringLiteral("Exclui da validação?"), true);
    validate("31");
    EXPECT_EQ(lastData().value("taken_out").toString(), QStringLiteral("31"));
    EXPECT_EQ(lastData().value("validated_count").toInt(), 3);
    EXPECT_EQ(lastData().value("validated_hash").toString().toLatin1(), validationsOnDisk().hash);

    openSystemDraw();
    const QJsonObject opened = lastData();
    EXPECT_EQ(opened.value("scope").toString(), QStringLiteral("Todas"));
    // The list covers all 1000 entries for the scope Todas, though only three cards are validated.
    EXPECT_EQ(opened.value("list_count").toInt(), 1000);
    EXPECT_EQ(opened.value("validated_hash").toString().toLatin1(), validationsOnDisk().hash);

    // The draw is on the disk before its first digit shows.
    fake.random().queue({286}); // card 58's first number
    int linesWhileSpinning = 0;
    // Counts the journal's lines while the draw spins; equal counts during and after the spin show
    // the draw entry was on disk before the first digit appeared.
    fake.waiter().onDelay([&](int) { linesWhileSpinning = int(lines().size()); });
    click(apurixControl::drawNumberButton);
    EXPECT_EQ(linesWhileSpinning, int(lines().size()));
    EXPECT_EQ(events(), (QStringList{"journal_started", "model_chosen", "print_order", "validation",
                                     "validation", "validation", "options_changed",
                                     "options_changed", "draw_opened", "system_draw"}));
    const QJsonObject draw = lastData();
    EXPECT_EQ(draw.value("row").toInt(), 286);
    EXPECT_EQ(draw.value("list_size").toInt(), 1000);
    EXPECT_EQ(draw.value("source").toString(), QStringLiteral("sistema operacional"));
    EXPECT_EQ(QString::number(draw.value("card").toInt()), label(apurixControl::drawnCard));
    EXPECT_EQ(draw.value("numbers").toString(), label(apurixControl::cardNumbers));
    // 19:45 at UTC-3 is 22:45 UTC, and every entry carries that same instant from the fake clock.
    for (const QJsonObject& line : lines())
        EXPECT_EQ(line.value("time").toString(), QStringLiteral("2026-12-19T22:45:00Z"));

    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();

    // Behind the program's back: one card less in ValRifa.cds.
    form.reset();
    Dataset validations(QStringLiteral("ValRifa.cds"));
    ASSERT_TRUE(validations.open());
    // Deletes the current record after opening, leaving two of the three validated cards.
    ASSERT_TRUE(validations.deleteRecord());
    ASSERT_TRUE(validations.close());
    const FolderVerification changed = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(changed.result, FolderVerification::Broken);
    EXPECT_TRUE(
        changed.report.first().contains(QStringLiteral("ValRifa.cds foi alterado fora do Apurix")));
    fake.dialogs().expectWarn(
        apurix, QStringLiteral("o registro (linha 9) tem 3 cartelas validadas, o arquivo tem 2"));
    start();
    fake.dialogs().verify();
    EXPECT_EQ(events().last(), QStringLiteral("files_differ"));
    // The files_differ entry records the digest of the altered file, so the journal names what was
    // found.
    EXPECT_EQ(lastData().value("found_hash").toString().toLatin1(), validationsOnDisk().hash);
}

// The journal is written before ValRifa.cds: a program killed between the two leaves a file
// that is exactly the list before the journal's last entry, and the next start completes it.
TEST_F(AuditTrailTest, ACrashBetweenTheJournalAndTheFileIsCompletedFromTheJournal)
{
    openValidation();
    validate("57");
    {
        // The journal takes the entry; the program ends before ValRifa.cds does.
        ScopedWriteFault fault(WriteStep::Rename);
        fake.dialogs().expectWarn(apurix, noRoom);
        validate("58");
        form.reset();
    }
    EXPECT_EQ(validationsOnDisk().count, 1);
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).report.first(),
              QStringLiteral("ValRifa.cds não tem a entrada da linha 5 do registro: o programa "
                             "parou entre o registro e o arquivo. O Apurix a completa quando for "
                             "aberto nesta pasta."));
    fake.dialogs().expectInformContaining(apurix, QStringLiteral("(validadas: 58)"));
    start();
    fake.dialogs().verify();
    // Read in card order, so rows[1] is 58, with batch 3 and entry 8 taken from the journal's
    // entry.
    const std::vector<QVariantMap> rows = TableRows("ValRifa.cds").rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["Cartela"].toInt(), 58);
    EXPECT_EQ(rows[1]["Lote"].toInt(), 3);
    EXPECT_EQ(rows[1]["Lan"].toInt(), 8);
    EXPECT_EQ(events().last(), QStringLiteral("validations_recovered"));
    EXPECT_EQ(lastData().value("recorded").toString(), QStringLiteral("58"));
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();
    EXPECT_TRUE(
        v.report.join('\n').contains(QStringLiteral("o Apurix as refez a partir do registro")));
    // Done once: the next start finds journal and file agreeing.
    form.reset();
    start();
    fake.dialogs().verify();
    EXPECT_EQ(events().last(), QStringLiteral("validations_recovered"));
}

// A file unlike every list the journal held before its last entries was changed some other
// way: reported, recorded, never put back.
TEST_F(AuditTrailTest, AFileChangedSomeOtherWayIsReportedNotRepaired)
{
    openValidation();
    validate("57");
    validate("58");
    form.reset();
    Dataset validations(QStringLiteral("ValRifa.cds"));
    ASSERT_TRUE(validations.open());
    // Changes the last record's batch, so the count stays 2 but the contents no longer match any
    // list the journal held.
    validations.last();
    ASSERT_TRUE(validations.edit());
    validations.setInt(u"Lote", 9);
    ASSERT_TRUE(validations.post());
    ASSERT_TRUE(validations.close());
    const QByteArray changed = bytesOf("ValRifa.cds");
    // Equal counts, 2 and 2: the difference lies in the contents, not in the number of cards.
    fake.dialogs().expectWarn(apurix, QStringLiteral("tem 2 cartelas validadas, o arquivo tem 2"));
    start();
    fake.dialogs().verify();
    EXPECT_EQ(bytesOf("ValRifa.cds"), changed);
    EXPECT_EQ(events().last(), QStringLiteral("files_differ"));
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Broken);
}

// A power cut while the next line was written leaves it unfinished after the last one.
TEST_F(AuditTrailTest, AnUnfinishedLastLineIsSetAsideAndTheWorkGoesOn)
{
    openValidation();
    validate("57");
    form.reset();
    const QByteArray whole = bytesOf(journalFile);
    // A line cut off mid-event, with no closing brace and no newline.
    const QByteArray unfinished = "{\"seq\":6,\"time\":\"2026-12-20T15:00:00Z\",\"event\":\"valid";
    {
        QFile f(journalFile);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(unfinished);
    }
    fake.dialogs().expectWarn(apurix, QStringLiteral("estava incompleta"));
    start();
    fake.dialogs().verify();
    // The cut line moves to Auditoria.log.partial with a newline added; the journal keeps every
    // whole line it had, followed by the partial_line entry.
    EXPECT_EQ(bytesOf(journalFile + ".partial"), unfinished + '\n');
    EXPECT_TRUE(bytesOf(journalFile).startsWith(whole));
    EXPECT_EQ(events().last(), QStringLiteral("partial_line"));
    // Work goes on in the new window: the validation panel is opened again and card 58 takes the
    // count to 2.
    click(apurixControl::validationButton);
    validate("58");
    EXPECT_EQ(events().last(), QStringLiteral("validation"));
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("2"));
}

TEST_F(AuditTrailTest, AJournalThatCannotBeWrittenStopsTheStep)
{
    openValidation();
    validate("57");
    const QByteArray journal = bytesOf(journalFile);
    const QByteArray validations = bytesOf("ValRifa.cds");
    const QString notDone = QStringLiteral("A entrada não foi feita");
    {
        // Journal writes fail at the sync step while this scope lasts, and each step expects the
        // warning that the entry was not made.
        ScopedWriteFault fault(WriteStep::Sync);
        fake.dialogs().expectWarn(apurix, notDone);
        validate("58");
        // The card box keeps 58 and the entry box keeps 8, the entry that 58 would have taken.
        EXPECT_EQ(text(apurixControl::cardBox), QStringLiteral("58")); // kept, to be tried again
        EXPECT_EQ(text(apurixControl::entryBox), QStringLiteral("8"));
        // Taken out, then put back as it was.
        fake.dialogs().expectYesNoContaining(QStringLiteral("Exclusão de cartela"),
                                             QStringLiteral("lote 3 lançamento 7"), true);
        fake.dialogs().expectWarn(apurix, notDone);
        validate("57");
        fake.dialogs().expectWarn(apurix, notDone);
        // A group fails as a whole: no card from 60 to 62 is added.
        validate("60-62");
    }
    fake.dialogs().verify();
    // Neither file changed, and the table in memory still matches the disk with its one card, 57.
    EXPECT_EQ(bytesOf(journalFile), journal);
    EXPECT_EQ(bytesOf("ValRifa.cds"), validations);
    EXPECT_EQ(form->tables.validations.count(), 1);
    EXPECT_EQ(validatedListDigest(form->tables.validations.data()), validationsOnDisk());
    EXPECT_EQ(label(apurixControl::validatedCount), QStringLiteral("1"));

    // A draw that cannot be recorded shows no number and no card.
    openSystemDraw();
    {
        // Now the draw's own journal entry fails at its write step.
        ScopedWriteFault fault(WriteStep::Write);
        fake.dialogs().expectWarn(apurix, QStringLiteral("O sorteio não foi registrado"));
        click(apurixControl::drawNumberButton);
    }
    // No delay was requested, so the spin never started, and the draw button stays enabled for
    // another try; draw_opened, written before the fault, is the last entry.
    EXPECT_TRUE(fake.waiter().delays().empty());
    EXPECT_FALSE(shown(apurixControl::drawnCardBox));
    EXPECT_FALSE(shown(apurixControl::certificateButton));
    EXPECT_TRUE(enabled(apurixControl::drawNumberButton));
    EXPECT_EQ(events().last(), QStringLiteral("draw_opened"));
}

TEST_F(AuditTrailTest, AFolderFromBeforeTheJournalStartsItWithWhatItHolds)
{
    copyFixture("Modelo.cds");
    copyFixture("ValRifa.cds");
    copyFixture("Cart1000.cds");
    // start() then writes no print order file, so the program asks the organiser for the order.
    printOrderRecorded = false; // the earlier programs printed no record of the order
    fake.dialogs().expectChoice(QStringLiteral("Ordem de impressão das cartelas"),
                                QStringLiteral("Em que ordem"),
                                QStringLiteral("Números misturados"));
    start();
    fake.dialogs().verify();
    ASSERT_EQ(events(), (QStringList{"journal_started", "print_order"}));
    EXPECT_EQ(lines().back().value("data").toObject().value("source").toString(),
              QStringLiteral("informada pelo organizador"));
    const QJsonObject first = lines().front().value("data").toObject();
    const ListDigest found = validationsOnDisk();
    EXPECT_EQ(first.value("validated_count").toInt(), found.count);
    // The fixture is not empty, so matching the count and hash cannot pass merely because the list
    // is empty.
    EXPECT_GT(found.count, 0);
    EXPECT_EQ(first.value("validated_hash").toString().toLatin1(), found.hash);
    EXPECT_EQ(first.value("model").toString(), label(apurixControl::modelName));
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Holds);
}

TEST_F(AuditTrailTest, ABrokenJournalIsNamedOnceAndTheCertificateSaysSo)
{
    openValidation();
    validate("57");
    form.reset();
    QByteArray bytes = bytesOf(journalFile);
    const qsizetype inLine2 = bytes.indexOf('\n') + 30;
    bytes[inLine2] = char(bytes[inLine2] ^ 0x01);
    {
        QFile f(journalFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    fake.dialogs().expectWarn(apurix, QStringLiteral("a linha 2 não confere"));
    start();
    fake.dialogs().verify();
    // The tampered bytes stay as they are; start only appends journal_break after them.
    EXPECT_TRUE(bytesOf(journalFile).startsWith(bytes));
    EXPECT_EQ(events().last(), QStringLiteral("journal_break"));
    form.reset();
    start(); // recorded already: no second warning
    fake.dialogs().verify();

    // Manual draw of a number no card holds... and of one card 57 holds.
    click(apurixControl::drawButton);
    // Digit 0 goes in each of the three places, giving the draw "000".
    for (int place : {1, 2, 3})
        type(apurixControl::digitBox(place), "0");
    click(apurixControl::findCardButton);
    const QJsonObject draw = lastData();
    EXPECT_EQ(events().last(), QStringLiteral("manual_draw"));
    EXPECT_EQ(draw.value("digits").toString(), QStringLiteral("000"));
    // The entry's card mirrors the label: the string Fora when no card holds the number, otherwise
    // the card as an integer.
    EXPECT_EQ(draw.value("card").toVariant(),
              QVariant(label(apurixControl::drawnCard) == "Fora"
                           ? QVariant(QStringLiteral("Fora"))
                           : QVariant(label(apurixControl::drawnCard).toInt())));
    click(apurixControl::certificateButton);
    ASSERT_FALSE(fake.viewer().reports().empty());
    EXPECT_EQ(fake.viewer().last().title, QStringLiteral("Ata do sorteio"));
    EXPECT_EQ(fake.viewer().last().pagination.pageCount, 1);
    DrawCertificate* certificate = form->drawPanel->certificate();
    ASSERT_NE(certificate, nullptr);
    // The certificate names the line where the journal breaks.
    EXPECT_TRUE(certificate->text.toPlainText().contains(QStringLiteral("a partir da linha 2")));

    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Broken);
}

TEST_F(AuditTrailTest, TheCertificatePdfCarriesTheHashesAsText)
{
    openValidation();
    validate("57");
    // 57 and the group 100 to 120 give 22 validated cards before the draw.
    validate("100-120");
    openSystemDraw();
    fake.random().queue({1});
    click(apurixControl::drawNumberButton);
    ASSERT_TRUE(shown(apurixControl::certificateButton));
    click(apurixControl::certificateButton);
    DrawCertificate* certificate = form->drawPanel->certificate();
    ASSERT_NE(certificate, nullptr);
    ASSERT_TRUE(report::exportPdf(certificate->printout, "ata.pdf", {}));
    const std::vector<PdfPage> pages = readPdfText("ata.pdf");
    ASSERT_EQ(pages.size(), 1u);
    const QStringList words = pages.front().texts();
    const JournalState& state = form->tables.journal.state();
    ASSERT_EQ(state.draws.size(), 1u);
    const RecordedDraw& draw = state.draws.front();
    ASSERT_TRUE(draw.scope);
    // The draw's own hash and the digests of its scope's validated list and full list must each
    // appear as a whole word on the page.
    for (const QByteArray& hash : {draw.hash, draw.scope->validated.hash, draw.scope->list.hash}) {
        EXPECT_TRUE(words.contains(QString::fromLatin1(hash))) << hash.constData();
    }
    EXPECT_TRUE(words.contains(QString::number(draw.result.card)));
    EXPECT_TRUE(words.contains(QStringLiteral("Ata")));
    // Every word lies on the page, inside the margins.
    for (const PdfWord& word : pages.front().words) {
        EXPECT_GE(word.box.left(), 60) << word.text.toStdString();
        EXPECT_LE(word.box.right(), report::pageWidthPx - 60) << word.text.toStdString();
        EXPECT_LE(word.box.bottom(), report::pageHeightPx - 60) << word.text.toStdString();
    }
}
