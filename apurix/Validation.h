#pragma once

#include "TableData.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace zelvora {

// Cartela, Lote, Lan, Texto, N1 to N5: one record per validated (sold) card.
QList<FieldDef> validationFields();

// What the organiser typed in the card box: one card, or a group of consecutive cards
// ("30-47").
struct EntryRange {
    int first = 0;
    int last = 0;
    bool group = false;
};

// Nothing when the text names no card from 1 up. A hyphen counts among the first 30
// characters only; a last card below the first, or none, makes the group that one card.
std::optional<EntryRange> parseEntry(const QString& text);

// A whole number typed in a box; 0 when the text is not one.
int numberOrZero(const QString& text);

// A card's numbers written with d digits each, joined by two blanks.
QString cardNumbersText(std::span<const int> values, int d);

} // namespace zelvora
