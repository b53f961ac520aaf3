#include "Issuing.h"

#include "CardNumbers.h"
#include "Dataset.h"

namespace zelvora {

QString cardSheetFileName(const IssuedCards& cards)
{
    return QStringLiteral("Cartelas %1 de %2 a %3")
        .arg(modelShortName(*cards.model))
        .arg(cards.first)
        .arg(cards.last);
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
        if (Status s = table.edit(); !s)
            return s;
        table.setString(u"Texto", numbersLine(values, model.d));
        if (Status s = table.post(); !s)
            return s;
    }
    return Status::ok();
}

} // namespace zelvora
