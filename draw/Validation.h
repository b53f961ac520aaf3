#pragma once

#include "CardNumbers.h"
#include "TableData.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace zelvora {

// What the organiser typed in the card box: one card, or a group of consecutive cards
// ("30-47").
struct EntryRange {
    int first = 0;
    int last = 0;
    bool group = false;
};

struct Entry {
    enum class Kind {
        Nothing, // no card from 1 up is named ("", "abc", "0", "-5"): nothing happens
        Cards,   // `cards` says which
        Unclear, // a number with more than one card or range can hold ("126-127-128", "5x")
    };
    Kind kind = Kind::Nothing;
    EntryRange cards;
};

// A hyphen counts among the first 30 characters only, and the last card among the 25 after
// it; a last card below the first, or none, makes the group that one card ("47-x" too).
Entry parseEntry(const QString& text);

// A whole number typed in a box; 0 when the text is not one.
int numberOrZero(const QString& text);

} // namespace zelvora
