/*
 * Finds the journal entries a validations file lacks and replays them into its rows.
 * entriesLacking locates where the file's list digest last appeared as an entry's starting list.
 * cardsOfEntries sums up the cards of those entries. redoEntries applies them to a copy and keeps
 * it only if its digest matches the journal's.
 */
#include "EntryRecovery.h"

#include "ValidationTable.h"

#include "CardList.h"
#include "Catalogue.h"

#include <algorithm>
#include <set>

namespace zelvora {

std::span<const JournalEntry> entriesLacking(const JournalState& state, const ListDigest& found)
{
    // A file already at the journal's list lacks nothing.
    if (found == state.validated)
        return {};
    const std::vector<JournalEntry>& entries = state.entries;
    // Scanning from the end makes the latest entry win when the same list preceded several
    // entries; the slice runs from it to the last entry.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].before == found)
            return std::span(entries).subspan(i);
    return {};
}

namespace {

std::vector<int> cardsIn(const QString& list, int lastCard)
{
    std::vector<int> cards;
    // An empty text yields no cards; readCardList's result is ignored and the vector is returned
    // as it was left.
    if (!list.isEmpty())
        (void)readCardList(list, lastCard, cards);
    return cards;
}

} // namespace

EntryCards cardsOfEntries(std::span<const JournalEntry> entries, int lastCard)
{
    std::vector<int> recorded, takenOut;
    for (const JournalEntry& entry : entries) {
        for (int card : cardsIn(entry.recorded, lastCard))
            recorded.push_back(card);
        for (int card : cardsIn(entry.takenOut, lastCard))
            takenOut.push_back(card);
    }
    // Cards are pooled over all entries and sorted; no duplicates are removed here.
    std::sort(recorded.begin(), recorded.end());
    std::sort(takenOut.begin(), takenOut.end());
    return {cardListText(recorded), cardListText(takenOut)};
}

Status redoEntries(std::span<const JournalEntry> entries, const JournalState& state,
                   const MixingRows& rows, TableData& validations)
{
    if (!state.model)
        return Status::fail(QStringLiteral("o registro não tem o modelo da rifa"));
    const ModelShape shape = shapeFromCardCount(state.model->cards);
    const ValidationColumns columns = ValidationColumns::of(validations);
    const int cardCol = columns.card, batchCol = columns.batch, entryCol = columns.entry,
              textCol = columns.text;
    if (cardCol < 0 || batchCol < 0 || entryCol < 0 || textCol < 0)
        return Status::fail(QStringLiteral("o arquivo não tem os campos das validações"));
    // The print order is used only when it was recorded for this model's card count; otherwise
    // every card is taken as Mixed.
    const std::optional<ModelPrintOrder>& order =
        state.printOrder && state.printOrder->cards == shape.n ? state.printOrder : std::nullopt;
    // Work happens on a copy, so any failure returns with validations unchanged.
    TableData redone = validations;
    for (const JournalEntry& entry : entries) {
        const std::vector<int> out = cardsIn(entry.takenOut, shape.n);
        const std::set<int> takenOut(out.begin(), out.end());
        // Rows are visited downwards so removing one does not shift rows not yet visited; rows
        // with a null card are kept.
        for (int row = redone.rowCount(); row-- > 0;)
            if (!redone.isNull(cardCol, row) && takenOut.count(redone.intAt(cardCol, row)))
                redone.removeRow(row);
        // Within an entry, removals run before additions, and each entry sees the rows left by the
        // earlier ones.
        for (int card : cardsIn(entry.recorded, shape.n)) {
            const NumberOrder printed = order ? order->of(card) : NumberOrder::Mixed;
            const auto numbers = printedNumbers(rows, printed, card, shape.n, shape.k);
            if (!numbers)
                return Status::fail(
                    QStringLiteral("a tabela de números não tem a cartela %1").arg(card));
            const int row = redone.appendRow();
            redone.setInt(cardCol, row, card);
            redone.setInt(batchCol, row, entry.batch);
            redone.setInt(entryCol, row, entry.entry);
            redone.setString(textCol, row, cardNumbersText(*numbers, shape.d));
            // Only as many number columns as both the numbers and the file allow are filled; a
            // negative column index marks an absent column and is skipped.
            for (size_t j = 0; j < numbers->size() && j < columns.numbers.size(); ++j)
                if (const int col = columns.numbers[j]; col >= 0)
                    redone.setString(col, row, formatNumber((*numbers)[j], shape.d));
        }
    }
    if (validatedListDigest(redone) != state.validated)
        return Status::fail(QStringLiteral("refeitas, as entradas não dão a lista do registro"));
    validations = std::move(redone);
    return Status::ok();
}

} // namespace zelvora
