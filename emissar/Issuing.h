#pragma once

#include "Catalogue.h"
#include "Status.h"

#include <QString>

namespace zelvora {

class Dataset;

enum class NumberOrder { Ascending, Mixed };

// A card interval typed by the user: a text that is not a whole number counts as 1.
int cardFromText(const QString& text);

// Writes the numbers line (`Texto`) of every row of the model's open mixing table from the
// first card to the last (rows beyond the model's cards included), walking in `Cartela` order;
// starts at the first row when no row holds the first card. In mixed order a row lacking one of
// the model's numbers stops the walk with an error naming its card; the rows rewritten before
// it keep their new texts.
Status rewriteNumbersLines(Dataset& table, const RaffleModel& model, int firstCard,
                           int lastCard, NumberOrder order);

} // namespace zelvora
