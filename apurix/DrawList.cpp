/*
 * Builds the draw list, a table with one row per number of each card taking part, and reads
 * finished lists back. ValidationMarks indexes the validation table by card once, so buildDrawList
 * can look up each card's validation, batch and entry directly while it writes the rows.
 * cardsOfDrawList and holdersOfDrawList rely on the rows being grouped by card in ascending order,
 * as buildDrawList writes them.
 */
#include "DrawList.h"

#include <algorithm>

#include "CardList.h"
#include "CardNumbers.h"

namespace zelvora {

QList<FieldDef> drawListFields()
{
    // The order of these fields fixes the column indices that the enum in buildDrawList writes to;
    // Validada holds one character, the mark.
    return {{QStringLiteral("Numero"), FieldType::Integer, 0},
            {QStringLiteral("Cartela"), FieldType::Integer, 0},
            {QStringLiteral("Validada"), FieldType::String, 1},
            {QStringLiteral("Lote"), FieldType::Integer, 0},
            {QStringLiteral("Lan"), FieldType::Integer, 0}};
}

// m_row gets one slot per card plus slot 0, which no card uses, so a card number indexes it
// directly; a negative count gives just that slot. Without a Cartela field, no card is marked.
ValidationMarks::ValidationMarks(const TableData& validations, int cards)
    : m_row(size_t(std::max(cards, 0)) + 1, -1)
{
    const int cardCol = validations.fieldIndex(u"Cartela");
    const int batchCol = validations.fieldIndex(u"Lote");
    const int entryCol = validations.fieldIndex(u"Lan");
    if (cardCol < 0)
        return;
    // A batch or entry reads as 0 when its field is missing, is not an integer, or is null in that
    // row.
    auto number = [&](int col, int row) {
        return col >= 0 && validations.field(col).type == FieldType::Integer &&
                       !validations.isNull(col, row)
                   ? validations.intAt(col, row)
                   : 0;
    };
    for (int row = 0; row < validations.rowCount(); ++row) {
        if (validations.isNull(cardCol, row))
            continue;
        const int card = validations.intAt(cardCol, row);
        // A second record of an already marked card is skipped, so the first one counts.
        if (card < 1 || card > cards || m_row[size_t(card)] >= 0)
            continue;
        m_row[size_t(card)] = int(m_batch.size());
        m_batch.push_back(number(batchCol, row));
        m_entry.push_back(number(entryCol, row));
    }
}

TableData buildDrawList(const MixingRows& rows, int cards, int k, const ValidationMarks& marks,
                        bool onlyValidated, const std::function<void(int)>& progress,
                        NumberOrder order)
{
    TableData list;
    list.define(drawListFields());
    list.reserve(cards * k);
    enum { Numero, Cartela, Validada, Lote, Lan };
    const QByteArray mark("v");
    for (int card = 1; card <= cards; ++card) {
        // Progress is reported before any card is skipped, so the bar passes every card position
        // even when few cards take part.
        if (progress)
            progress(card);
        const bool validated = marks.validated(card);
        if (onlyValidated && !validated)
            continue;
        const auto numbers = printedNumbers(rows, order, card, cards, k);
        if (!numbers)
            continue;
        for (int number : *numbers) {
            const int row = list.appendRow();
            list.setInt(Numero, row, number);
            list.setInt(Cartela, row, card);
            list.setBytes(Validada, row, validated ? QByteArrayView(mark) : QByteArrayView());
            list.setInt(Lote, row, marks.batch(card));
            list.setInt(Lan, row, marks.entry(card));
        }
    }
    return list;
}

QString cardsOfDrawList(const TableData& drawList)
{
    const int card = drawList.fieldIndex(u"Cartela");
    std::vector<int> cards;
    // Consecutive rows of one card collapse to a single entry: rows for cards 1, 1, 2, 2, 5 give
    // 1, 2, 5. A list without a Cartela field gives no cards.
    for (int row = 0; card >= 0 && row < drawList.rowCount(); ++row)
        if (cards.empty() || cards.back() != drawList.intAt(card, row))
            cards.push_back(drawList.intAt(card, row));
    return cardListText(cards);
}

NumberHolders holdersOfDrawList(const TableData& drawList, int spaceSize)
{
    NumberHolders holders(size_t(std::max(spaceSize, 1)), 0);
    const int number = drawList.fieldIndex(u"Numero");
    const int card = drawList.fieldIndex(u"Cartela");
    if (number < 0 || card < 0)
        return holders;
    for (int row = 0; row < drawList.rowCount(); ++row) {
        const int value = drawList.intAt(number, row);
        if (value < 1 || value > spaceSize)
            continue;
        // A value equal to spaceSize lands in slot 0: with spaceSize 100, number 100 is held at
        // index 0, the number written as 00. Every other number keeps its own index.
        int& holder = holders[size_t(value % spaceSize)];
        if (holder == 0) // the first card in card order, as the search finds it
            holder = drawList.intAt(card, row);
    }
    return holders;
}

} // namespace zelvora
