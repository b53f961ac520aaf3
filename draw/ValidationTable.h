#pragma once

#include "Dataset.h"
#include "RaffleFileNames.h"

#include <QString>
#include <QVariant>

#include <array>

#include <functional>
#include <optional>
#include <vector>

namespace zelvora {

// A validated (sold) card as ValRifa.cds holds it. A card of a group is recorded without batch
// and entry (0 and 0); tables the earlier programs wrote may hold neither (nulls).
struct ValidatedCard {
    int card = 0;
    std::optional<int> batch;
    std::optional<int> entry;
    QString numbersText;          // the numbers as printed, "0012 - 0345 - ..."
    std::vector<QString> numbers; // N1 to N5, each as written
};

// Where a table laid out as ValRifa.cds holds each field (found by name, without regard to
// case); -1 for a field it lacks. For readers of the file's rows, such as its hash.
struct ValidationColumns {
    int card = -1;
    int batch = -1;
    int entry = -1;
    int text = -1;
    std::array<int, 5> numbers{-1, -1, -1, -1, -1}; // N1 to N5
    static ValidationColumns of(const TableData& rows);
};

// The validation table, ValRifa.cds (Cartela, Lote, Lan, Texto, N1 to N5): typed rows over the
// table file, which stays byte for byte what the earlier programs read and wrote. Its field
// names appear here only.
class ValidationTable {
public:
    explicit ValidationTable(QString fileName = validationsFileName());

    const QString& fileName() const { return m_table.fileName(); }
    bool isOpen() const { return m_table.isOpen(); }
    bool isModified() const { return m_table.isModified(); }
    // Cards validated, in card order.
    int count();
    // The rows as stored, for the hashes and the draw list.
    const TableData& data() const { return m_table.data(); }

    // Writes a new empty table file (for a folder without one).
    Status createFile();
    // Reads the file; a file without the fields the program writes is refused.
    Status open();
    Status close(); // writes when rows changed; keeps rows on failure
    void discard(); // closes without writing
    Status flush(); // writes now and stays open

    std::optional<ValidatedCard> find(int card);
    bool holdsBatchEntry(int batch, int entry);
    // The card at a position in card order (the grid's rows); nothing outside the table.
    std::optional<ValidatedCard> at(int position);
    // The position, in card order, of the card last added or looked up; -1 for none.
    int lastPosition() const;

    // Each stored row's card, batch and entry (0 where null), in stored order; rows without a
    // card are passed over. Quick enough for every card of the largest model.
    void forEachCard(const std::function<void(int card, int batch, int entry)>& each) const;

    Status add(const ValidatedCard& card);
    // A card taken out, with its row as it was stored so that it can be put back exactly.
    struct Removed {
        ValidatedCard card;
        std::vector<QVariant> row;
    };
    std::optional<Removed> remove(int card);
    Status putBack(const Removed& removed);

private:
    ValidatedCard cardInRow(int row) const;

    Dataset m_table;
};

// Cartela, Lote, Lan, Texto, N1 to N5, as a new ValRifa.cds holds them.
QList<FieldDef> validationFields();

} // namespace zelvora
