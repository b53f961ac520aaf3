#pragma once

#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace zelvora {

// Stack printing: a merge file reordered so that, once the printed sheets of k cards are stacked
// and cut, each pile holds consecutive cards.

inline constexpr int kMinCardsPerSheet = 2;
inline constexpr int kMaxCardsPerSheet = 50;
inline constexpr int kMaxStackLines = 100001; // a header and 100000 rows
inline constexpr int kMaxStackLineLength = 70;

// The source row (1-based) written at each place of the stack file, for n rows and k cards per
// sheet. Pile p holds consecutive rows; when k does not divide n the first n mod k piles hold
// one row more, so every sheet but the last is full and every row appears once.
std::vector<int> stackOrder(int n, int k);

// "RIFA2000.CSV" with 4 per sheet gives "RIFA2000P4.CSV".
QString stackFileName(const QString& source, int k);

// The lines of a merge file, which may have been edited on any system: a line ends at CR LF, LF
// or CR, and blank lines at the end are left out (an editor's last empty line is no card). Fails,
// naming `sourceName`, on a line over 70 characters, more than 100001 lines or no line at all.
Status mergeFileLines(QByteArrayView source, const QString& sourceName,
                      std::vector<QByteArrayView>& lines);

// The stack file's bytes from the source's: its header line, then its rows in stack order, each
// line ended by CR LF. Fails as mergeFileLines() does.
Status stackContent(QByteArrayView source, int k, const QString& sourceName, QByteArray& out);

// Reads `source`, writes `target` whole or not at all (an existing file is replaced). `cards`,
// when given, receives the number of cards (rows) the file holds.
Status writeStackFile(const QString& source, const QString& target, int k, int* cards = nullptr);

} // namespace zelvora
