#pragma once

#include "Catalogue.h"
#include "Status.h"

#include <QString>

namespace zelvora {

class Dataset;

enum class NumberOrder { Ascending, Mixed };

// One issuing: the cards first to last of a model, with their numbers in one order.
struct IssuedCards {
    const RaffleModel* model = nullptr;
    int first = 1;
    int last = 1;
    NumberOrder order = NumberOrder::Ascending;

    bool operator==(const IssuedCards&) const = default;
};

// The name files made from the issued card sheets start with, saying what they hold:
// "Cartelas 2000x5 de 1 a 500".
QString cardSheetFileName(const IssuedCards& cards);

// Writes the numbers line (`Texto`) of every row of the model's open mixing table from the
// first card to the last (rows beyond the model's cards included), walking in `Cartela` order;
// starts at the first row when no row holds the first card. In mixed order a row lacking one of
// the model's numbers stops the walk with an error naming its card; the rows rewritten before
// it keep their new texts.
Status rewriteNumbersLines(Dataset& table, const RaffleModel& model, int firstCard,
                           int lastCard, NumberOrder order);

} // namespace zelvora
