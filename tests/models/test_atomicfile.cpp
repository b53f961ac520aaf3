// Every whole file the programs write: the one writer, made to fail at each step, and each
// writer of the project going through it.
#include "AtomicFile.h"
#include "Dataset.h"
#include "MergeFiles.h"
#include "MixingTable.h"
#include "StackFile.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace zelvora;

namespace {

const WriteStep kStepsBeforeTheRename[] = {WriteStep::Open, WriteStep::Write, WriteStep::Flush,
                                           WriteStep::Sync, WriteStep::Rename};

const char* nameOf(WriteStep step)
{
    switch (step) {
    case WriteStep::Open: return "open";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Sync: return "sync";
    case WriteStep::Rename: return "rename";
    case WriteStep::SyncFolder: return "sync of the folder";
    }
    return "?";
}

void writePlain(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

using AtomicFileTest = TempFolder;

} // namespace

TEST_F(AtomicFileTest, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileAndSaysWhy)
{
    for (const bool existed : {true, false}) {
        for (WriteStep step : kStepsBeforeTheRename) {
            SCOPED_TRACE(testing::Message() << nameOf(step) << (existed ? ", replacing" : ", new"));
            QFile::remove("dados.cds");
            if (existed)
                writePlain("dados.cds", "conteúdo antigo");
            const QStringList before = folderEntries();
            const QByteArray old = bytesOf("dados.cds");

            ScopedWriteFault fault(step);
            const Status s = writeWholeFile("dados.cds", QByteArray(100000, 'n'));
            ASSERT_FALSE(s);
            EXPECT_TRUE(s.message().contains("dados.cds")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("não há espaço livre no disco"));
            EXPECT_EQ(s.message().contains("ficou como estava"), existed);
            EXPECT_EQ(QFile::exists("dados.cds"), existed);
            EXPECT_EQ(bytesOf("dados.cds"), old);
            EXPECT_EQ(folderEntries(), before) << "no temporary file is left behind";
        }
    }
}

TEST_F(AtomicFileTest, AFolderThatCannotBeSyncedIsReportedAfterTheNewFileIsInPlace)
{
    writePlain("dados.cds", "antigo");
    ScopedWriteFault fault(WriteStep::SyncFolder, EIO);
    const Status s = writeWholeFile("dados.cds", "novo");
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains("foi gravado, mas o sistema não confirmou"));
    EXPECT_EQ(bytesOf("dados.cds"), "novo");
    EXPECT_EQ(folderEntries(), QStringList{"dados.cds"});
}

TEST_F(AtomicFileTest, StreamedWritesOfAnySizeArriveWholeAndInOrder)
{
    QByteArray expected(300000, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char& c : expected)
        c = char(random.bounded(256));
    AtomicFile file("fluxo.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (qsizetype at = 0; at < expected.size();) {
        // Small pieces fill the buffer; some exceed it and go straight to the file.
        const qsizetype piece = std::min<qsizetype>(expected.size() - at,
                                                    random.bounded(2) ? random.bounded(1, 3000)
                                                                      : random.bounded(60000, 90000));
        ASSERT_EQ(file.write(expected.constData() + at, piece), piece);
        at += piece;
    }
    EXPECT_FALSE(QFile::exists("fluxo.pdf")) << "nothing replaces the target before commit";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(bytesOf("fluxo.pdf"), expected);
    EXPECT_EQ(folderEntries(), QStringList{"fluxo.pdf"});
}

TEST_F(AtomicFileTest, AWriteThatIsNotCommittedLeavesTheTargetAlone)
{
    writePlain("dados.cds", "antigo");
    {
        AtomicFile dropped("dados.cds");
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        dropped.write("meio escrito");
    } // destroyed without commit, as when the program stops mid-way
    AtomicFile cancelled("dados.cds");
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    cancelled.write("cancelado");
    cancelled.cancel();
    EXPECT_FALSE(cancelled.commit()) << "a cancelled write cannot be committed";
    EXPECT_EQ(bytesOf("dados.cds"), "antigo");
    EXPECT_EQ(folderEntries(), QStringList{"dados.cds"});
}

TEST_F(AtomicFileTest, TheReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    writePlain("real.cds", "antigo");
    ASSERT_EQ(::chmod("real.cds", 0640), 0);
    ASSERT_TRUE(QFile::link("real.cds", "atalho.cds"));
    ASSERT_TRUE(writeWholeFile("atalho.cds", "novo"));
    EXPECT_TRUE(QFileInfo("atalho.cds").isSymLink());
    EXPECT_EQ(bytesOf("real.cds"), "novo");
    struct stat after {};
    ASSERT_EQ(::stat("real.cds", &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
}

TEST_F(AtomicFileTest, AFolderThatDoesNotExistIsSaidInPortuguese)
{
    const Status s = writeWholeFile("falta/dados.cds", "x");
    ASSERT_FALSE(s);
    EXPECT_TRUE(s.message().contains("a pasta não existe")) << s.message().toStdString();
}

TEST_F(AtomicFileTest, AFaultForTheNextTimesOnlyPassesAfterwards)
{
    ScopedWriteFault fault(WriteStep::Sync, ENOSPC, 1);
    EXPECT_FALSE(writeWholeFile("dados.cds", "primeira"));
    EXPECT_TRUE(writeWholeFile("dados.cds", "segunda"));
    EXPECT_EQ(bytesOf("dados.cds"), "segunda");
}

// Each writer of the shared core, on a file it wrote before, made to fail at each step: the
// failure is reported and the file it had written stays byte for byte.
TEST_F(AtomicFileTest, EveryWriterReportsTheFailureAndKeepsItsEarlierFile)
{
    Dataset table("Tabela.cds");
    const auto writeTable = [&](int rows) {
        if (Status s = table.createDataset({{QStringLiteral("Cartela"), FieldType::Integer, 0}}); !s)
            return s;
        for (int r = 1; r <= rows; ++r) {
            (void)table.append();
            table.setInt(u"Cartela", r);
        }
        return table.close();
    };
    Dataset open("Aberta.cds");
    const auto flushTable = [&](int rows) {
        if (!open.isOpen()) {
            if (Status s = open.createDataset({{QStringLiteral("Cartela"), FieldType::Integer, 0}}); !s)
                return s;
        }
        (void)open.append();
        open.setInt(u"Cartela", rows);
        return open.flush();
    };
    const MergeFile merge = mergeFilesOfSpace(1000).front();
    const auto writeMerge = [&](int seed) {
        return writeMergeFile(merge, computeMixingTable(1000, std::uint32_t(seed)).rows);
    };
    const auto writeStack = [&](int k) {
        return writeStackFile(merge.fileName, QStringLiteral("PILHA.CSV"), k);
    };
    struct Writer {
        const char* name;
        QString file;
        std::function<Status(int)> write; // the argument changes what is written
    };
    const Writer writers[] = {
        {"table close", "Tabela.cds", writeTable},
        {"table flush", "Aberta.cds", flushTable},
        {"merge file", merge.fileName, writeMerge},
        {"stack file", "PILHA.CSV", writeStack},
    };
    for (const Writer& w : writers) {
        ASSERT_TRUE(w.write(2)) << w.name;
        const QByteArray before = bytesOf(w.file);
        ASSERT_FALSE(before.isEmpty()) << w.name;
        for (WriteStep step : kStepsBeforeTheRename) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << nameOf(step));
            ScopedWriteFault fault(step);
            const Status s = w.write(3);
            ASSERT_FALSE(s);
            EXPECT_TRUE(s.message().contains(w.file)) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("não há espaço livre no disco"));
            EXPECT_EQ(bytesOf(w.file), before);
        }
        ASSERT_TRUE(w.write(3)) << w.name;
        EXPECT_NE(bytesOf(w.file), before) << w.name << " writes again once the disk has room";
    }
}
