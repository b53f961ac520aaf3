/*
 * Builds one issuing's description and the table work around it. An IssuedCards value names the
 * model, the range or chosen cards, and both orders, and every function here reads it.
 * rewriteNumbersLines writes each card's numbers line into the model's table. printingOrder turns
 * the selected rows into the record sequence the sheets print, and cardsOfRecords maps those
 * records back to card numbers.
 */
#include "Issuing.h"

#include "CardList.h"
#include "CardNumbers.h"
#include "Dataset.h"
#include "StackFile.h"

#include <algorithm>
#include <numeric>

namespace zelvora {

IssuedCards chosenCards(const RaffleModel& model, std::vector<int> chosen, NumberOrder order,
                        SheetOrder sheetOrder)
{
    // first and last start at 1 and stay there when chosen is empty; otherwise they become the
    // extremes, so chosen {17, 5, 230} gives first 5 and last 230.
    IssuedCards cards{&model, 1, 1, order, sheetOrder, std::move(chosen)};
    if (!cards.chosen.empty()) {
        const auto [low, high] = std::minmax_element(cards.chosen.begin(), cards.chosen.end());
        cards.first = *low;
        cards.last = *high;
    }
    return cards;
}

QString cardSheetFileName(const IssuedCards& cards)
{
    // A file name has room for a short list only.
    constexpr int kListRoom = 60;
    QString name = QStringLiteral("Cartelas %1 ").arg(modelShortName(*cards.model));
    if (cards.chosen.empty()) {
        name += QStringLiteral("de %1 a %2").arg(cards.first).arg(cards.last);
    } else {
        // A list longer than 60 characters keeps its first 60 and gets an ellipsis, so the name
        // stays bounded however many cards were chosen.
        const QString list = cardListText(cards.chosen);
        name += QStringLiteral("avulsas ") +
                (list.size() <= kListRoom ? list : list.left(kListRoom) + QStringLiteral("…"));
    }
    if (cards.sheetOrder == SheetOrder::CutAndStack)
        name += QStringLiteral(" em pilha");
    return name;
}

Status printingOrder(const IssuedCards& cards, Dataset& selection, int perSheet,
                     std::vector<int>& records)
{
    records.clear();
    for (int card : cards.chosen) {
        // Each chosen card is found by its Cartela value and stored as its 1-based record number;
        // one missing card empties the whole result before failing.
        if (!selection.locate(u"Cartela", card)) {
            records.clear();
            return Status::fail(QStringLiteral("A cartela %1 não está no arquivo %2.")
                                    .arg(card)
                                    .arg(selection.fileName()));
        }
        records.push_back(selection.recNo());
    }
    if (cards.sheetOrder == SheetOrder::Normal)
        return Status::ok();
    // With no chosen cards the stack order covers every record of the selection, numbered 1 to
    // recordCount.
    if (cards.chosen.empty()) {
        records.resize(size_t(selection.recordCount()));
        std::iota(records.begin(), records.end(), 1);
    }
    std::vector<int> stacked;
    stacked.reserve(records.size());
    // stackOrder yields 1-based places into records, hence place - 1.
    for (int place : stackOrder(int(records.size()), perSheet))
        stacked.push_back(records[size_t(place - 1)]);
    records = std::move(stacked);
    return Status::ok();
}

namespace {

Status missingNumbers(const RaffleModel& model, int card)
{
    return Status::fail(
        QStringLiteral("A cartela %1 não tem números misturados para o modelo \"%2\" no arquivo "
                       "%3: na ordem misturada este modelo só tem as cartelas 1 a %4. A emissão "
                       "foi interrompida.")
            .arg(card)
            .arg(model.caption.toString(), model.mixingTable.toString())
            .arg(model.n));
}

} // namespace

Status rewriteNumbersLines(Dataset& table, const RaffleModel& model, int firstCard,
                           int lastCard, NumberOrder order)
{
    if (!table.locate(u"Cartela", firstCard))
        table.first();
    for (; !table.eof() && table.hasCurrent(); table.next()) {
        const int card = table.intValue(u"Cartela");
        if (card > lastCard)
            break;
        std::vector<int> values;
        if (order == NumberOrder::Ascending) {
            values = ascendingNumbers(card, model.n, model.k);
        } else {
            auto mixed = mixedNumbers(table, model.k);
            if (!mixed)
                return missingNumbers(model, card);
            values = std::move(*mixed);
        }
        // Each row is put in edit mode, given its line and posted on its own; a failing edit or
        // post returns at once, leaving the earlier rows written.
        if (Status s = table.edit(); !s)
            return s;
        table.setString(u"Texto", numbersLine(values, model.d));
        if (Status s = table.post(); !s)
            return s;
    }
    return Status::ok();
}

std::vector<int> cardsOfRecords(Dataset& selection, const std::vector<int>& records)
{
    const int cardColumn = selection.fieldIndex(u"Cartela");
    std::vector<int> cards;
    // A record with no stored row (negative index) is dropped, so the result can be shorter than
    // records.
    cards.reserve(records.size());
    for (int record : records)
        if (const int row = selection.storedRowAt(record - 1); row >= 0)
            cards.push_back(selection.data().intAt(cardColumn, row));
    return cards;
}

} // namespace zelvora
