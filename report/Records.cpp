/*
 * Reads an open table's visible rows by 1-based number. Each number maps to a stored row and each
 * field name to a column. An unknown row or field gives an empty string.
 */
#include "Records.h"

#include "Dataset.h"

namespace zelvora::report {

int TableRecords::count() const
{
    return m_table.recordCount();
}

QString TableRecords::text(int number, QStringView field) const
{
    const int row = m_table.storedRowAt(number - 1);
    const int col = m_table.fieldIndex(field);
    return row < 0 || col < 0 ? QString() : m_table.data().textAt(col, row);
}

} // namespace zelvora::report
