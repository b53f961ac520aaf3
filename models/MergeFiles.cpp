/*
 * Builds the CSV merge files of each number space from a mixing table's rows and writes them. A
 * fixed list gives each file's exact header and either a catalogue model, which supplies name,
 * space, digits, cards and numbers, or those values itself. Rows are written straight into a
 * buffer sized beforehand for the largest values, which is then trimmed.
 */
#include "MergeFiles.h"

#include "Catalogue.h"
#include "CodePage.h"
#include "FileNames.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace zelvora {
namespace {

// A model's file takes its name, cards, numbers and space from the catalogue; the two files
// without a model button give their own.
struct Entry {
    // Looked up in the catalogue; when no model has this name, the own* fields below describe the
    // file.
    QStringView model; // control name
    QStringView header;
    QStringView ownName = {};
    int ownSpace = 0;
    int ownCards = 0;
    int ownNumbers = 0;
};

// clang-format off
constexpr std::array<Entry, 19> kEntries{{
    {u"RB502", u"Cartela;MixA;MixbB;OrdA;OrdB;"},
    {u"RB1001", u"Cartela;MixA;OrdA;"},
    {u"RB2005", u"Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE;"},
    {u"RB2504", u"Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {u"RB3333", u"Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {u"RB5002", u"Cartela;MixA;MixB;OrdA;OrdB;"},
    {u"RB10001", u"Cartela;MixA;OrdA;"},
    {u"RB20005", u"Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE"},
    {u"RB25004", u"Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {u"RB33333", u"Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {u"RB50002", u"Cartela;MixA;MixB;OrdA;OrdB;"},
    {u"RB100001", u"Cartela;MixA;OrdA"},
    {u"RB200005", u"Cartela;MixA;MixB;MixC;MixD;MixE;OrdA;OrdB;OrdC;OrdD;OrdE"},
    {{}, u"Cartela;MixA;MixB;MixC;MixD;MixE;MixF;MixG;MixH;MixI;MixJ;"
         u"OrdA;OrdB;OrdC;OrdD;OrdE;OrdF;OrdG;OrdH;OrdI;OrdJ",
     u"RIF10000.CSV", 100000, 10000, 10},
    {{}, u"Cartela;MixA;MixB;MixC;MixD;MixE;MixF;MixG;MixH;MixI;MixJ;"
         u"MixK;MixL;MixM;MixN;MixO;MixP;MixQ;MixR;MixS;MixT;"
         u"OrdA;OrdB;OrdC;OrdD;OrdE;OrdF;OrdG;OrdH;OrdI;OrdJ;"
         u"OrdK;OrdL;OrdM;OrdN;OrdO;OrdP;OrdQ;OrdR;OrdS;OrdT",
     u"RIF5000.CSV", 100000, 5000, 20},
    {u"RB250004", u"Cartela;MixA;MixB;MixC;MixD;OrdA;OrdB;OrdC;OrdD;"},
    {u"RB333333", u"Cartela;MixA;MixB;MixC;OrdA;OrdB;OrdC;"},
    {u"RB500002", u"Cartela;MixA;MixB;OrdA;OrdB;"},
    {u"RB1000001", u"Cartela;MixA;OrdA"},
}};
// clang-format on

MergeFile resolve(const Entry& e)
{
    if (const RaffleModel* model = modelByControlName(e.model))
        return {model->mergeFile.toString(), model->m, model->d, model->n, model->k,
                e.header.toString()};
    // The digit count comes from the number space of ownSpace, which must exist in the catalogue.
    const int d = numberSpaceOfSize(e.ownSpace)->d;
    return {e.ownName.toString(), e.ownSpace, d, e.ownCards, e.ownNumbers, e.header.toString()};
}

// Row q: the card, its mixed numbers (five per table row when it has more than five), its
// ascending numbers; each value followed by ";".
char* writeRow(char* out, const MergeFile& file, const MixingRows& rows, int q)
{
    // Example, with five numbers per table row: a card of ten numbers takes two table rows, so
    // card 3 reads row 5 for j = 0..4 and row 6 for j = 5..9.
    const int perRow = std::min(file.numbers, maxNumbersPerCard);
    const int firstRow = (q - 1) * file.tableRowsPerCard() + 1;
    // Twelve bytes hold any int with its sign.
    out = std::to_chars(out, out + 12, q).ptr;
    *out++ = ';';
    for (int j = 0; j < file.numbers; ++j) {
        out = writeNumber(out, rows.value(firstRow + j / perRow, j % perRow), file.d);
        *out++ = ';';
    }
    for (int j = 0; j < file.numbers; ++j) {
        // The ascending numbers step by the card count: with 10000 cards of ten numbers, card 3
        // gets 3, 10003, ..., 90003.
        out = writeNumber(out, q + j * file.cards, file.d);
        *out++ = ';';
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

QList<MergeFile> mergeFiles()
{
    QList<MergeFile> files;
    // In kEntries order, which is the order in which a space's files are written.
    for (const Entry& e : kEntries)
        files.append(resolve(e));
    return files;
}

QList<MergeFile> mergeFilesOfSpace(int m)
{
    QList<MergeFile> files;
    for (const MergeFile& f : mergeFiles())
        if (f.m == m)
            files.append(f);
    return files;
}

QByteArray mergeFileContent(const MergeFile& file, const MixingRows& rows)
{
    // Room for values of any size, as a table read from a file may hold anything.
    const qsizetype rowBytes = 16 + 2 * qsizetype(file.numbers) * 12;
    QByteArray out = toCp1252(file.header) + "\r\n";
    const qsizetype headerBytes = out.size();
    // Each value takes at most 11 characters plus its ";" in both lists; the 16 bytes cover the
    // card number, its ";" and CR LF.
    out.resize(headerBytes + rowBytes * file.cards);
    char* end = out.data() + headerBytes;
    for (int q = 1; q <= file.cards; ++q)
        end = writeRow(end, file, rows, q);
    // Drops the unused end of the buffer reserved above.
    out.resize(end - out.data());
    return out;
}

Status writeMergeFile(const MergeFile& file, const MixingRows& rows)
{
    return replaceFile(file.fileName, mergeFileContent(file, rows));
}

Status writeMergeFiles(int m, const MixingRows& rows)
{
    // Files written before a failure stay written.
    for (const MergeFile& file : mergeFilesOfSpace(m))
        if (Status s = writeMergeFile(file, rows); !s)
            return s;
    return Status::ok();
}

} // namespace zelvora
