#pragma once

#include "Dataset.h"
#include "RaffleFileNames.h"

#include <QString>

#include <optional>

namespace zelvora {

// The chosen model and the draw options, as Modelo.cds holds them.
struct ModelSettings {
    QString caption;
    int cards = 0;
    bool systemDraw = false;
    bool onlyValidated = true;
};

// Where a table laid out as Modelo.cds holds each field with the type the program reads; -1
// for a field it lacks or holds with another type.
struct ModelColumns {
    int caption = -1;
    int cards = -1;
    int systemDraw = -1;
    int onlyValidated = -1;
    bool complete() const
    {
        return caption >= 0 && cards >= 0 && systemDraw >= 0 && onlyValidated >= 0;
    }
    static ModelColumns of(const TableData& rows);
};

// The model table, Modelo.cds (Modelo, QuantModelo, Sortear, SoVal): one row, typed, over the
// table file, which stays byte for byte what the earlier programs read and wrote. Its field
// names appear here only.
class ModelTable {
public:
    explicit ModelTable(QString fileName = modelFileName());

    const QString& fileName() const { return m_table.fileName(); }
    bool isOpen() const { return m_table.isOpen(); }
    const TableData& data() const { return m_table.data(); }

    // Reads the file; a file without the fields the program reads is refused.
    Status open();
    Status close(); // writes when the row changed; keeps it on failure
    void discard(); // closes without writing

    // The row; nothing when the table is not open or holds none.
    std::optional<ModelSettings> settings();
    // A new Modelo.cds holding the model chosen, as the earlier programs wrote it.
    Status write(const ModelSettings& settings);
    // The draw options, written at once so that they survive a crash as well as the exit.
    Status storeOptions(bool systemDraw, bool onlyValidated);

private:
    Dataset m_table;
};

} // namespace zelvora
