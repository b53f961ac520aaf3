#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace zelvora {

class Dataset;
class TableData;

constexpr int maxNumbersPerCard = 5;

// How a card's numbers were printed: by the fixed rule from its number, or mixed through the
// space's mixing table.
enum class NumberOrder { Ascending, Mixed };

// "NumeroA" for j = 0 up to "NumeroE" for j = 4.
QStringView numberFieldName(int j);

// The number fields of a mixing table in plain form: fields[j][q - 1] is field j of the row with
// `Cartela` q; value() gives 0 where null or beyond the rows. Tables of the 100 space leave the
// last three fields all 0.
struct MixingRows {
    std::array<std::vector<int>, maxNumbersPerCard> fields;

    int rowCount() const { return int(fields[0].size()); }
    int value(int card, int j) const
    {
        return card >= 1 && card <= rowCount() ? fields[size_t(j)][size_t(card - 1)] : 0;
    }
};

// Rows placed by their `Cartela`; rows with a `Cartela` outside 1..rowCount are left out.
MixingRows mixingRowsOf(const TableData& data);

// Number j of card c in ascending order is c + j * n.
std::vector<int> ascendingNumbers(int card, int n, int k);

// The first k number fields of the card's row; nothing when one of them is null or missing,
// as in rows beyond a model's cards.
std::optional<std::vector<int>> mixedNumbers(const MixingRows& rows, int card, int k);
std::optional<std::vector<int>> mixedNumbers(const Dataset& table, int k); // the current row

// A card's numbers as Apurix shows and stores them: d digits each, joined by two blanks.
QString cardNumbersText(std::span<const int> values, int d);

// Card c's numbers as printed in `order`: by the rule from its number, or from its row of the
// mixing table (nothing when the row lacks them).
std::optional<std::vector<int>> printedNumbers(const MixingRows& rows, NumberOrder order, int card,
                                               int n, int k);

} // namespace zelvora
