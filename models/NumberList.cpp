#include "NumberList.h"

#include <algorithm>

namespace zelvora {
namespace {

// The value the number rule prints for a stored number: the all-zero number m reads as 0.
// Values a damaged table may hold outside 1..m go through the printed text, as read back.
std::optional<int> printedValue(int stored, int m, int d)
{
    if (stored >= 1 && stored <= m)
        return stored % m;
    bool ok = false;
    const int value = formatNumber(stored, d).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::vector<ListedNumber> listNumbers(const MixingRows& rows, const RaffleModel& model, int first,
                                      int last)
{
    std::vector<ListedNumber> numbers;
    if (first > last)
        return numbers;
    const int cards = std::min(model.n, rows.rowCount());
    for (int card = 1; card <= cards; ++card) {
        for (int j = 0; j < model.k; ++j) {
            const int stored = rows.value(card, j);
            if (stored == 0)
                continue; // a null field: the row carries no number there
            const auto value = printedValue(stored, model.m, model.d);
            if (value && *value >= first && *value <= last)
                numbers.push_back({*value, stored, card});
        }
    }
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const ListedNumber& a, const ListedNumber& b) { return a.value < b.value; });
    return numbers;
}

QList<FieldDef> numberListFields(const RaffleModel& model)
{
    return {{QStringLiteral("Numero"), FieldType::String, model.numeroWidth},
            {QStringLiteral("Cartela"), FieldType::Integer, 0}};
}

TableData numberListTable(const RaffleModel& model, const std::vector<ListedNumber>& numbers)
{
    TableData data;
    data.define(numberListFields(model));
    data.reserve(int(numbers.size()));
    char text[24];
    for (const ListedNumber& n : numbers) {
        const int row = data.appendRow();
        const char* end = writeNumber(text, n.stored, model.d);
        data.setBytes(0, row, QByteArrayView(text, end - text));
        data.setInt(1, row, n.card);
    }
    return data;
}

} // namespace zelvora
