#pragma once

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Status.h"

#include <QString>

#include <vector>

namespace zelvora {

class Dataset;

// How the cards are spread over the sheets: one after the other, or so that once the whole
// stack of sheets is cut at once each pile holds consecutive cards.
enum class SheetOrder { Normal, CutAndStack };

// One issuing: the cards first to last of a model, or the cards chosen one by one, with their
// numbers in one order.
struct IssuedCards {
    const RaffleModel* model = nullptr;
    int first = 1; // with chosen cards, the lowest of them
    int last = 1;  // with chosen cards, the highest of them
    NumberOrder order = NumberOrder::Ascending;
    SheetOrder sheetOrder = SheetOrder::Normal;
    std::vector<int> chosen; // cards to print in this order; empty prints first to last

    bool operator==(const IssuedCards&) const = default;
};

// The cards of `chosen` (in their order, none twice) of a model.
IssuedCards chosenCards(const RaffleModel& model, std::vector<int> chosen, NumberOrder order,
                        SheetOrder sheetOrder);

// The name files made from the issued card sheets start with, saying what they hold:
// "Cartelas 2000x5 de 1 a 500", "Cartelas 2000x5 avulsas 17, 230-233", "... em pilha".
QString cardSheetFileName(const IssuedCards& cards);

// The records of `selection` (1-based, the issued cards as selected for the sheets) in the order
// the sheets print them with `perSheet` cards per sheet: the chosen cards in their order, or
// all of them; then, when asked, in stack order (the rule of the stack files). Empty when the
// table's own order is the one. Fails, naming it, on a chosen card the selection lacks.
Status printingOrder(const IssuedCards& cards, Dataset& selection, int perSheet,
                     std::vector<int>& records);

// The cards of the records of `selection` (1-based, as printingOrder gives them) that reached
// the printer or a PDF: what the record of the order cards were printed in is told.
std::vector<int> cardsOfRecords(Dataset& selection, const std::vector<int>& records);

// Writes the numbers line (`Texto`) of every row of the model's open mixing table from the
// first card to the last (rows beyond the model's cards included), walking in `Cartela` order;
// starts at the first row when no row holds the first card. In mixed order a row lacking one of
// the model's numbers stops the walk with an error naming its card; the rows rewritten before
// it keep their new texts.
Status rewriteNumbersLines(Dataset& table, const RaffleModel& model, int firstCard,
                           int lastCard, NumberOrder order);

} // namespace zelvora
