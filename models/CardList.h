#pragma once

#include "Status.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace zelvora {

// A list of cards as users type it and as the programs write it: "17, 230-233, 1999".

// The cards in the order given, runs of consecutive ascending cards written "first-last".
QString cardListText(const std::vector<int>& cards);

// Reads a typed list of cards and intervals ("230-233") separated by commas or semicolons, each
// card from 1 to `lastCard` and none twice; `cards` receives them in the order typed. A
// failure names the part at fault, and `cards` is then empty.
Status readCardList(QStringView text, int lastCard, std::vector<int>& cards);

} // namespace zelvora
