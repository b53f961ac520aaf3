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
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zelvora;

namespace {

// The rename itself is included, because a failed rename still leaves the old file. SyncFolder
// comes after the new file is already in place and is tested on its own.
const WriteStep kStepsBeforeTheRename[] = {WriteStep::Open, WriteStep::Write, WriteStep::Flush,
                                           WriteStep::Sync, WriteStep::Rename};

// Gives each step a readable label for SCOPED_TRACE. "?" covers a value outside the listed cases.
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

// Sets up files with a plain QFile, so a test's starting state does not depend on the writer under
// test. A failed ASSERT only returns from this helper.
void writePlain(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

using AtomicFileTest = TempFolder;

// A write another process has begun: it holds its new file until it is let go on, then commits
// and ends, or until it is killed, as a user's Ctrl+C or a power cut ends a program.
class WriteInAnotherProcess {
public:
    // Uses two pipes. The child reports 'b' or 'f' on ready once it has opened and written, then
    // blocks reading go. If either pipe fails, no child is made and begun() stays false.
    WriteInAnotherProcess(const QString& path, const QByteArray& bytes)
    {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        m_child = ::fork();
        // The child runs with its own copy of the test's state. ::_exit ends it without
        // destructors or exit handlers, so only commit or a kill decides what it leaves on disk.
        if (m_child == 0) {
            AtomicFile file(path);
            const bool begun = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
            char c = begun ? 'b' : 'f';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(go[0], &c, 1);
            ::_exit(begun && file.commit() ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        // Kept open so that commit can wake the child. end closes it.
        m_go = go[1];
        char c = 0;
        // Blocks until the child reports, so once the constructor returns with begun() true, the
        // child's new file already exists on disk.
        m_begun = m_child > 0 && ::read(ready[0], &c, 1) == 1 && c == 'b';
        ::close(ready[0]);
    }
    // Kills a child that is still running. After commit or an earlier kill, end finds no child and
    // returns at once.
    ~WriteInAnotherProcess() { kill(); }
    WriteInAnotherProcess(const WriteInAnotherProcess&) = delete;
    WriteInAnotherProcess& operator=(const WriteInAnotherProcess&) = delete;

    bool begun() const { return m_begun; }

    // Lets the write go on; whether it committed.
    bool commit()
    {
        const char c = 'g';
        // True only when the byte reached the child and it then exited with 0, which it does only
        // if its commit succeeded.
        return m_child > 0 && ::write(m_go, &c, 1) == 1 && end() == 0;
    }

    // Ends the process before it commits: nothing of its own cleans up.
    void kill()
    {
        // SIGKILL cannot be caught, so the child's AtomicFile gets no chance to remove its new
        // file.
        if (m_child > 0)
            ::kill(m_child, SIGKILL);
        end();
    }

private:
    // Reaps the child and closes the go pipe. It sets m_child to -1 so that a second call neither
    // waits nor closes again. It returns the exit code, or -1 when the child was killed or never
    // existed.
    int end()
    {
        if (m_child <= 0)
            return -1;
        int status = 0;
        (void)::waitpid(m_child, &status, 0);
        ::close(m_go);
        m_child = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // -1 both before a child exists and after it has been reaped.
    pid_t m_child = -1;
    int m_go = -1;
    bool m_begun = false;
};

// A write of `path` killed after it began, leaving its new file behind.
void leaveKilledWrite(const QString& path)
{
    // The write is left mid-way and then killed, so exactly one leftover hidden file stays for
    // path.
    WriteInAnotherProcess write(path, QByteArray(100000, 'k'));
    ASSERT_TRUE(write.begun()) << path.toStdString();
    write.kill();
}

// The hidden files of the working folder.
QStringList hiddenEntries()
{
    // Keeps only names that begin with a dot, which is where the writes' own files and the user's
    // look-alikes show up.
    return folderEntries().filter(QRegularExpression(QStringLiteral("^\\.")));
}

} // namespace

TEST_F(AtomicFileTest, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileAndSaysWhy)
{
    // Runs every step twice: once replacing an existing file and once creating a new one.
    for (const bool existed : {true, false}) {
        for (WriteStep step : kStepsBeforeTheRename) {
            SCOPED_TRACE(testing::Message() << nameOf(step) << (existed ? ", replacing" : ", new"));
            // Each pass starts from the state its existed flag needs, whatever the previous pass
            // left.
            QFile::remove("dados.cds");
            if (existed)
                writePlain("dados.cds", "conteúdo antigo");
            const QStringList before = folderEntries();
            const QByteArray old = bytesOf("dados.cds");

            // The fault lasts for this pass only, and with no error given, the message speaks of a
            // disk with no free space.
            ScopedWriteFault fault(step);
            const Status s = writeWholeFile("dados.cds", QByteArray(100000, 'n'));
            ASSERT_FALSE(s);
            EXPECT_TRUE(s.message().contains("dados.cds")) << s.message().toStdString();
            EXPECT_TRUE(s.message().contains("não há espaço livre no disco"));
            // Only when there was an old file does the message say that the file stayed as it was.
            EXPECT_EQ(s.message().contains("ficou como estava"), existed);
            EXPECT_EQ(QFile::exists("dados.cds"), existed);
            EXPECT_EQ(bytesOf("dados.cds"), old);
            // An unchanged folder listing shows that the failed write removed its own new file.
            EXPECT_EQ(folderEntries(), before) << "no temporary file is left behind";
        }
    }
}

TEST_F(AtomicFileTest, AFolderThatCannotBeSyncedIsReportedAfterTheNewFileIsInPlace)
{
    writePlain("dados.cds", "antigo");
    // This failure comes after the rename, so it is reported as written but not confirmed by the
    // system, and the new bytes stay.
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
    // Seed 7 gives the same bytes and the same piece sizes on every run.
    QRandomGenerator random(7);
    for (char& c : expected)
        c = char(random.bounded(256));
    AtomicFile file("fluxo.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last piece is cut to what remains, so the pieces add up to exactly 300000.
    for (qsizetype at = 0; at < expected.size();) {
        // Small pieces fill the buffer; some exceed it and go straight to the file.
        const qsizetype piece = std::min<qsizetype>(expected.size() - at,
                                                    random.bounded(2) ? random.bounded(1, 3000)
                                                                      : random.bounded(60000, 90000));
        ASSERT_EQ(file.write(expected.constData() + at, piece), piece);
        at += piece;
    }
    // fluxo.pdf did not exist before, so its absence shows that nothing written reaches that name
    // until commit.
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
        // The dropped write goes out of scope without commit; the next write still finds the old
        // bytes and no leftover file.
        dropped.write("meio escrito");
    } // destroyed without commit, as when the program stops mid-way
    AtomicFile cancelled("dados.cds");
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    cancelled.write("cancelado");
    // After cancel, commit must fail and leave nothing behind.
    cancelled.cancel();
    EXPECT_FALSE(cancelled.commit()) << "a cancelled write cannot be committed";
    EXPECT_EQ(bytesOf("dados.cds"), "antigo");
    EXPECT_EQ(folderEntries(), QStringList{"dados.cds"});
}

// Writing through the link replaces the file it points to. The link stays a link and the target
// keeps mode 0640; the & 0777 masks off the file-type bits.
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
    // The third argument limits the fault to one write, so the second call passes and its bytes
    // are the ones kept.
    ScopedWriteFault fault(WriteStep::Sync, ENOSPC, 1);
    EXPECT_FALSE(writeWholeFile("dados.cds", "primeira"));
    EXPECT_TRUE(writeWholeFile("dados.cds", "segunda"));
    EXPECT_EQ(bytesOf("dados.cds"), "segunda");
}

// Each writer of the shared core, on a file it wrote before, made to fail at each step: the
// failure is reported and the file it had written stays byte for byte.
TEST_F(AtomicFileTest, EveryWriterReportsTheFailureAndKeepsItsEarlierFile)
{
    // Each writer takes an int that changes what it writes. The table is created again on each
    // call, while the open dataset is created once and then gets one more row and a flush per
    // call.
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
    // The first merge file of the 1000 space. A different seed gives a different mixing table and
    // so different bytes.
    const MergeFile merge = mergeFilesOfSpace(1000).front();
    const auto writeMerge = [&](int seed) {
        return writeMergeFile(merge, computeMixingTable(1000, std::uint32_t(seed)).rows);
    };
    const auto writeStack = [&](int k) {
        // The stack file is built from that merge file, and k changes its contents.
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
        // A successful write with 2 sets up the earlier file that every failing write must leave
        // byte for byte.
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
        // Once the fault is gone, writing with 3 succeeds and changes the bytes. This shows the
        // failures came from the fault and not from the content.
        ASSERT_TRUE(w.write(3)) << w.name;
        EXPECT_NE(bytesOf(w.file), before) << w.name << " writes again once the disk has room";
    }
}

TEST_F(AtomicFileTest, WhatKilledWritesLeftBehindGoesAtTheFilesNextWrite)
{
    writePlain("dados.cds", "antigo");
    writePlain("outro.cds", "outro");
    // Hidden files of the user that merely look alike.
    const QStringList alike{".dados.cds.copia-1.tmp", ".dados.cds.copiaantiga.tmp",
                            ".dados.cds.tmp", ".dados.cds.x.tmp.bak"};
    // These hidden files only look like leftovers and must survive every cleanup below.
    for (const QString& name : alike)
        writePlain(name, "meu");
    // One leftover each for outro.cds and for novo.cds, which never existed as a file.
    leaveKilledWrite("outro.cds");
    leaveKilledWrite("novo.cds");
    for (int kill = 1; kill <= 3; ++kill) {
        leaveKilledWrite("dados.cds");
        // 4 look-alikes plus outro's, novo's and the latest dados leftover make 7. The count stays
        // at 7 because each new write of dados.cds removes the one its predecessor left.
        EXPECT_EQ(hiddenEntries().size(), alike.size() + 3)
            << "each write removes what the one killed before it left: "
            << hiddenEntries().join(' ').toStdString();
    }
    EXPECT_EQ(bytesOf("dados.cds"), "antigo");
    EXPECT_FALSE(QFile::exists("novo.cds"));

    // A successful write removes the last dados leftover, which leaves 4 + 2 = 6.
    ASSERT_TRUE(writeWholeFile("dados.cds", "novo"));
    EXPECT_EQ(bytesOf("dados.cds"), "novo");
    const QStringList left = hiddenEntries();
    EXPECT_EQ(left.size(), alike.size() + 2) << left.join(' ').toStdString();
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^\\.outro\\.cds\\."))).size(), 1)
        << "another file's are left for its own next write";

    ASSERT_TRUE(writeWholeFile("outro.cds", "outro"));
    ASSERT_TRUE(writeWholeFile("novo.cds", "novo"));
    // Once each file has been written again, only the user's look-alikes remain.
    EXPECT_EQ(hiddenEntries(), alike);
}

// Two writes are still open when a third one cleans up: one in this process and one in a child.
// Neither open write's file may be taken as a leftover. Each commit then replaces the file in
// turn, and the last commit wins.
TEST_F(AtomicFileTest, ANewFileARunningWriteHoldsIsNeverTakenForALeftOne)
{
    writePlain("dados.cds", "antigo");
    AtomicFile running("dados.cds");
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    running.write("desta");
    WriteInAnotherProcess other("dados.cds", "de outro programa");
    ASSERT_TRUE(other.begun());
    // One hidden file for each open write.
    ASSERT_EQ(hiddenEntries().size(), 2);

    // This write commits while the other two still hold their new files.
    ASSERT_TRUE(writeWholeFile("dados.cds", "seguinte"));
    EXPECT_EQ(bytesOf("dados.cds"), "seguinte");
    EXPECT_EQ(hiddenEntries().size(), 2) << "both writes still hold theirs";
    ASSERT_TRUE(running.commit());
    EXPECT_EQ(bytesOf("dados.cds"), "desta");
    ASSERT_TRUE(other.commit());
    EXPECT_EQ(bytesOf("dados.cds"), "de outro programa");
    EXPECT_EQ(folderEntries(), QStringList{"dados.cds"});
}

// The names reach the 255-byte limit, and the writer must still make, commit and later find a
// leftover for each.
TEST_F(AtomicFileTest, AnyNameTheFileSystemTakesIsWrittenAndCleanedAfter)
{
    // 127 × 2 bytes plus "x" makes 255 bytes.
    const QString accents = QString(127, QChar(0xE3)); // "ã", two bytes each
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"243 bytes", QString(239, u'c') + ".pdf"},
        {"250 bytes", QString(246, u'c') + ".pdf"},
        {"255 bytes", QString(251, u'c') + ".pdf"},
        {"255 bytes, accented", accents + "x"},
        {"255 bytes, same start", QString(251, u'c') + ".cds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The label's first three characters give the expected byte count, for example "243" for
        // 239 c's plus ".pdf".
        ASSERT_EQ(QFile::encodeName(c.name).size(), QByteArray(c.what).left(3).toInt());
        const Status s = writeWholeFile(c.name, c.what);
        ASSERT_TRUE(s) << s.message().toStdString();
        EXPECT_EQ(bytesOf(c.name), c.what);
        // One leftover per name, five in all.
        leaveKilledWrite(c.name);
    }
    ASSERT_EQ(hiddenEntries().size(), int(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = hiddenEntries().size();
        ASSERT_TRUE(writeWholeFile(c.name, "de novo"));
        // Exactly one leftover goes each time, even for the ".cds" name whose first 251 bytes are
        // the same as another name's.
        EXPECT_EQ(hiddenEntries().size(), before - 1) << "its own left file, and no other's";
    }
    EXPECT_TRUE(hiddenEntries().isEmpty());
}
