#pragma once

#include "CardNumbers.h"
#include "Status.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelvora {

// One CSV file for outside layout tools: per card its number, its mixed numbers and its
// ascending numbers. Cards of more than five numbers take five from each of several
// consecutive table rows.
struct MergeFile {
    QString fileName;
    int m;          // number space
    int d;          // digits per number
    int cards;      // rows of the file after the header
    int numbers;    // numbers per card
    QString header; // exact, some without the final ";"

    int tableRowsPerCard() const { return (numbers + maxNumbersPerCard - 1) / maxNumbersPerCard; }
};

// All nineteen, in the order in which a space's files are written.
QList<MergeFile> mergeFiles();
QList<MergeFile> mergeFilesOfSpace(int m);

// The file's bytes: code page 1252, CR LF, every row ending with ";".
QByteArray mergeFileContent(const MergeFile& file, const MixingRows& rows);

// Writes each file of the space in order, atomically, replacing a file whose name differs only
// in letter case. Stops at the first failure, naming the file.
Status writeMergeFiles(int m, const MixingRows& rows);
Status writeMergeFile(const MergeFile& file, const MixingRows& rows);

} // namespace zelvora
