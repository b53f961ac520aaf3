#pragma once

#include "Status.h"
#include "TableData.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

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

// Reads the working folder's table file `name`, found in any letter case, into `table`; no
// table, and no failure, when the folder has no such file.
Status readFolderTable(const QString& name, std::optional<TableData>& table);

QByteArray writeCds(const TableData& data);

} // namespace zelvora
