#pragma once

#include "AuditJournal.h"
#include "EntryRecovery.h"
#include "RaffleTables.h"

#include <optional>

namespace zelvora {

// The journal's last entries that ValRifa.cds lacked after a stop between the two, redone in
// the file and recorded.
struct EntryCompletion {
    int firstLine = 0; // the entries' lines in the journal
    int lastLine = 0;
    int entries = 0;
    EntryCards cards;
    Status written = Status::ok();  // ValRifa.cds; when not, a later start completes them
    Status recorded = Status::ok(); // the journal line saying so
};

// ValRifa.cds unlike the journal's last state in any other way.
struct ValidationsDifference {
    int line = 0;         // the journal's line of its last state
    ListDigest inJournal; // the list that line holds
    ListDigest inFile;
    Status recorded = Status::ok();
};

// What opening the folder's journal found, each finding with the line that records it, or
// why that line could not be written. Nothing found is ever put back in a file, except the
// entries a crash kept from ValRifa.cds.
struct JournalStart {
    JournalOpening opening;
    Status startedRecorded = Status::ok(); // the first line of a folder from before the journal
    // The head this program last kept for the folder, when the journal no longer holds it.
    std::optional<JournalHead> headLost;
    Status headRecorded = Status::ok();
    std::optional<EntryCompletion> completion;
    std::optional<ValidationsDifference> validations;
    std::optional<QString> federalRuleFound; // RegraFederal.cds unlike the declared rule
    Status federalRecorded = Status::ok();
    std::optional<ModelState> modelFound; // Modelo.cds unlike the journal's model,
    std::optional<ModelState> modelInJournal; // which was this
    Status modelRecorded = Status::ok();
};

// Opens the journal of the working folder (from the checkpoint kept outside it where that
// still holds), compares its end with the head kept and the table files with its last state,
// completes entries a crash kept from ValRifa.cds, records every finding and keeps the head.
JournalStart startJournal(RaffleTables& tables);

} // namespace zelvora
