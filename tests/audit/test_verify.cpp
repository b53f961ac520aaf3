// The check of a folder from the command line: what holds, what was changed, and folders with
// nothing to check.
#include "AtomicFile.h"
#include "AuditJournal.h"
#include "CdsFormat.h"
#include "JournalVerification.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace zelvora;

namespace {

TableData validationsOf(std::initializer_list<int> cards)
{
    TableData t;
    t.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
              {QStringLiteral("Lote"), FieldType::Integer, 0},
              {QStringLiteral("Lan"), FieldType::Integer, 0},
              {QStringLiteral("N1"), FieldType::String, 5}});
    for (int card : cards) {
        const int row = t.appendRow();
        t.setInt(0, row, card);
        t.setInt(1, row, 1);
        t.setInt(2, row, card);
        t.setString(3, row, QString::number(card * 7 % 1000));
    }
    return t;
}

class VerifyTest : public TempFolder {
protected:
    // A folder as Apurix leaves it: three cards validated, then a manual draw.
    void writeFolder()
    {
        const TableData cards = validationsOf({5, 9, 12});
        ASSERT_TRUE(writeWholeFile("ValRifa.cds", writeCds(cards)));
        AuditJournal journal(QStringLiteral("Auditoria.log"));
        ASSERT_TRUE(journal.open().status);
        ASSERT_TRUE(journal.append(
            JournalEvent::Started,
            journalData::started(validatedListDigest(TableData()),
                                 ModelState{"1000 cartelas", 1000, 1, false, true})));
        ASSERT_TRUE(journal.append(
            JournalEvent::Validation,
            journalData::validation({"5, 9, 12", "", 1, 12, validatedListDigest(cards)})));
        DrawResult draw;
        draw.digits = QStringLiteral("063");
        draw.number = 63;
        draw.card = 9;
        draw.numbers = QStringLiteral("063");
        draw.validated = true;
        draw.batch = 1;
        draw.entry = 9;
        ASSERT_TRUE(journal.append(JournalEvent::ManualDraw, journalData::draw(draw)));
        drawHash = journal.lastHash();
        ASSERT_TRUE(writeWholeFile("ValRifa.original", writeCds(cards)));
    }
    static void overwrite(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray drawHash;
};

TEST_F(VerifyTest, AFolderThatHoldsListsItsDraws)
{
    writeFolder();
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds);
    const QString report = v.report.join('\n');
    EXPECT_TRUE(report.contains(QStringLiteral("3 linhas, encadeamento íntegro")))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QString::fromLatin1(validatedListDigest(validationsOf({5, 9, 12})).hash)));
    EXPECT_TRUE(report.contains(QStringLiteral("linha 3")));
    EXPECT_TRUE(report.contains(QStringLiteral("algarismos digitados 063")));
    EXPECT_TRUE(report.contains(QStringLiteral("número 063; cartela 9")));
    EXPECT_TRUE(report.contains(QString::fromLatin1(drawHash)));
    EXPECT_EQ(v.report.last(), QStringLiteral("Tudo confere."));
}

TEST_F(VerifyTest, ACodeRefusedAtTheValidationIsListedAndTheFolderHolds)
{
    writeFolder();
    AuditJournal journal(QStringLiteral("Auditoria.log"));
    ASSERT_TRUE(journal.open().status);
    ASSERT_TRUE(
        journal.append(JournalEvent::ValidationRefused,
                       journalData::validationRefused(12, QStringLiteral("k7qm2xap"),
                                                      QStringLiteral("não confere com ela"))));
    DrawResult draw;
    draw.digits = QStringLiteral("063");
    draw.number = 63;
    draw.card = 9;
    draw.validated = true;
    draw.codeChecked = true;
    ASSERT_TRUE(journal.append(JournalEvent::ManualDraw, journalData::draw(draw)));
    const FolderVerification v = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(v.result, FolderVerification::Holds) << v.report.join('\n').toStdString();
    EXPECT_TRUE(v.report.contains(QStringLiteral("  linha 4: A cartela 12 foi recusada na "
                                                 "validação: o código digitado (k7qm2xap) não "
                                                 "confere com ela.")))
        << v.report.join('\n').toStdString();
    EXPECT_TRUE(v.report.contains(QStringLiteral("Sorteios registrados: 2")));
}

TEST_F(VerifyTest, WhatWasChangedIsNamed)
{
    writeFolder();
    const QByteArray journal = bytesOf("Auditoria.log");
    const QList<QByteArray> lines = journal.split('\n');
    const QByteArray changedCards = writeCds(validationsOf({5, 9, 13}));

    struct Case {
        const char* what;
        QByteArray journal;
        QByteArray validations;
        QString named;
    };
    QByteArray oneByte = journal;
    oneByte[lines[0].size() + 1 + 40] ^= 0x02;
    const Case cases[] = {
        {"ValRifa.cds edited", journal, changedCards,
         QStringLiteral("ValRifa.cds foi alterado fora do Apurix")},
        {"ValRifa.cds removed", journal, {}, QStringLiteral("o arquivo tem 0 cartelas")},
        {"a byte of the journal", oneByte, {}, QStringLiteral("a linha 2 não confere")},
        {"a line dropped",
         lines[0] + '\n' + lines[2] + '\n',
         {},
         QStringLiteral("a linha 2 não confere")},
        {"the last line cut",
         journal.left(journal.size() - 30),
         {},
         QStringLiteral("a linha 3 está incompleta")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        overwrite("Auditoria.log", c.journal);
        if (c.validations.isEmpty() && QByteArrayView(c.what).startsWith("ValRifa"))
            QFile::remove("ValRifa.cds");
        else
            overwrite("ValRifa.cds",
                      c.validations.isEmpty() ? bytesOf("ValRifa.original") : c.validations);
        const FolderVerification v = verifyFolder(QStringLiteral("."));
        EXPECT_EQ(v.result, FolderVerification::Broken);
        EXPECT_TRUE(v.report.first().contains(c.named)) << v.report.first().toStdString();
        EXPECT_EQ(v.report.last(), QStringLiteral("A verificação falhou."));
    }
    // Both hashes are given, so anyone can see which file holds what.
    overwrite("Auditoria.log", journal);
    overwrite("ValRifa.cds", changedCards);
    const QString first = verifyFolder(QStringLiteral(".")).report.first();
    EXPECT_TRUE(
        first.contains(QString::fromLatin1(validatedListDigest(validationsOf({5, 9, 13})).hash)));
    EXPECT_TRUE(
        first.contains(QString::fromLatin1(validatedListDigest(validationsOf({5, 9, 12})).hash)));
}

TEST_F(VerifyTest, NothingToCheckOrUnreadable)
{
    EXPECT_EQ(verifyFolder(QStringLiteral("no-such-folder")).result,
              FolderVerification::Unreadable);
    const FolderVerification none = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(none.result, FolderVerification::Unreadable);
    EXPECT_TRUE(none.report.join(' ').contains(QStringLiteral("Não há registro de auditoria")));
    overwrite("Auditoria.log", {});
    EXPECT_EQ(verifyFolder(QStringLiteral(".")).result, FolderVerification::Unreadable);
    writeFolder();
    overwrite("ValRifa.cds", "not a table file");
    const FolderVerification damaged = verifyFolder(QStringLiteral("."));
    EXPECT_EQ(damaged.result, FolderVerification::Unreadable);
    EXPECT_TRUE(damaged.report.join(' ').contains(QStringLiteral("ValRifa.cds")));
}

TEST_F(VerifyTest, TheProgramAnswersWithItsExitCode)
{
    const auto run = [](const QStringList& args, QString* out = nullptr) {
        QProcess verify;
        verify.start(QStringLiteral(VERIFY_PROGRAM), args);
        EXPECT_TRUE(verify.waitForFinished(60000));
        if (out)
            *out =
                QString::fromUtf8(verify.readAllStandardOutput() + verify.readAllStandardError());
        return verify.exitCode();
    };
    const QString folder = QDir::currentPath();
    QString out;
    EXPECT_EQ(run({folder}, &out), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("Não há registro de auditoria"))) << out.toStdString();
    writeFolder();
    EXPECT_EQ(run({folder}, &out), 0);
    EXPECT_TRUE(out.contains(QString::fromLatin1(drawHash)));
    overwrite("ValRifa.cds", writeCds(validationsOf({5})));
    EXPECT_EQ(run({folder}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("ValRifa.cds foi alterado fora do Apurix")));
    EXPECT_EQ(run({QStringLiteral("--ajuda")}), 2);
}

TEST_F(VerifyTest, WithoutAFolderTheProgramChecksTheOrganisersRifaFolder)
{
    writeFolder();
    // A home whose rifa is this folder; the program started elsewhere, in a folder with nothing.
    QTemporaryDir home, elsewhere;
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
