/*
 * Keeps one table in memory as TableData and walks it with a cursor. open loads the file, or runs
 * the built-in fill when the file is absent, then activate resolves the index field and filter and
 * enters Browse. The cursor moves over m_view, the stored row numbers that pass the filter, sorted
 * by the index field. The view is rebuilt lazily when m_viewDirty is set, and a row just appended
 * is slotted in by placeInserted. Changes go through edit or append and end with post, which sets
 * m_modified. close and flush rewrite the file only when it changed or is missing.
 */
#include "Dataset.h"

#include "AtomicFile.h"
#include "CdsFormat.h"
#include "CodePage.h"
#include "FileNames.h"
#include "FilterExpr.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <limits>

namespace zelvora {
namespace {

Status noTable() { return Status::fail(QStringLiteral("A tabela não está aberta.")); }

} // namespace

Dataset::Dataset(QString fileName) : m_fileName(std::move(fileName)) {}

Dataset::~Dataset() = default;

void Dataset::setFileName(const QString& fileName) { m_fileName = fileName; }

// The fill is used by open only when the file is not found.
void Dataset::setBuiltInData(std::function<void(TableData&)> fill) { m_builtIn = std::move(fill); }

// ---------------------------------------------------------------- life cycle

Status Dataset::open()
{
    if (isOpen())
        return Status::ok();
    if (m_fileName.isEmpty())
        return Status::fail(QStringLiteral("Nenhum arquivo foi associado à tabela."));

    const QString path = resolveFileName(m_fileName);
    if (!QFileInfo::exists(path)) {
        if (!m_builtIn)
            return Status::fail(QStringLiteral("Arquivo não encontrado: %1").arg(m_fileName));
        // The filled rows are activated as unmodified, so close writes them only because the file
        // does not exist yet.
        m_data.clear();
        m_builtIn(m_data);
    } else if (Status s = readCdsFile(path, m_data); !s) {
        return s;
    }
    return activate(false);
}

Status Dataset::createDataset(const QList<FieldDef>& fields)
{
    TableData empty;
    empty.define(fields);
    return createDataset(std::move(empty));
}

Status Dataset::createDataset(TableData rows)
{
    // Set before the width check, so a rejected definition leaves the dataset Inactive.
    m_state = State::Inactive;
    for (const FieldDef& f : rows.fields()) {
        if (f.type == FieldType::String && (f.width < 1 || f.width > kMaxStringWidth))
            return Status::fail(QStringLiteral("Largura inválida (%1) no campo de texto \"%2\".")
                                    .arg(f.width)
                                    .arg(f.name));
    }
    m_data = std::move(rows);
    // A created table is new content: its first close writes the file even with no rows.
    return activate(true);
}

// Makes the loaded rows the open table: resolves the index field and the filter against the
// fields, then moves to the first row.
Status Dataset::activate(bool modified)
{
    // An unknown index field or a filter that does not parse clears the loaded rows and returns
    // the failure without entering Browse.
    m_indexCol = -1;
    if (!m_indexName.isEmpty()) {
        m_indexCol = m_data.fieldIndex(m_indexName);
        if (m_indexCol < 0) {
            m_data.clear();
            return Status::fail(QStringLiteral("Campo de índice desconhecido: %1").arg(m_indexName));
        }
    }
    m_filterExpr.reset();
    if (m_filtered) {
        if (Status s = FilterExpr::parse(m_filterText, m_data, m_filterExpr); !s) {
            m_data.clear();
            return s;
        }
    }
    m_state = State::Browse;
    m_modified = modified;
    m_viewDirty = true;
    m_placePending = false;
    // With no current row, the rebuild done by first() finds nothing to keep and starts at the
    // first row of the new view.
    m_row = -1;
    first();
    return Status::ok();
}

Status Dataset::close()
{
    if (!isOpen())
        return Status::ok();
    if (Status s = post(); !s)
        return s;
    // Writes when changed, or when the file is missing, so a built-in or newly created table gets
    // its file on first close.
    if (m_modified || !fileExistsAnyCase(m_fileName)) {
        if (Status s = save(); !s)
            return s;
    }
    discard();
    return Status::ok();
}

void Dataset::discard()
{
    m_data.clear();
    m_state = State::Inactive;
    m_modified = false;
    m_filterExpr.reset();
    m_view.clear();
    m_viewDirty = true;
    m_placePending = false;
    m_pos = -1;
    m_row = -1;
    m_eof = true;
}

Status Dataset::flush()
{
    if (!isOpen())
        return noTable();
    if (Status s = post(); !s)
        return s;
    // Same rule as close, but the table stays open and counts as unchanged once written.
    if (!m_modified && fileExistsAnyCase(m_fileName))
        return Status::ok();
    if (Status s = save(); !s)
        return s;
    m_modified = false;
    return Status::ok();
}

// Replaces the file atomically (an existing spelling in another case is the file replaced), so
// a failed write never leaves a damaged table behind.
Status Dataset::save()
{
    // Writes all of m_data: the filter and the order shape only the view, never what is stored.
    return writeWholeFile(resolveFileName(m_fileName), writeCds(m_data));
}

// ---------------------------------------------------------------- order and filter

Status Dataset::setIndexFieldNames(const QString& field)
{
    // While closed, the name is only stored; activate checks it on the next open.
    if (isOpen() && !field.isEmpty() && m_data.fieldIndex(field) < 0)
        return Status::fail(QStringLiteral("Campo de índice desconhecido: %1").arg(field));
    m_indexName = field;
    if (isOpen()) {
        // An empty name removes the ordering, so the view follows stored order.
        m_indexCol = field.isEmpty() ? -1 : m_data.fieldIndex(field);
        m_viewDirty = true; // the current row stays current in the new order
    }
    return Status::ok();
}

Status Dataset::setFilter(const QString& text)
{
    // The text is kept even when closed or unfiltered, and is parsed when the table opens or
    // filtering is turned on.
    m_filterText = text;
    if (!isOpen() || !m_filtered)
        return Status::ok();
    return applyFilter();
}

Status Dataset::setFiltered(bool on)
{
    m_filtered = on;
    if (!isOpen())
        return Status::ok();
    if (!on) {
        // Turning the filter off rebuilds the view with every row and moves to the first.
        m_filterExpr.reset();
        m_viewDirty = true;
        first();
        return Status::ok();
    }
    return applyFilter();
}

// A text that does not parse leaves the filter off, so no one walks a selection that was
// never made.
Status Dataset::applyFilter()
{
    // Posts first, so a pending edit is finished before the view is rebuilt under the new filter.
    if (Status s = post(); !s)
        return s;
    std::unique_ptr<FilterExpr> expr;
    Status parsed = FilterExpr::parse(m_filterText, m_data, expr);
    if (!parsed) {
        m_filtered = false;
        m_filterExpr.reset();
    } else {
        m_filterExpr = std::move(expr);
    }
    m_viewDirty = true;
    first();
    return parsed;
}

// ---------------------------------------------------------------- walking

int Dataset::compareRows(int a, int b) const
{
    // Called only with an index field set. Nulls sort first: a null against a value gives 0 - 1 =
    // -1, and two nulls compare equal.
    const int col = m_indexCol;
    const bool na = m_data.isNull(col, a), nb = m_data.isNull(col, b);
    if (na || nb)
        return int(nb) - int(na); // nulls first
    if (m_data.field(col).type == FieldType::String) {
        const QByteArrayView x = m_data.bytesAt(col, a), y = m_data.bytesAt(col, b);
        // Compares the code page bytes; memcmp treats them as unsigned, and a shorter prefix sorts
        // first, so "AB" comes before "ABC".
        const int c = std::memcmp(x.data(), y.data(), size_t(std::min(x.size(), y.size())));
        return c != 0 ? c : int(x.size() > y.size()) - int(x.size() < y.size());
    }
    // Integer and boolean cells compare as their stored integers.
    const qint64 x = m_data.intAt(col, a), y = m_data.intAt(col, b);
    return int(x > y) - int(x < y);
}

void Dataset::rebuildView()
{
    m_view.clear();
    m_view.reserve(size_t(m_data.rowCount()));
    for (int row = 0; row < m_data.rowCount(); ++row)
        if (!m_filterExpr || m_filterExpr->matches(m_data, row))
            m_view.push_back(row);
    if (m_indexCol >= 0) {
        const auto less = [this](int a, int b) { return compareRows(a, b) < 0; };
        // Rows are usually stored in index order already (a mixing table by card).
        if (!std::is_sorted(m_view.begin(), m_view.end(), less))
            std::stable_sort(m_view.begin(), m_view.end(), less); // equal keys keep stored order
    }
    m_viewDirty = false;
    // Keeps the current row current when it is still in the view; otherwise the cursor goes to the
    // first row, or to none when the view is empty.
    const auto it = std::find(m_view.begin(), m_view.end(), m_row);
    if (m_row >= 0 && it != m_view.end())
        m_pos = int(it - m_view.begin());
    else
        moveTo(0);
}

void Dataset::ensureView()
{
    if (m_viewDirty) {
        m_placePending = false; // the rebuild takes the new row in with the others
        rebuildView();
    } else if (m_placePending) {
        placeInserted();
    }
}

// Puts the row just appended into the order in place, so recording one row after another
// (a validation of thousands of cards) does not re-sort the whole table each time.
void Dataset::placeInserted()
{
    m_placePending = false;
    if (m_filterExpr) {
        m_viewDirty = true; // whether it shows depends on the filter: rebuild
        rebuildView();
        return;
    }
    auto at = m_view.end();
    if (m_indexCol >= 0) // after equal keys: they were stored before it
        at = std::upper_bound(m_view.begin(), m_view.end(), m_row,
                              [this](int a, int b) { return compareRows(a, b) < 0; });
    // Keys 1, 3, 3, 5 and a new 3 place the row at position 3, after both 3s; without an index
    // field it goes to the end.
    m_pos = int(std::distance(m_view.begin(), m_view.insert(at, m_row)));
}

// Maps a view position to a stored row number, or -1 when closed or out of range.
int Dataset::storedRowAt(int pos)
{
    if (!isOpen())
        return -1;
    ensureView();
    return pos >= 0 && pos < int(m_view.size()) ? m_view[size_t(pos)] : -1;
}

// An out-of-range position, including any position in an empty view, leaves no current row and
// sets eof.
void Dataset::moveTo(int viewPos)
{
    if (viewPos >= 0 && viewPos < int(m_view.size())) {
        m_pos = viewPos;
        m_row = m_view[size_t(viewPos)];
        m_eof = false;
    } else {
        m_pos = -1;
        m_row = -1;
        m_eof = true;
    }
}

void Dataset::scrolled()
{
    if (m_onRowChange)
        m_onRowChange();
}

void Dataset::first()
{
    // Each move first posts a pending edit or insert, so the row is placed before the cursor
    // leaves it.
    if (!isOpen() || !post())
        return;
    ensureView();
    moveTo(0);
    scrolled();
}

void Dataset::next()
{
    if (!isOpen() || !post())
        return;
    ensureView();
    if (m_pos >= 0 && m_pos + 1 < int(m_view.size())) {
        moveTo(m_pos + 1);
        scrolled();
    } else {
        m_eof = true; // the last row stays current
    }
}

// Record numbers count from 1: n = 1 is view position 0.
bool Dataset::setRecNo(int n)
{
    if (!isOpen() || !post())
        return false;
    ensureView();
    if (n < 1 || n > int(m_view.size()))
        return false;
    moveTo(n - 1);
    scrolled();
    return true;
}

void Dataset::last()
{
    if (!isOpen() || !post())
        return;
    ensureView();
    moveTo(int(m_view.size()) - 1);
    // Sets eof as well, so a walk that starts at the last row ends on its first next().
    m_eof = true;
    scrolled();
}

int Dataset::recordCount()
{
    if (!isOpen())
        return 0;
    ensureView();
    return int(m_view.size());
}

// ---------------------------------------------------------------- locating

// A value to look for, converted once to the column's own form so the walk compares raw cells.
struct Dataset::LocateKey {
    int col = -1;
    bool null = false;     // looking for a null cell
    bool possible = true;  // false when no cell of the column can hold the value
    qint64 number = 0;     // integer and boolean columns
    QByteArray text;       // string columns, in the code page
};

// Unknown field: the key is impossible and locating fails without moving.
Dataset::LocateKey Dataset::locateKey(QStringView field, const QVariant& value) const
{
    LocateKey key;
    key.col = m_data.fieldIndex(field);
    if (key.col < 0) {
        key.possible = false;
        return key;
    }
    key.null = !value.isValid() || value.isNull();
    if (key.null)
        return key;
    switch (m_data.field(key.col).type) {
    // A value that does not convert to an integer makes the key impossible.
    case FieldType::Integer: key.number = value.toLongLong(&key.possible); break;
    case FieldType::Boolean: key.number = value.toBool() ? 1 : 0; break;
    case FieldType::String: {
        const QString text = value.toString();
        key.text = toCp1252(text);
        // Text holding a character the code page lacks would compare as '?', so it is ruled out
        // instead of matching a stored '?'.
        key.possible = fromCp1252(key.text) == text;
        break;
    }
    }
    return key;
}

bool Dataset::rowHasKey(int row, const LocateKey& key) const
{
    // A null cell matches only a null key, and a null key matches only null cells.
    if (m_data.isNull(key.col, row))
        return key.null;
    if (key.null)
        return false;
    if (m_data.field(key.col).type == FieldType::String)
        return m_data.bytesAt(key.col, row) == key.text;
    return m_data.intAt(key.col, row) == key.number;
}

bool Dataset::locateRows(const std::vector<LocateKey>& keys)
{
    if (!isOpen() || !post())
        return false;
    // Any impossible key means no row is found and the cursor does not move.
    for (const LocateKey& key : keys)
        if (!key.possible)
            return false;
    ensureView();
    auto matches = [&](int row) {
        return std::all_of(keys.begin(), keys.end(),
                           [&](const LocateKey& k) { return rowHasKey(row, k); });
    };
    int found = -1;
    const LocateKey& first = keys.front();
    // Binary search only for one non-null key on an integer index column, where the view is sorted
    // by that column with nulls first.
    if (keys.size() == 1 && first.col == m_indexCol && !first.null &&
        m_data.field(m_indexCol).type == FieldType::Integer) {
        // Binary search on the index: the first row whose key is not below the value.
        const auto it = std::partition_point(m_view.begin(), m_view.end(), [&](int row) {
            // True for nulls and smaller keys, which lie at the front: keys null, 2, 5, 5, 8
            // searched for 5 give position 2, the first 5.
            return m_data.isNull(m_indexCol, row) || m_data.intAt(m_indexCol, row) < first.number;
        });
        if (it != m_view.end() && matches(*it))
            found = int(it - m_view.begin());
    } else {
        // Otherwise a linear scan finds the first match in view order.
        for (size_t i = 0; i < m_view.size() && found < 0; ++i)
            if (matches(m_view[i]))
                found = int(i);
    }
    if (found < 0)
        return false;
    moveTo(found);
    scrolled();
    return true;
}

bool Dataset::locate(QStringView field, const QVariant& value)
{
    return locateRows({locateKey(field, value)});
}

bool Dataset::locate(QStringView field1, const QVariant& value1, QStringView field2,
                     const QVariant& value2)
{
    return locateRows({locateKey(field1, value1), locateKey(field2, value2)});
}

// ---------------------------------------------------------------- changing rows

Status Dataset::append()
{
    if (!isOpen())
        return noTable();
    if (Status s = post(); !s)
        return s;
    // The new row is current but has no view position until it is placed.
    m_row = m_data.appendRow();
    m_pos = -1;
    m_eof = false;
    m_state = State::Insert;
    // Placement waits for post only when the view is clean; a dirty view takes the row in when
    // rebuilt.
    m_placePending = !m_viewDirty;
    return Status::ok();
}

Status Dataset::edit()
{
    if (!isOpen())
        return noTable();
    if (m_state == State::Edit || m_state == State::Insert)
        return Status::ok();
    if (m_row < 0)
        return Status::fail(QStringLiteral("Não há registro atual para editar."));
    m_state = State::Edit;
    return Status::ok();
}

Status Dataset::post()
{
    // Posting marks the table changed even when no value was set.
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        m_modified = true;
        if (m_placePending)
            placeInserted();
    }
    return Status::ok();
}

Status Dataset::deleteRecord()
{
    if (!isOpen())
        return noTable();
    if (m_row < 0)
        return Status::fail(QStringLiteral("Não há registro atual para excluir."));
    // An edit or insert ends without posting; ensureView then places a pending appended row so it
    // can be erased from the view.
    m_state = State::Browse;
    ensureView();
    const int removed = m_row;
    const int pos = m_pos;
    m_data.removeRow(removed);
    if (pos >= 0)
        m_view.erase(m_view.begin() + pos);
    // The view holds stored row numbers, so those above the removed one drop by one.
    for (int& row : m_view)
        if (row > removed)
            --row;
    m_modified = true;
    // The cursor keeps its position, now on the following row; deleting the last row moves to the
    // new last, and an empty view sets eof.
    moveTo(std::min(pos, int(m_view.size()) - 1));
    scrolled();
    return Status::ok();
}

// ---------------------------------------------------------------- field values

int Dataset::readableColumn(QStringView field) const
{
    // -1 when there is no current row, the field is unknown or the cell is null; each reader then
    // returns its null result.
    if (m_row < 0)
        return -1;
    const int col = m_data.fieldIndex(field);
    return col >= 0 && !m_data.isNull(col, m_row) ? col : -1;
}

bool Dataset::isNull(QStringView field) const { return readableColumn(field) < 0; }

QVariant Dataset::value(QStringView field) const
{
    const int col = readableColumn(field);
    if (col < 0)
        return QVariant();
    switch (m_data.field(col).type) {
    case FieldType::Integer: return m_data.intAt(col, m_row);
    case FieldType::Boolean: return m_data.boolAt(col, m_row);
    case FieldType::String: return m_data.stringAt(col, m_row);
    }
    return QVariant();
}

int Dataset::intValue(QStringView field, int whenNull) const
{
    const int col = readableColumn(field);
    if (col < 0)
        return whenNull;
    if (m_data.field(col).type == FieldType::String) {
        bool ok = false;
        // A string column is read as a number after trimming: " 42 " gives 42, "4a" gives
        // whenNull.
        const int v = m_data.stringAt(col, m_row).trimmed().toInt(&ok);
        return ok ? v : whenNull;
    }
    return m_data.intAt(col, m_row);
}

QString Dataset::stringValue(QStringView field) const
{
    const int col = readableColumn(field);
    return col < 0 ? QString() : m_data.textAt(col, m_row);
}

bool Dataset::boolValue(QStringView field) const
{
    const int col = readableColumn(field);
    // String columns always read as false.
    return col >= 0 && m_data.field(col).type != FieldType::String && m_data.intAt(col, m_row) != 0;
}

int Dataset::writableColumn(QStringView field)
{
    // Writing is allowed only between edit or append and post.
    if (m_state != State::Edit && m_state != State::Insert)
        return -1;
    const int col = m_data.fieldIndex(field);
    // A changed key or filtered field may move the row: the order is rebuilt when walking on.
    // A row being appended is not in the order yet; posting places it by its final key.
    if (col >= 0 && !m_placePending &&
        (col == m_indexCol || (m_filterExpr && m_filterExpr->usesColumn(col))))
        m_viewDirty = true;
    return col;
}

bool Dataset::setValue(QStringView field, const QVariant& value)
{
    // An invalid or null value sets the cell null.
    if (!value.isValid() || value.isNull())
        return setNull(field);
    const int col = m_data.fieldIndex(field);
    if (col < 0)
        return false;
    switch (m_data.field(col).type) {
    case FieldType::Integer: {
        bool ok = false;
        const qint64 v = value.toLongLong(&ok);
        // Values outside int, such as 3000000000, are refused and the cell is unchanged.
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        return setInt(field, int(v));
    }
    case FieldType::Boolean: return setBool(field, value.toBool());
    case FieldType::String: return setString(field, value.toString());
    }
    return false;
}

bool Dataset::setInt(QStringView field, int value)
{
    const int col = writableColumn(field);
    if (col < 0)
        return false;
    switch (m_data.field(col).type) {
    case FieldType::Integer: m_data.setInt(col, m_row, value); return true;
    // A boolean column stores any nonzero value as true; a string column stores the decimal text.
    case FieldType::Boolean: m_data.setBool(col, m_row, value != 0); return true;
    case FieldType::String: m_data.setString(col, m_row, QString::number(value)); return true;
    }
    return false;
}

bool Dataset::setString(QStringView field, QStringView text)
{
    const int col = writableColumn(field);
    if (col < 0)
        return false;
    if (m_data.field(col).type == FieldType::String) {
        m_data.setString(col, m_row, text);
        return true;
    }
    bool ok = false;
    // Integer and boolean columns take trimmed decimal text: "1" into a boolean gives true, and
    // text that is not a number changes nothing.
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    if (m_data.field(col).type == FieldType::Boolean)
        m_data.setBool(col, m_row, v != 0);
    else
        m_data.setInt(col, m_row, v);
    return true;
}

bool Dataset::setBool(QStringView field, bool value)
{
    const int col = writableColumn(field);
    if (col < 0 || m_data.field(col).type == FieldType::String)
        return false;
    m_data.setBool(col, m_row, value);
    return true;
}

bool Dataset::setNull(QStringView field)
{
    const int col = writableColumn(field);
    if (col < 0)
        return false;
    m_data.setNull(col, m_row);
    return true;
}

// The first field missing or of another type fails, naming the file and the field.
Status requireFields(const Dataset& table, std::initializer_list<RequiredField> fields)
{
    for (const RequiredField& f : fields) {
        const int col = table.fieldIndex(f.name);
        if (col < 0 || table.data().field(col).type != f.type)
            return Status::fail(
                QStringLiteral("O arquivo %1 não tem o campo %2 como o programa o grava.")
                    .arg(table.fileName(), f.name.toString()));
    }
    return Status::ok();
}

Status openWithFields(Dataset& table, std::initializer_list<RequiredField> fields)
{
    // An already open table is accepted without checking its fields.
    if (table.isOpen())
        return Status::ok();
    Status status = table.open();
    if (status)
        status = requireFields(table, fields);
    if (!status)
        (void)table.close(); // unchanged: nothing is written
    return status;
}

} // namespace zelvora
