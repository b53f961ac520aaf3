#pragma once

#include "CardNumbers.h"
#include "Catalogue.h"
#include "TableData.h"

#include <vector>

namespace zelvora {

// One line of the number list: a number of one of the model's cards and that card.
struct ListedNumber {
    int value;  // the number as printed, read back as an integer (0 for the all-zero number)
    int stored; // as the mixing table holds it, 1 to m
    int card;
};

// The numbers of the model's cards 1 to n (mixed order, as the mixing table gives them) whose
// value lies from `first` to `last`, ordered by value. An empty range gives nothing.
std::vector<ListedNumber> listNumbers(const MixingRows& rows, const RaffleModel& model, int first,
                                      int last);

// `Numero` (string of the model's declared width) and `Cartela`.
QList<FieldDef> numberListFields(const RaffleModel& model);

// The list table's rows, in the order given.
TableData numberListTable(const RaffleModel& model, const std::vector<ListedNumber>& numbers);

} // namespace zelvora
