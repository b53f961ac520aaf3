#pragma once

#include "Status.h"
#include "TableData.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zelvora {

// The ".cds" table file layout shared by both programs and by the tables the earlier programs
// wrote. Reading keeps only the current rows (neither superseded nor deleted), in stored order.
// Writing stores the current rows only (status 0, no change log), so files do not grow with
// every issuance.

// Fills `data` from a whole file image. On failure `data` is left empty and the message says,
// in Portuguese, what is wrong (it does not name the file: the caller does).
Status readCds(QByteArrayView bytes, TableData& data);

// Reads the table file at `path` into `data`; the failure names the file, and is a damage
// (Status::isDamage) only when the file was read whole and its content does not make a table.
Status readCdsFile(const QString& path, TableData& data);

QByteArray writeCds(const TableData& data);

} // namespace zelvora
