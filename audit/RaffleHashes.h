#pragma once

#include "ListDigest.h"
#include "RaffleFileNames.h"
#include "Status.h"
#include "TableData.h"

#include <QByteArray>

namespace zelvora {

// The canonical text of the validated cards (ValRifa.cds), which anyone can rebuild from the
// file to recompute its hash: one line per record, ordered by card number (records of the same
// card in the file's order, records without a card last), each
//     Cartela;Lote;Lan;N1 N2 N3 N4 N5\n
// with the numbers as stored, the empty ones left out, joined by one blank; a field without a
// value is empty. UTF-8, lines ended by a line feed only; no records: empty text.
QByteArray validatedListText(const TableData& validations);
ListDigest validatedListDigest(const TableData& validations);
// The same of the table file `name` (found in any letter case); of no records when there is
// no such file. Fails naming the file when it cannot be read.
Status validatedListDigestOfFile(const QString& name, ListDigest& digest);

// The draw list (Lista.cds) in its stored order, one line per row:
//     Numero;Cartela;Validada;Lote;Lan\n
ListDigest drawListDigest(const TableData& drawList);

} // namespace zelvora
