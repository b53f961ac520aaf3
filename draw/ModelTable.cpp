/*
 * Typed access to the one-row model table over a Dataset. open() refuses a file that lacks any of
 * the four fields or holds one with another type. settings() reads the first row, and write()
 * creates a fresh file holding one row and closes it. storeOptions() rewrites the draw options of
 * the first row in place and flushes them. After a successful write() the table is closed, so
 * settings() gives nothing until open() runs again.
 */
#include "ModelTable.h"

namespace zelvora {

ModelColumns ModelColumns::of(const TableData& rows)
{
    // A field found by name but stored with another type counts as missing: a QuantModelo held as
    // text gives cards -1, so complete() is false.
    const auto column = [&](QStringView field, FieldType type) {
        const int c = rows.fieldIndex(field);
        return c >= 0 && rows.field(c).type == type ? c : -1;
    };
    return {column(u"Modelo", FieldType::String), column(u"QuantModelo", FieldType::Integer),
            column(u"Sortear", FieldType::Boolean), column(u"SoVal", FieldType::Boolean)};
}

ModelTable::ModelTable(QString fileName) : m_table(std::move(fileName)) {}

Status ModelTable::open()
{
    return openWithFields(m_table, {{u"Modelo", FieldType::String},
                                    {u"QuantModelo", FieldType::Integer},
                                    {u"Sortear", FieldType::Boolean},
                                    {u"SoVal", FieldType::Boolean}});
}

Status ModelTable::close()
{
    return m_table.close();
}

void ModelTable::discard()
{
    m_table.discard();
}

std::optional<ModelSettings> ModelTable::settings()
{
    if (!m_table.isOpen())
        return std::nullopt;
    m_table.first();
    if (!m_table.hasCurrent())
        return std::nullopt;
    return ModelSettings{m_table.stringValue(u"Modelo"), m_table.intValue(u"QuantModelo"),
                         m_table.boolValue(u"Sortear"), m_table.boolValue(u"SoVal")};
}

Status ModelTable::write(const ModelSettings& settings)
{
    // "Soval": the earlier programs spell the field so in the files they create.
    Status status = m_table.createDataset({{QStringLiteral("Modelo"), FieldType::String, 50},
                                           {QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                                           {QStringLiteral("Sortear"), FieldType::Boolean, 0},
                                           {QStringLiteral("Soval"), FieldType::Boolean, 0}});
    // Each step runs only when the one before it succeeded, so the first failure is the status
    // returned, and no value is set after a failed create or append.
    if (status)
        status = m_table.append();
    if (status) {
        m_table.setString(u"Modelo", settings.caption);
        m_table.setInt(u"QuantModelo", settings.cards);
        m_table.setBool(u"Sortear", settings.systemDraw);
        m_table.setBool(u"SoVal", settings.onlyValidated);
        status = m_table.close();
    }
    return status;
}

Status ModelTable::storeOptions(bool systemDraw, bool onlyValidated)
{
    // The first row is the one edited, the only row write() creates; a failed edit is returned
    // before any option is set.
    m_table.first();
    if (Status editing = m_table.edit(); !editing)
        return editing;
    m_table.setBool(u"Sortear", systemDraw);
    m_table.setBool(u"SoVal", onlyValidated);
    return m_table.flush();
}

} // namespace zelvora
