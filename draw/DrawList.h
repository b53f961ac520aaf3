#pragma once

#include "Dataset.h"
#include "FederalDraw.h"
#include "TableData.h"

#include <functional>
#include <optional>
#include <vector>

namespace zelvora {

struct MixingRows;
class ValidationTable;

// Numero, Cartela, Validada, Lote, Lan: one row per number of every card taking part.
QList<FieldDef> drawListFields();

// Where a table laid out as Lista.cds holds each field; -1 for a field it lacks.
struct DrawListColumns {
    int number = -1;
    int card = -1;
    int validated = -1;
    int batch = -1;
    int entry = -1;
    static DrawListColumns of(const TableData& rows);
};

// One number of the draw list: the card holding it, and the card's validation.
struct DrawListEntry {
    int number = 0;
    int card = 0;
    bool validated = false;
    int batch = 0;
    int entry = 0;
};

// The draw list, Lista.cds: the numbers of every card taking part, in card order. Written whole
// when the draw opens, then only read.
class DrawListTable {
public:
    DrawListTable();

    const QString& fileName() const { return m_table.fileName(); }
    bool isOpen() const { return m_table.isOpen(); }
    int count();
    const TableData& data() const { return m_table.data(); }

    // The list of the draw before goes, file and all: false when its file stays.
    bool removeFile();
    // Writes `rows` (from buildDrawList) as the list and opens it.
    Status write(TableData rows);

    // The number at a position in card order, from 1; nothing outside the list.
    std::optional<DrawListEntry> at(int position);
    // The first card in card order holding the number; nothing when none does.
    std::optional<DrawListEntry> holding(int number);

private:
    DrawListEntry current() const;

    Dataset m_table;
};

// The validation of each card of a model, looked up by card number.
class ValidationMarks {
public:
    // From the validation table; the first record of a card counts. Cards outside 1..cards are
    // ignored, and a batch or entry number that cannot be read is 0.
    ValidationMarks(const ValidationTable& validations, int cards);
    ValidationMarks() = default; // no card validated

    bool validated(int card) const { return rowOf(card) >= 0; }
    int batch(int card) const { return rowOf(card) >= 0 ? m_batch[size_t(rowOf(card))] : 0; }
    int entry(int card) const { return rowOf(card) >= 0 ? m_entry[size_t(rowOf(card))] : 0; }

private:
    int rowOf(int card) const
    {
        return card >= 1 && card < int(m_row.size()) ? m_row[size_t(card)] : -1;
    }

    std::vector<int> m_row;   // index: card; -1 when not validated
    std::vector<int> m_batch; // Lote
    std::vector<int> m_entry; // Lan
};

// The draw list of cards 1..cards with their k numbers as printed in `order`, in card order.
// With onlyValidated, cards without a validation take no part. Cards the mixing table holds no
// numbers for are left out. `progress` hears each card's position, 1 up.
TableData buildDrawList(const MixingRows& rows, int cards, int k, const ValidationMarks& marks,
                        bool onlyValidated, const std::function<void(int)>& progress = {},
                        NumberOrder order = NumberOrder::Mixed);

// The cards of a draw list, as ranges ("1-250, 300").
QString cardsOfDrawList(const TableData& drawList);

// The card of the draw list that holds each number of a space of `spaceSize` numbers, by the
// number as written (the stored `spaceSize` is all zeros, 0).
NumberHolders holdersOfDrawList(const TableData& drawList, int spaceSize);

} // namespace zelvora
