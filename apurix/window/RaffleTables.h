#pragma once

#include "AuditJournal.h"
#include "Dataset.h"

namespace zelvora {

// The raffle's tables and the chosen model's parameters: the window opens them, and its
// validation and draw panels read and write them.
struct RaffleTables {
    Dataset model{QStringLiteral("Modelo.cds")};
    Dataset validations{validationsFileName()};
    Dataset mixingTable; // the chosen model's: its file name comes with the model
    Dataset drawList{QStringLiteral("Lista.cds")};
    // What was done to the tables, each step on the disk before its result is shown.
    AuditJournal journal{journalFileName()};

    int cardCount = 0; // cards 1 to cardCount
    int spaceSize = 0; // numbers in the model's space, 10 to the power `digits`
    int digits = 0;    // digits per number
    int numbersPerCard = 0;

    int unsavedValidations = 0; // cards recorded or taken out since ValRifa.cds was written

    Status writeValidations()
    {
        Status written = validations.flush();
        if (written)
            unsavedValidations = 0;
        return written;
    }
};

} // namespace zelvora
