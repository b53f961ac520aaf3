/*
 * Checks the merge-file catalogue from mergeFiles and mergeFilesOfSpace against a written-out
 * table of file names, number space m, digits d, cards, numbers per card and header. It also
 * checks that each raffle model names one of those files with matching counts. Other tests build,
 * load or compute mixing tables in a TempFolder, write the CSV files, and parse them back. Each
 * line ends in CRLF and the first line is the header. Each card line holds the card number, the
 * mixed numbers drawn from the table, then ascending numbers (q + j·cards) mod m, each zero-padded
 * to d digits and followed by ";". Further tests cover write order, stopping at the first file
 * that fails, and replacing a file whose name differs only in case.
 */
#include "Catalogue.h"
#include "Dataset.h"
#include "MergeFiles.h"
#include "MixingTable.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

using namespace zelvora;

namespace {

// One expected catalogue entry. The header is compared byte for byte as written.
struct ExpectedFile {
    const char* name;
    int m, d, cards, numbers;
    const char* header;
};

// The merge file table of the description, in its order.
// clang-format off
const ExpectedFile kExpected[] = {
    {"RIFA50.CSV", 100, 2, 50, 2, "Cartela;MixA;MixbB;OrdA;OrdB;"},
    {"RIFA100.CSV", 100, 2, 100, 1, "Cartela;MixA;OrdA;"},
    {"RIFA200.CSV", 1000, 3, 200, 5, "Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE;"},
    {"RIFA250.CSV", 1000, 3, 250, 4, "Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {"RIFA333.CSV", 1000, 3, 333, 3, "Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {"RIFA500.CSV", 1000, 3, 500, 2, "Cartela;MixA;MixB;OrdA;OrdB;"},
    {"RIFA1000.CSV", 1000, 3, 1000, 1, "Cartela;MixA;OrdA;"},
    {"RIFA2000.CSV", 10000, 4, 2000, 5, "Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE"},
    {"RIFA2500.CSV", 10000, 4, 2500, 4, "Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {"RIFA3333.CSV", 10000, 4, 3333, 3, "Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {"RIFA5000.CSV", 10000, 4, 5000, 2, "Cartela;MixA;MixB;OrdA;OrdB;"},
    {"RIFA10000.CSV", 10000, 4, 10000, 1, "Cartela;MixA;OrdA"},
    {"RIFA20000.CSV", 100000, 5, 20000, 5, "Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE"},
    {"RIF10000.CSV", 100000, 5, 10000, 10, "Cartela;MixA;MixB;MixC;MixD;MixE;MixF;MixG;MixH;MixI;MixJ;OrdA;OrdB;OrdC;OrdD;OrdE;OrdF;OrdG;OrdH;OrdI;OrdJ"},
    {"RIF5000.CSV", 100000, 5, 5000, 20, "Cartela;MixA;MixB;MixC;MixD;MixE;MixF;MixG;MixH;MixI;MixJ;MixK;MixL;MixM;MixN;MixO;MixP;MixQ;MixR;MixS;MixT;OrdA;OrdB;OrdC;OrdD;OrdE;OrdF;OrdG;OrdH;OrdI;OrdJ;OrdK;OrdL;OrdM;OrdN;OrdO;OrdP;OrdQ;OrdR;OrdS;OrdT"},
    {"RIFA25000.CSV", 100000, 5, 25000, 4, "Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {"RIFA33333.CSV", 100000, 5, 33333, 3, "Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {"RIFA50000.CSV", 100000, 5, 50000, 2, "Cartela;MixA;MixB;OrdA;OrdB;"},
    {"RIFA100000.CSV", 100000, 5, 100000, 1, "Cartela;MixA;OrdA"},
};
// clang-format on

QStringList namesOfSpace(int m)
{
    // Keeps the catalogue order, choosing only the files whose space is m.
    QStringList names;
    for (const ExpectedFile& e : kExpected)
        if (e.m == m)
            names << QString::fromLatin1(e.name);
    return names;
}

QStringList filesMatching(const QString& name)
{
    // Lists the files in the working folder whose names equal the given name ignoring case, so a
    // leftover copy under another case would show up.
    QStringList found;
    for (const QString& entry : QDir().entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << entry;
    return found;
}

// Field j (0 = NumeroA) of the mixing-table row with `Cartela` = row.
int tableNumber(const TableData& table, int row, int j)
{
    static const char* names[] = {"NumeroA", "NumeroB", "NumeroC", "NumeroD", "NumeroE"};
    const int col = table.fieldIndex(QString::fromLatin1(names[j]));
    // row is a 1-based card number. Stored row row-1 must hold that card, so the table must be
    // stored in card order.
    EXPECT_EQ(table.intAt(table.fieldIndex(u"Cartela"), row - 1), row);
    EXPECT_FALSE(table.isNull(col, row - 1)) << "row " << row << " field " << j;
    return table.intAt(col, row - 1);
}

// Parses a written file back and checks it against the table it came from.
void checkFile(const ExpectedFile& e, const TableData& table)
{
    SCOPED_TRACE(e.name);
    const QByteArray bytes = bytesOf(QString::fromLatin1(e.name));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // The file ends with "\r\n", so splitting on '\n' leaves an empty last piece, which is
    // removed.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    ASSERT_EQ(lines.size(), e.cards + 1);
    for (QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r'));
        line.chop(1);
        ASSERT_FALSE(line.contains('\r'));
    }
    EXPECT_EQ(lines[0], QByteArray(e.header));

    // A file with more than 5 numbers per card takes them from numbers/5 consecutive table rows, 5
    // from each. Example: RIF5000 has 20 numbers, so 4 rows per card. For card q=2 and j=7 this
    // reads table row 4+1+1=6, field 7%5=2 (NumeroC).
    const int tableRows = e.numbers > 5 ? e.numbers / 5 : 1;
    const int perRow = std::min(e.numbers, 5);
    for (int q = 1; q <= e.cards; ++q) {
        const QByteArray& line = lines[q];
        ASSERT_TRUE(line.endsWith(';')) << "row " << q;
        // The trailing ';' is dropped before splitting, so a line yields the card, then numbers
        // mixed values, then numbers ascending ones.
        const QList<QByteArray> values = line.left(line.size() - 1).split(';');
        ASSERT_EQ(values.size(), 1 + 2 * e.numbers) << "row " << q;
        ASSERT_EQ(values[0], QByteArray::number(q));
        for (int j = 0; j < e.numbers; ++j) {
            const QByteArray& mixed = values[1 + j];
            ASSERT_EQ(mixed.size(), e.d);
            const int shown = mixed.toInt();
            const int stored = tableNumber(table, (q - 1) * tableRows + j / perRow + 1, j % perRow);
            // The file writes m as 0, so "00" in a RIFA50 line stands for 100.
            ASSERT_EQ(shown == 0 ? e.m : shown, stored) << "row " << q << " mixed " << j;
            // Example for RIFA2000 (m 10000, 2000 cards, d 4): card q=17 gives 17, 2017, 4017,
            // 6017, 8017. Card 2000 with j=4 gives 10000 mod 10000 = 0, written "0000".
            const QByteArray ascending =
                QByteArray::number((q + j * e.cards) % e.m).rightJustified(e.d, '0');
            ASSERT_EQ(values[1 + e.numbers + j], ascending) << "row " << q << " ascending " << j;
        }
    }
}

class MergeFolder : public TempFolder {};

} // namespace

TEST(MergeFiles, TableMatchesTheDescription)
{
    const QList<MergeFile> files = mergeFiles();
    ASSERT_EQ(files.size(), qsizetype(std::size(kExpected)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const ExpectedFile& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(files[i].fileName, QString::fromLatin1(e.name));
        EXPECT_EQ(files[i].m, e.m);
        EXPECT_EQ(files[i].d, e.d);
        EXPECT_EQ(files[i].cards, e.cards);
        EXPECT_EQ(files[i].numbers, e.numbers);
        EXPECT_EQ(files[i].header, QString::fromLatin1(e.header));
    }
}

// Each model's file must appear in the catalogue with cards equal to model.n and numbers equal to
// model.k.
TEST(MergeFiles, EveryModelHasItsFile)
{
    for (const RaffleModel& model : allModels()) {
        const QList<MergeFile> files = mergeFiles();
        const auto it = std::find_if(files.begin(), files.end(), [&](const MergeFile& f) {
            return f.fileName == model.mergeFile.toString();
        });
        ASSERT_NE(it, files.end()) << model.mergeFile.toString().toStdString();
        EXPECT_EQ(it->cards, model.n);
        EXPECT_EQ(it->numbers, model.k);
    }
}

TEST(MergeFiles, FilesOfASpaceInWritingOrder)
{
    for (int m : {100, 1000, 10000, 100000}) {
        QStringList names;
        for (const MergeFile& f : mergeFilesOfSpace(m))
            names << f.fileName;
        // mergeFilesOfSpace keeps catalogue order, which is the order the files are written in.
        EXPECT_EQ(names, namesOfSpace(m)) << m;
    }
    // For the largest space the RIF files come between RIFA20000 and RIFA25000.
    EXPECT_EQ(namesOfSpace(100000),
              QStringList({"RIFA20000.CSV", "RIF10000.CSV", "RIF5000.CSV", "RIFA25000.CSV",
                           "RIFA33333.CSV", "RIFA50000.CSV", "RIFA100000.CSV"}));
}

TEST_F(MergeFolder, BuiltSpacesWriteFilesThatMatchTheirTable)
{
    for (const int m : {1000, 10000, 100000}) {
        Dataset table;
        const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(m));
        ASSERT_TRUE(r.status.isOk()) << r.status.message().toStdString();
        // The temporary folder has no table file yet, so each table must be built, not opened.
        ASSERT_EQ(r.what, MixingStart::Built);
        for (const ExpectedFile& e : kExpected)
            if (e.m == m)
                checkFile(e, table.data());
    }
}

TEST_F(MergeFolder, HundredSpaceFilesFromTheBuiltinTable)
{
    Dataset table(QStringLiteral("Cart100.cds"));
    // The 100 space takes its rows from the built-in Cart100 data because no file exists in the
    // temporary folder.
    table.setBuiltInData(fillBuiltinCart100);
    ASSERT_TRUE(table.open().isOk());
    const Status s = writeMergeFiles(100, mixingRowsOf(table.data()));
    ASSERT_TRUE(s.isOk()) << s.message().toStdString();
    checkFile(kExpected[0], table.data());
    checkFile(kExpected[1], table.data());
}

TEST_F(MergeFolder, ExampleRowsOfTheDescription)
{
    ASSERT_TRUE(writeMergeFiles(100, computeMixingTable(100, 3).rows).isOk());
    ASSERT_TRUE(writeMergeFiles(10000, computeMixingTable(10000, 3).rows).isOk());
    const QList<QByteArray> fifty = bytesOf("RIFA50.CSV").split('\n');
    EXPECT_TRUE(fifty[50].startsWith("50;"));
    // Card 50 in RIFA50 ends with ascending numbers 50 and (50+50) mod 100 = 0, written "00".
    EXPECT_TRUE(fifty[50].endsWith(";50;00;\r"));
    const QList<QByteArray> twoThousand = bytesOf("RIFA2000.CSV").split('\n');
    EXPECT_TRUE(twoThousand[17].startsWith("17;"));
    EXPECT_TRUE(twoThousand[17].endsWith(";0017;2017;4017;6017;8017;\r"));
    // Card 2000 ends with 2000, 4000, 6000, 8000 and 10000 mod 10000, written "0000".
    EXPECT_TRUE(twoThousand[2000].endsWith(";2000;4000;6000;8000;0000;\r"));
}

TEST_F(MergeFolder, WritesInOrderAndStopsAtTheFirstFileThatFails)
{
    struct Row {
        int m;
        const char* blocked;
    };
    const Row cases[] = {{1000, "RIFA333.CSV"}, {100000, "RIF5000.CSV"}};
    for (const Row& c : cases) {
        const QString blocked = QString::fromLatin1(c.blocked);
        // A folder with the file's name makes writing that file fail.
        ASSERT_TRUE(QDir().mkdir(blocked));
        const Status s = writeMergeFiles(c.m, computeMixingTable(c.m, 5).rows);
        EXPECT_FALSE(s.isOk());
        EXPECT_TRUE(s.message().contains(blocked)) << s.message().toStdString();
        const QStringList names = namesOfSpace(c.m);
        const qsizetype stop = names.indexOf(blocked);
        // Files before the blocked one must exist and files after it must not. The blocked name
        // itself is a folder, so it is skipped.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (i != stop) {
                EXPECT_EQ(QFile::exists(names[i]), i < stop) << names[i].toStdString();
            }
        }
    }
}

TEST_F(MergeFolder, ReplacesAFileNamedInAnotherCase)
{
    for (const char* name : {"rifa200.csv", "Rifa250.Csv", "RIFA333.CSV"}) {
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The space 1000 has five files. Three of them already exist under other cases of their names
    // with content "old".
    ASSERT_TRUE(writeMergeFiles(1000, computeMixingTable(1000, 9).rows).isOk());
    // Exactly five files remain: each was replaced in place, not written beside the old one.
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), 5);
    for (const QString& name : namesOfSpace(1000)) {
        const QStringList found = filesMatching(name);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Each file holds the new header, not the old content.
        EXPECT_TRUE(bytesOf(found[0]).startsWith("Cartela;MixA;")) << name.toStdString();
    }
}
