#pragma once

#include "CardNumbers.h"
#include "JournalEvents.h"
#include "Status.h"
#include "TableData.h"

#include <span>

namespace zelvora {

// The journal is written before ValRifa.cds, so it is the log to redo from: when the program
// stops between the two (a crash, a kill, a full disk), the file is the list as it was before
// the journal's last entries.

// The journal's last entries that a file with the list `found` lacks: from the latest entry
// whose list before it was `found`, to the last. Empty when the file is the journal's list, or
// unlike any list before an entry (changed some other way).
std::span<const JournalEntry> entriesLacking(const JournalState& state, const ListDigest& found);

// The cards those entries recorded and took out.
EntryCards cardsOfEntries(std::span<const JournalEntry> entries, int lastCard);

// Redoes the entries in the validations' rows: the cards taken out removed, the cards recorded
// added with their batch, entry and numbers as printed (the order the journal holds for the
// model). Fails, leaving the rows as they were, when the list that comes out is not the one
// the journal holds after them.
Status redoEntries(std::span<const JournalEntry> entries, const JournalState& state,
                   const MixingRows& rows, TableData& validations);

} // namespace zelvora
