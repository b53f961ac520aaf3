#pragma once

#include "Status.h"

#include <QtGlobal>

class QTextDocument;

namespace zelvora {

// Far more characters than any card shows: a longer text is no card text, and laying it out on
// every card would hold the issuing for hours. Each paragraph's end counts as one.
inline constexpr qsizetype largestCardText = 20000;

// Fails, naming the limit, when the card text holds more characters than that.
Status checkCardTextSize(const QTextDocument& text);

} // namespace zelvora
