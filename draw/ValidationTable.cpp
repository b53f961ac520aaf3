/*
 * Typed rows of the validation table over a Dataset indexed by Cartela, so lookups and positions
 * follow card order while data() and forEachCard() walk the rows as stored. Every read of a row
 * goes through cardInRow(), which finds the columns by name anew and turns null cells into empty
 * values. Writes append a row, set its fields and post it. remove() keeps the row's raw values in
 * field order alongside the card, and putBack() sets them again in that same order, so null Lote
 * and Lan cells come back as nulls.
 */
#include "ValidationTable.h"

namespace zelvora {

namespace {

constexpr std::array<QStringView, 5> numberFields{u"N1", u"N2", u"N3", u"N4", u"N5"};

// A null cell arrives as an invalid QVariant and gives nothing; any other value goes through
// toInt(), so a text cell "7" gives 7.
std::optional<int> nullableInt(const QVariant& value)
{
    return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
}

} // namespace

// Unlike the model table's columns, no type is checked here; forEachCard() and cardInRow() look at
// each field's type themselves.
ValidationColumns ValidationColumns::of(const TableData& rows)
{
    ValidationColumns columns;
    columns.card = rows.fieldIndex(u"Cartela");
    columns.batch = rows.fieldIndex(u"Lote");
    columns.entry = rows.fieldIndex(u"Lan");
    columns.text = rows.fieldIndex(u"Texto");
    for (size_t j = 0; j < numberFields.size(); ++j)
        columns.numbers[j] = rows.fieldIndex(numberFields[j]);
    return columns;
}

QList<FieldDef> validationFields()
{
    QList<FieldDef> fields = {{QStringLiteral("Cartela"), FieldType::Integer, 0},
                              {QStringLiteral("Lote"), FieldType::Integer, 0},
                              {QStringLiteral("Lan"), FieldType::Integer, 0},
                              {QStringLiteral("Texto"), FieldType::String, 50}};
    // The five number fields are text five characters wide, not integers.
    for (QStringView name : numberFields)
        fields.append({name.toString(), FieldType::String, 5});
    return fields;
}

// The index is set before any open, and it is what makes count(), at() and lastPosition() follow
// card order.
ValidationTable::ValidationTable(QString fileName) : m_table(std::move(fileName))
{
    (void)m_table.setIndexFieldNames(QStringLiteral("Cartela"));
}

int ValidationTable::count()
{
    return m_table.isOpen() ? m_table.recordCount() : 0;
}

Status ValidationTable::createFile()
{
    Status created = m_table.createDataset(validationFields());
    if (created)
        created = m_table.close();
    return created;
}

Status ValidationTable::open()
{
    return openWithFields(m_table, {{u"Cartela", FieldType::Integer},
                                    {u"Lote", FieldType::Integer},
                                    {u"Lan", FieldType::Integer},
                                    {u"Texto", FieldType::String},
                                    {u"N1", FieldType::String},
                                    {u"N2", FieldType::String},
                                    {u"N3", FieldType::String},
                                    {u"N4", FieldType::String},
                                    {u"N5", FieldType::String}});
}

Status ValidationTable::close()
{
    return m_table.close();
}

void ValidationTable::discard()
{
    m_table.discard();
}

Status ValidationTable::flush()
{
    return m_table.flush();
}

std::optional<ValidatedCard> ValidationTable::find(int card)
{
    // locate() also makes the found row current, which lastPosition() then reports.
    if (!m_table.isOpen() || !m_table.locate(u"Cartela", card))
        return std::nullopt;
    return cardInRow(m_table.currentStoredRow());
}

bool ValidationTable::holdsBatchEntry(int batch, int entry)
{
    // Both fields must match in one row, and the match becomes the current row, as with find().
    return m_table.isOpen() && m_table.locate(u"Lote", batch, u"Lan", entry);
}

std::optional<ValidatedCard> ValidationTable::at(int position)
{
    const int row = m_table.isOpen() ? m_table.storedRowAt(position) : -1;
    if (row < 0)
        return std::nullopt;
    return cardInRow(row);
}

int ValidationTable::lastPosition() const
{
    return m_table.isOpen() && m_table.hasCurrent() ? m_table.recNo() - 1 : -1;
}

void ValidationTable::forEachCard(
    const std::function<void(int card, int batch, int entry)>& each) const
{
    const TableData& rows = m_table.data();
    const ValidationColumns columns = ValidationColumns::of(rows);
    const int cardCol = columns.card, batchCol = columns.batch, entryCol = columns.entry;
    if (cardCol < 0)
        return;
    // Batch and entry read 0 when their column is missing, is not an integer, or is null in that
    // row; the card column's type is not checked.
    auto number = [&](int col, int row) {
        return col >= 0 && rows.field(col).type == FieldType::Integer && !rows.isNull(col, row)
                   ? rows.intAt(col, row)
                   : 0;
    };
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (!rows.isNull(cardCol, row))
            each(rows.intAt(cardCol, row), number(batchCol, row), number(entryCol, row));
    }
}

Status ValidationTable::add(const ValidatedCard& card)
{
    if (Status appended = m_table.append(); !appended)
        return appended;
    m_table.setInt(u"Cartela", card.card);
    for (size_t j = 0; j < card.numbers.size() && j < numberFields.size(); ++j)
        m_table.setString(numberFields[j], card.numbers[j]);
    m_table.setString(u"Texto", card.numbersText);
    // A card without batch or entry stores a null cell, not 0.
    m_table.setValue(u"Lote", card.batch ? QVariant(*card.batch) : QVariant());
    m_table.setValue(u"Lan", card.entry ? QVariant(*card.entry) : QVariant());
    return m_table.post();
}

std::optional<ValidationTable::Removed> ValidationTable::remove(int card)
{
    if (!m_table.isOpen() || !m_table.locate(u"Cartela", card))
        return std::nullopt;
    // The card and the raw values are taken before deleteRecord() removes the located row; a
    // failed delete returns nothing.
    Removed removed{cardInRow(m_table.currentStoredRow()), {}};
    for (const FieldDef& field : m_table.fieldDefs())
        removed.row.push_back(m_table.value(field.name));
    if (!m_table.deleteRecord())
        return std::nullopt;
    return removed;
}

Status ValidationTable::putBack(const Removed& removed)
{
    if (Status appended = m_table.append(); !appended)
        return appended;
    const QList<FieldDef> fields = m_table.fieldDefs();
    // Values go back by position in fieldDefs(), the order remove() read them in; extra values or
    // extra fields are passed over.
    for (qsizetype i = 0; i < fields.size() && size_t(i) < removed.row.size(); ++i)
        m_table.setValue(fields[i].name, removed.row[size_t(i)]);
    return m_table.post();
}

ValidatedCard ValidationTable::cardInRow(int row) const
{
    const TableData& rows = m_table.data();
    const ValidationColumns columns = ValidationColumns::of(rows);
    auto value = [&](int col) -> QVariant {
        if (col < 0 || rows.isNull(col, row))
            return {};
        return rows.field(col).type == FieldType::String ? QVariant(rows.stringAt(col, row))
                                                          : QVariant(rows.intAt(col, row));
    };
    // A null or missing cell becomes an invalid QVariant, so the card reads 0, batch and entry
    // nothing, and the text empty; numbers always gets five entries, empty for a missing N column.
    ValidatedCard card{value(columns.card).toInt(), nullableInt(value(columns.batch)),
                       nullableInt(value(columns.entry)), value(columns.text).toString(), {}};
    for (int col : columns.numbers)
        card.numbers.push_back(value(col).toString());
    return card;
}

} // namespace zelvora
