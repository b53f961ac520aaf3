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

// The stored rows of the model's open mixing table (indexed on `Cartela`) holding the issued
// cards, in the order the sheets print them with `perSheet` cards per sheet: the chosen cards
// in their order, or the interval in card order; then, when asked, in stack order (the rule of
// the stack files). Fails, naming it, on a chosen card the table lacks.
Status issuedRows(const IssuedCards& cards, Dataset& table, int perSheet, std::vector<int>& rows);

// Writes the numbers line (`Texto`) of every row of the model's open mixing table from the
// first card to the last (rows beyond the model's cards included), walking in `Cartela` order;
// starts at the first row when no row holds the first card. A line already holding its text is
// left as it is, so that issuing the same cards again changes nothing. In mixed order a row
// lacking one of the model's numbers stops the walk with an error naming its card; the rows
// rewritten before it keep their new texts.
Status rewriteNumbersLines(Dataset& table, const RaffleModel& model, int firstCard,
                           int lastCard, NumberOrder order);

} // namespace zelvora
