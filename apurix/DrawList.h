#pragma once

#include "FederalDraw.h"
#include "TableData.h"

#include <functional>
#include <vector>

namespace zelvora {

struct MixingRows;

// Numero, Cartela, Validada, Lote, Lan: one row per number of every card taking part.
QList<FieldDef> drawListFields();

// The validation of each card of a model, looked up by card number.
class ValidationMarks {
public:
    // From the validation table's rows; the first record of a card counts. Cards outside
    // 1..cards are ignored, and a batch or entry number that cannot be read is 0.
    ValidationMarks(const TableData& validations, int cards);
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
