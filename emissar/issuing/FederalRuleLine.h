#pragma once

#include "Status.h"

#include <QString>

namespace zelvora {

struct RaffleModel;

// The line the cards of `model` print for the Loteria Federal draw rule declared in Apurix,
// read from the working folder now. Fails, saying why in Portuguese, when the folder holds no
// rule, a rule of another model, or a file that cannot be read; `leaveOut` tells the user how to
// issue without the line ("desmarque ...").
Status federalRuleLine(const RaffleModel& model, const QString& leaveOut, QString& line);

} // namespace zelvora
