/*
 * Turns a card number into the numbers printed on it, either by the ascending rule or by looking
 * up the card's row in a mixing table, and formats them for display. mixingRowsOf flattens a
 * TableData into a MixingRows indexed by card number, which mixedNumbers and printedNumbers then
 * read. The Dataset overload reads the table's current stored row directly instead. A missing or
 * null number gives no result at all rather than a partial list.
 */
#include "CardNumbers.h"

#include "Catalogue.h"
#include "Dataset.h"
#include "MixingTable.h"

namespace zelvora {

QStringView numberFieldName(int j)
{
    // Indexed directly by j, so j must lie in 0..maxNumbersPerCard-1.
    static constexpr std::array<QStringView, maxNumbersPerCard> names{
        u"NumeroA", u"NumeroB", u"NumeroC", u"NumeroD", u"NumeroE"};
    return names[size_t(j)];
}

MixingRows mixingRowsOf(const TableData& data)
{
    MixingRows rows;
    const int count = data.rowCount();
    // Every field gets `count` zeros up front, so rowCount() equals the table's row count even
    // when the card field or number fields are absent.
    for (auto& field : rows.fields)
        field.assign(size_t(count), 0);
    const int cardCol = data.fieldIndex(mixingCardField());
    // Without a card field no row can be placed, and every value stays 0.
    if (cardCol < 0)
        return rows;
    for (int j = 0; j < maxNumbersPerCard; ++j) {
        const int col = data.fieldIndex(numberFieldName(j));
        // An absent number field stays all zeros, which mixedNumbers reads as missing.
        if (col < 0)
            continue;
        for (int r = 0; r < count; ++r) {
            const int card = data.intAt(cardCol, r);
            // The card value, not the row's position, picks the slot: a row with card 7 fills
            // index 6 wherever it stands. If two rows carry the same card, the later one wins.
            if (!data.isNull(cardCol, r) && card >= 1 && card <= count && !data.isNull(col, r))
                rows.fields[size_t(j)][size_t(card - 1)] = data.intAt(col, r);
        }
    }
    return rows;
}

std::vector<int> ascendingNumbers(int card, int n, int k)
{
    std::vector<int> values;
    // Example: card 3, n 200, k 5 gives 3, 203, 403, 603, 803.
    for (int j = 0; j < k; ++j)
        values.push_back(card + j * n);
    return values;
}

std::optional<std::vector<int>> mixedNumbers(const MixingRows& rows, int card, int k)
{
    if (card < 1 || card > rows.rowCount() || k > maxNumbersPerCard)
        return std::nullopt;
    std::vector<int> values;
    for (int j = 0; j < k; ++j) {
        const int v = rows.value(card, j);
        // Zero marks a null or absent cell, so a stored 0 also gives nothing.
        if (v == 0)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

std::optional<std::vector<int>> mixedNumbers(const Dataset& table, int k)
{
    const int row = table.currentStoredRow();
    // A negative row means the dataset has no current row.
    if (row < 0 || k > maxNumbersPerCard)
        return std::nullopt;
    const TableData& data = table.data();
    std::vector<int> values;
    for (int j = 0; j < k; ++j) {
        const int col = data.fieldIndex(numberFieldName(j));
        if (col < 0 || data.isNull(col, row))
            return std::nullopt;
        values.push_back(data.intAt(col, row));
    }
    return values;
}

QString cardNumbersText(std::span<const int> values, int d)
{
    QString text;
    for (int value : values) {
        if (!text.isEmpty())
            text += QLatin1String("  ");
        text += formatNumber(value, d);
    }
    return text;
}

std::optional<std::vector<int>> printedNumbers(const MixingRows& rows, NumberOrder order, int card,
                                               int n, int k)
{
    // The ascending rule ignores `rows`; the mixed lookup ignores n.
    if (order == NumberOrder::Ascending)
        return ascendingNumbers(card, n, k);
    return mixedNumbers(rows, card, k);
}

} // namespace zelvora
