/*
 * Stores a table column by column: each Column keeps a null flag per row plus either 32-bit
 * integers (booleans as 0 or 1) or fixed-width code page 1252 slots with a used length. define()
 * fixes the fields and empties the table. appendRow() then adds a row of nulls, and the setters
 * fill it. Every accessor indexes m_columns and the per-row vectors directly by col and row, so
 * callers must keep both below fieldCount() and rowCount(). sameContent() compares two tables
 * field by field and value by value, ignoring the values of null cells.
 */
#include "TableData.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>

namespace zelvora {

void TableData::define(const QList<FieldDef>& fields)
{
    m_columns.clear();
    m_rows = 0;
    for (const FieldDef& def : fields) {
        Column column;
        column.def = def;
        // Non-string fields get width 0, so fields() and sameContent() treat an Integer declared
        // with a stray width the same as one declared without.
        if (def.type != FieldType::String)
            column.def.width = 0;
        m_columns.push_back(std::move(column));
    }
}

void TableData::clear()
{
    m_columns.clear();
    m_rows = 0;
}

QList<FieldDef> TableData::fields() const
{
    QList<FieldDef> out;
    for (const Column& c : m_columns)
        out << c.def;
    return out;
}

int TableData::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (name.compare(m_columns[i].def.name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TableData::reserve(int rows)
{
    for (Column& c : m_columns) {
        c.nulls.reserve(size_t(rows));
        if (c.def.type == FieldType::String) {
            // A string column needs width bytes per row, so 1000 rows of a width-50 field reserve
            // 50000 chars.
            c.chars.reserve(size_t(rows) * size_t(c.def.width));
            c.lengths.reserve(size_t(rows));
        } else {
            c.ints.reserve(size_t(rows));
        }
    }
}

int TableData::appendRow()
{
    for (Column& c : m_columns) {
        c.nulls.push_back(1);
        if (c.def.type == FieldType::String) {
            // Resizing zero-fills the new slot. The row's length stays 0 until a setter writes it.
            c.chars.resize(c.chars.size() + size_t(c.def.width));
            c.lengths.push_back(0);
        } else {
            c.ints.push_back(0);
        }
    }
    // Returns the index the row was given, then counts it: appending to an empty table returns 0
    // and leaves rowCount() at 1.
    return m_rows++;
}

void TableData::removeRow(int row)
{
    const auto r = size_t(row);
    for (Column& c : m_columns) {
        c.nulls.erase(c.nulls.begin() + long(r));
        if (c.def.type == FieldType::String) {
            const auto w = size_t(c.def.width);
            // Row r's slot spans [r * width, (r + 1) * width). With width 10, removing row 2
            // erases bytes 20 to 29, and later rows move down one slot.
            c.chars.erase(c.chars.begin() + long(r * w), c.chars.begin() + long((r + 1) * w));
            c.lengths.erase(c.lengths.begin() + long(r));
        } else {
            c.ints.erase(c.ints.begin() + long(r));
        }
    }
    --m_rows;
}

QByteArrayView TableData::bytesAt(int col, int row) const
{
    const Column& c = m_columns[size_t(col)];
    // The view points into the column's buffer, so appendRow() or removeRow() can leave it
    // dangling once the vector reallocates or shifts.
    return QByteArrayView(c.chars.data() + size_t(row) * size_t(c.def.width),
                          c.lengths[size_t(row)]);
}

QString TableData::stringAt(int col, int row) const
{
    return fromCp1252(bytesAt(col, row));
}

QString TableData::textAt(int col, int row) const
{
    if (isNull(col, row))
        return QString();
    switch (field(col).type) {
    case FieldType::Integer: return QString::number(intAt(col, row));
    case FieldType::Boolean: return boolAt(col, row) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::String: return stringAt(col, row);
    }
    // Reached only if type holds a value outside the three the switch lists.
    return QString();
}

void TableData::setNull(int col, int row)
{
    Column& c = m_columns[size_t(col)];
    c.nulls[size_t(row)] = 1;
    // Clearing the length or integer makes a nulled cell read back as empty text or 0.
    if (c.def.type == FieldType::String)
        c.lengths[size_t(row)] = 0;
    else
        c.ints[size_t(row)] = 0;
}

void TableData::setInt(int col, int row, std::int32_t value)
{
    Column& c = m_columns[size_t(col)];
    c.nulls[size_t(row)] = 0;
    c.ints[size_t(row)] = value;
}

void TableData::setBool(int col, int row, bool value)
{
    setInt(col, row, value ? 1 : 0);
}

void TableData::setBytes(int col, int row, QByteArrayView cp1252)
{
    Column& c = m_columns[size_t(col)];
    const auto w = size_t(c.def.width);
    // Cut to the slot: 8 bytes into a width-5 field store the first 5, and the length becomes 5.
    // Bytes past the length are left as they were and never read.
    const size_t n = std::min(size_t(cp1252.size()), w);
    if (n > 0)
        std::memcpy(c.chars.data() + size_t(row) * w, cp1252.data(), n);
    // Width is at most kMaxStringWidth (4096), so the length fits in 16 bits.
    c.lengths[size_t(row)] = std::uint16_t(n);
    c.nulls[size_t(row)] = 0;
}

void TableData::setString(int col, int row, QStringView text)
{
    // Truncation happens after encoding, so the limit counts code page bytes, not QString
    // characters.
    setBytes(col, row, toCp1252(text));
}

bool TableData::sameContent(const TableData& other) const
{
    if (fields() != other.fields() || m_rows != other.m_rows)
        return false;
    for (int col = 0; col < fieldCount(); ++col) {
        for (int row = 0; row < m_rows; ++row) {
            if (isNull(col, row) != other.isNull(col, row))
                return false;
            if (isNull(col, row))
                continue;
            // Only the used bytes of a string are compared, so stale bytes left in a slot never
            // make two tables differ.
            const bool same = field(col).type == FieldType::String
                                  ? bytesAt(col, row) == other.bytesAt(col, row)
                                  : intAt(col, row) == other.intAt(col, row);
            if (!same)
                return false;
        }
    }
    return true;
}

} // namespace zelvora
