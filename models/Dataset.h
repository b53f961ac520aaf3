#pragma once

#include "Status.h"
#include "TableData.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zelvora {

class FilterExpr;

// An in-memory table bound to a ".cds" file: loaded whole when opened, written whole (and
// atomically) when closed after a change. Offers what the windows need of it: an index field
// that orders walking and locating, a filter text, append/edit/post/delete, field access by
// name without regard to case.
class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(QString fileName = QString());
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // --- binding and life cycle ---
    void setFileName(const QString& fileName); // takes effect at the next open
    const QString& fileName() const { return m_fileName; }
    // Rows the table takes when its file does not exist (the built-in 100-number table); the
    // first close then writes the file.
    void setBuiltInData(std::function<void(TableData&)> fill);

    Status open(); // error when the file is missing (and no built-in data), unreadable or damaged
    // Empty and open, replacing any definitions; fails when the index field or the filter on
    // does not fit the new fields.
    Status createDataset(const QList<FieldDef>& fields);
    // The same with whole rows at once (a newly built table).
    Status createDataset(TableData rows);
    Status close(); // writes when rows changed or the file is missing; keeps rows on failure
    // Closes without writing: the rows and any change not yet written are dropped.
    void discard();
    // Writes the file now, as close would, and stays open where it was.
    Status flush();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isModified() const { return m_modified; }

    // --- fields ---
    QList<FieldDef> fieldDefs() const { return m_data.fields(); }
    int fieldIndex(QStringView name) const { return m_data.fieldIndex(name); }
    const TableData& data() const { return m_data; } // stored order, for readers and writers

    // --- order and filter ---
    Status setIndexFieldNames(const QString& field); // "" = stored order
    const QString& indexFieldNames() const { return m_indexName; }
    // Parsed when the filter is on; a text that does not parse is an error naming it, and
    // leaves the filter off.
    Status setFilter(const QString& text);
    const QString& filter() const { return m_filterText; }
    Status setFiltered(bool on); // parses the text when switched on; moves to the first row
    bool isFiltered() const { return m_filtered; }

    // --- walking ---
    void first();
    void next();
    void last();
    bool eof() const { return m_eof; }
    int recordCount(); // rows visible through the filter
    bool hasCurrent() const { return m_row >= 0; }
    // 1-based position of the current row among the visible rows; 0 when there is none.
    int recNo() const { return m_pos + 1; }
    // Moves to the n-th visible row (1-based) and runs the after-scroll hook; false when out of
    // range. Reports jump straight to the records of the page they draw.
    bool setRecNo(int n);
    int currentStoredRow() const { return m_row; }
    // Stored row at a 0-based position among the visible rows; -1 when out of range. Lets a
    // view read rows in order without moving the current row.
    int storedRowAt(int pos);
    // Runs after the current row changes by walking or locating (the variable card sheet fills
    // its labels from it).
    void setOnRowChange(std::function<void()> hook) { m_onRowChange = std::move(hook); }

    bool locate(QStringView field, const QVariant& value);
    bool locate(QStringView field1, const QVariant& value1, QStringView field2,
                const QVariant& value2);

    // --- changing rows ---
    Status append(); // a new row of nulls becomes current, in insert state
    Status edit();   // the current row, in edit state
    Status post();   // ends insert or edit; walking posts first as well
    Status deleteRecord(); // the next row becomes current

    // --- field values of the current row (by name, without regard to case) ---
    bool isNull(QStringView field) const;
    QVariant value(QStringView field) const; // invalid QVariant for null or unknown
    int intValue(QStringView field, int whenNull = 0) const;
    QString stringValue(QStringView field) const;
    bool boolValue(QStringView field) const;

    // Writing needs edit or insert state; false when not in it or the field is unknown.
    bool setValue(QStringView field, const QVariant& value); // invalid QVariant = null
    bool setInt(QStringView field, int value);
    bool setString(QStringView field, QStringView text);
    bool setBool(QStringView field, bool value);
    bool setNull(QStringView field);

private:
    Status activate(bool modified);
    Status save();
    Status applyFilter();
    int readableColumn(QStringView field) const;
    int writableColumn(QStringView field);
    void ensureView();
    void rebuildView();
    void placeInserted();
    void moveTo(int viewPos);
    void scrolled();
    int compareRows(int a, int b) const;
    struct LocateKey;
    LocateKey locateKey(QStringView field, const QVariant& value) const;
    bool locateRows(const std::vector<LocateKey>& keys);
    bool rowHasKey(int row, const LocateKey& key) const;

    QString m_fileName;
    std::function<void(TableData&)> m_builtIn;
    std::function<void()> m_onRowChange;
    TableData m_data;
    State m_state = State::Inactive;
    bool m_modified = false;

    QString m_indexName;
    int m_indexCol = -1;
    QString m_filterText;
    bool m_filtered = false;
    std::unique_ptr<FilterExpr> m_filterExpr;

    std::vector<int> m_view; // stored rows visible, in index order
    bool m_viewDirty = true;
    bool m_placePending = false; // appended row not yet placed in m_view
    int m_pos = -1; // position of the current row in m_view
    int m_row = -1; // current stored row, -1 when none
    bool m_eof = true;
};

// A field a table must hold, with its type, for the program to read it.
struct RequiredField {
    QStringView name;
    FieldType type;
};
// An open table lacking one of the fields, or holding it with another type, is as unusable as a
// damaged file: the error names the field.
Status requireFields(const Dataset& table, std::initializer_list<RequiredField> fields);
// Opens the table (nothing when it is open) and requires the fields; a table that lacks one is
// closed again unchanged.
Status openWithFields(Dataset& table, std::initializer_list<RequiredField> fields);

} // namespace zelvora
