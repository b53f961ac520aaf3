/*
 * Turns an issuing choice into the table rows to print and prepares their numbers lines.
 * chosenCards records the chosen list with its bounds, cardSheetFileName names the output,
 * issuedRows finds the rows through the table's Cartela index, and rewriteNumbersLines writes each
 * row's Texto. Each call moves the shared Dataset cursor, so its position afterwards is not
 * meaningful.
 */
#include "Issuing.h"

#include "CardList.h"
#include "CardNumbers.h"
#include "Dataset.h"
#include "StackFile.h"
#include "MixingTable.h"

#include <algorithm>

namespace zelvora {

IssuedCards chosenCards(const RaffleModel& model, std::vector<int> chosen, NumberOrder order,
                        SheetOrder sheetOrder)
{
    // first and last stay 1 when nothing is chosen; otherwise they become the extremes, so chosen
    // {230, 17, 233} gives first 17 and last 233.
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
        const QString list = cardListText(cards.chosen);
        // A list longer than 60 characters keeps its first 60 and ends in an ellipsis.
        name += QStringLiteral("avulsas ") +
                (list.size() <= kListRoom ? list : list.left(kListRoom) + QStringLiteral("…"));
    }
    if (cards.sheetOrder == SheetOrder::CutAndStack)
        name += QStringLiteral(" em pilha");
    return name;
}

Status issuedRows(const IssuedCards& cards, Dataset& table, int perSheet, std::vector<int>& rows)
{
    rows.clear();
    // The interval walk starts at the row holding the first card and stops at the table's end or
    // the first card above last; if that card is not found, nothing is added.
    if (cards.chosen.empty()) {
        for (bool found = table.locate(mixingCardField(), cards.first); found && !table.eof()
             && table.hasCurrent() && table.intValue(mixingCardField()) <= cards.last;
             table.next())
            rows.push_back(table.currentStoredRow());
    }
    for (int card : cards.chosen) {
        if (!table.locate(mixingCardField(), card)) {
            // One missing chosen card clears rows, so the caller never gets a partial list.
            rows.clear();
            return Status::fail(QStringLiteral("A cartela %1 não está no arquivo %2.")
                                    .arg(card)
                                    .arg(table.fileName()));
        }
        rows.push_back(table.currentStoredRow());
    }
    if (cards.sheetOrder == SheetOrder::Normal)
        return Status::ok();
    std::vector<int> stacked;
    stacked.reserve(rows.size());
    // stackOrder gives 1-based places into the printing order, so place 1 takes rows[0].
    for (int place : stackOrder(int(rows.size()), perSheet))
        stacked.push_back(rows[size_t(place - 1)]);
    rows = std::move(stacked);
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
    // When no row holds firstCard the walk starts at the table's first row, so rows below
    // firstCard are rewritten too.
    if (!table.locate(mixingCardField(), firstCard))
        table.first();
    for (; !table.eof() && table.hasCurrent(); table.next()) {
        const int card = table.intValue(mixingCardField());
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
        const QString line = numbersLine(values, model.d);
        // An unchanged line skips edit and post, so reissuing the same cards writes nothing.
        if (!table.isNull(u"Texto") && table.stringValue(u"Texto") == line)
            continue;
        if (Status s = table.edit(); !s)
            return s;
        table.setString(u"Texto", line);
        if (Status s = table.post(); !s)
            return s;
    }
    return Status::ok();
}

} // namespace zelvora
