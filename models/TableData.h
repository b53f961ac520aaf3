#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace zelvora {

// The widest string field a table may define or a table file may hold. No field the programs
// define is wider than 50; far beyond is a foreign or damaged file.
inline constexpr int kMaxStringWidth = 4096;

enum class FieldType : std::uint8_t { Integer, String, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int width = 0; // strings only: maximum length in characters (code page 1252 bytes)

    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

// One field's values for every row, held typed and compact: a 100000-row mixing table is a few
// MB. Strings sit in fixed slots of `width` bytes (code page 1252), so rewriting a row's text
// allocates nothing.
struct Column {
    FieldDef def;
    std::vector<std::uint8_t> nulls;     // 1 = the row's value is null
    std::vector<std::int32_t> ints;      // Integer, and Boolean as 0 or 1
    std::vector<char> chars;             // String: row r at [r * width, (r + 1) * width)
    std::vector<std::uint16_t> lengths;  // String: bytes used in the row's slot
};

// The rows of a table in stored order, field by field. Knows nothing of files, indexes or
// filters; the table file reader fills it and the writer walks it.
class TableData {
public:
    void define(const QList<FieldDef>& fields); // drops every row
    void clear();                               // drops fields and rows

    int fieldCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rows; }
    const FieldDef& field(int col) const { return m_columns[size_t(col)].def; }
    QList<FieldDef> fields() const;
    // Index of the field whose name matches without regard to case, or -1.
    int fieldIndex(QStringView name) const;

    void reserve(int rows);
    int appendRow(); // a row of nulls; returns its number
    void removeRow(int row);

    bool isNull(int col, int row) const { return m_columns[size_t(col)].nulls[size_t(row)] != 0; }
    std::int32_t intAt(int col, int row) const { return m_columns[size_t(col)].ints[size_t(row)]; }
    bool boolAt(int col, int row) const { return intAt(col, row) != 0; }
    QByteArrayView bytesAt(int col, int row) const; // a string's code page bytes
    QString stringAt(int col, int row) const;       // a string as text
    // Any value as printed and shown: integers in plain decimal, booleans as "True"/"False",
    // null as nothing.
    QString textAt(int col, int row) const;

    void setNull(int col, int row);
    void setInt(int col, int row, std::int32_t value);
    void setBool(int col, int row, bool value);
    // Longer values are cut to the field's width, as the table component always did.
    void setBytes(int col, int row, QByteArrayView cp1252);
    void setString(int col, int row, QStringView text);

    // Same fields and the same current values row by row.
    bool sameContent(const TableData& other) const;

private:
    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace zelvora
