/*
 * Runs the cdstool binary as a child process and checks its exit code, standard output and
 * standard error for the dump and info commands on fixture .cds files. The cdstool helper waits up
 * to a minute and reports -1 on a timeout or crash, so a hang fails the exit-code checks instead
 * of blocking the suite. The error cases run under the TempFolder fixture and create their damaged
 * file and folder by relative name.
 */
#include "TempFolder.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun cdstool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CDSTOOL_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    // After a crash the exit code has no meaning, so it is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString fixture(const char* name)
{
    return QString(ZELVORA_TEST_DATA "/") + name;
}

} // namespace

TEST(CdsTool, DumpsTheCurrentRowsOfAFileWithAChangeLogInIndexOrder)
{
    // With the change log applied there are eight current rows plus the header, sorted by the
    // cartela index, and a null field prints as an empty cell.
    const ToolRun r = cdstool({"dump", fixture("ValRifa.cds"), "--index", "cartela"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], "Cartela,Lote,Lan,Texto,N1,N2,N3,N4,N5");
    EXPECT_EQ(lines[1], "12,3,2,013  888  650  439,013,888,650,439,"); // N5 null: empty cell
    QStringList batches;
    // Only the first three columns are compared, so the order check does not depend on the text
    // fields.
    for (const QString& line : lines.mid(1))
        batches << line.section(',', 0, 2);
    EXPECT_EQ(batches, (QStringList{"12,3,2", "30,0,0", "31,0,0", "32,0,0", "33,0,0", "34,0,0",
                                    "57,3,1", "200,3,3"}));
}

TEST(CdsTool, DumpsInStoredOrderWithoutAnIndex)
{
    // Without --index, rows come out in stored order, starting 57, 12, 200 instead of the indexed
    // 12, 30.
    const ToolRun r = cdstool({"dump", fixture("ValRifa.cds")});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[1].startsWith("57,3,1,"));
    EXPECT_TRUE(lines[2].startsWith("12,3,2,"));
    EXPECT_TRUE(lines[3].startsWith("200,3,3,"));
}

TEST(CdsTool, InfoListsFieldsAndRows)
{
    const ToolRun r = cdstool({"info", fixture("Modelo.cds")});
    ASSERT_EQ(r.exitCode, 0);
    // Columns are separated by any whitespace, and the dot in l.gico matches any one character.
    EXPECT_TRUE(r.out.contains(QRegularExpression("Modelo\\s+texto\\s+50")));
    EXPECT_TRUE(r.out.contains(QRegularExpression("QuantModelo\\s+inteiro")));
    EXPECT_TRUE(r.out.contains(QRegularExpression("Soval\\s+l.gico")));
    EXPECT_TRUE(r.out.contains("linhas: 1"));
}

class CdsToolErrors : public TempFolder {};

TEST_F(CdsToolErrors, FailsWithAClearMessage)
{
    QFile damaged("Danificado.cds");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Keeps only the first 100 bytes of a valid file, producing a truncated one.
    damaged.write(bytesOf(fixture("Modelo.cds")).left(100));
    damaged.close();
    ASSERT_TRUE(QDir().mkdir("Pasta.cds"));

    struct Case {
        QStringList args;
        int exitCode;
        const char* inMessage;
    };
    // Read failures exit with 1 and name the file or the index, bad usage exits with 2 and a usage
    // text, and standard output stays empty in every case.
    const Case cases[] = {
        {{"dump", "Danificado.cds"}, 1, "Danificado.cds"},
        {{"info", "NaoExiste.cds"}, 1, "NaoExiste.cds"},
        {{"info", "Pasta.cds"}, 1, "Pasta.cds: é uma pasta, não um arquivo"},
        {{"dump", fixture("Modelo.cds"), "--index", "Numero"}, 1, "Numero"},
        {{"list", fixture("Modelo.cds")}, 2, "uso"},
        {{"dump"}, 2, "uso"},
    };
    for (const Case& c : cases) {
        const ToolRun r = cdstool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.inMessage)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
}
