#pragma once

#include "AuditJournal.h"
#include "CardNumbers.h"
#include "Dataset.h"
#include "KeptJournal.h"
#include "RaffleFiles.h"

namespace zelvora {

// The raffle's tables and the chosen model's parameters: the window opens them, and its
// validation and draw panels read and write them.
struct RaffleTables {
    Dataset model{modelFileName()};
    Dataset validations{validationsFileName()};
    Dataset mixingTable; // the chosen model's: its file name comes with the model
    Dataset drawList{QStringLiteral("Lista.cds")};
    // What was done to the tables, each step on the disk before its result is shown.
    AuditJournal journal{journalFileName()};
    RaffleFolderId folder; // the working folder, as the head kept outside it names it

    int cardCount = 0; // cards 1 to cardCount
    int spaceSize = 0; // numbers in the model's space, 10 to the power `digits`
    int digits = 0;    // digits per number
    int numbersPerCard = 0;
    MixingRows mixingRows; // the open mixing table's numbers, by card
    QString takingPart;    // the cards of the draw list written last, as ranges

    int unsavedValidations = 0; // cards recorded or taken out since ValRifa.cds was written

    Status writeValidations()
    {
        Status written = validations.flush();
        if (written)
            unsavedValidations = 0;
        return written;
    }

    // The order the chosen model's cards were printed in, as the journal holds it; nothing
    // until Emissar's record or the organiser's answer was recorded.
    const ModelPrintOrder* printOrder() const
    {
        const std::optional<ModelPrintOrder>& order = journal.state().printOrder;
        return order && order->cards == cardCount ? &*order : nullptr;
    }
    // A card's numbers as they were printed; nothing when the order is not known or the
    // mixing table lacks them.
    std::optional<std::vector<int>> printedNumbersOf(int card) const
    {
        const ModelPrintOrder* order = printOrder();
        if (!order)
            return std::nullopt;
        return printedNumbers(mixingRows, order->of(card), card, cardCount, numbersPerCard);
    }

    // The journal's head and state, kept outside the folder (draws, certificates, exit).
    void keepJournalHead()
    {
        if (journal.isOpen())
            (void)keepJournal(folder, journal.checkpoint());
    }
};

} // namespace zelvora
