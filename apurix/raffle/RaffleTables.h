#pragma once

#include "AuditJournal.h"
#include "CardNumbers.h"
#include "Dataset.h"
#include "DrawList.h"
#include "KeptJournal.h"
#include "ModelTable.h"
#include "RaffleFiles.h"
#include "ValidationTable.h"

#include <QJsonObject>

namespace zelvora {

// The raffle's tables and the chosen model's parameters, and what is recorded of them: the
// window opens them, and its validation and draw panels read and write them. Every operation
// here writes its journal line before anything shows it.
struct RaffleTables {
    ModelTable model;
    ValidationTable validations;
    Dataset mixingTable; // the chosen model's: its file name comes with the model
    DrawListTable drawList;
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

    // Writes and closes the model and validation tables. A table that could not be written
    // stays open with its rows; the first failure is returned.
    Status closeTables()
    {
        const Status modelClosed = model.close();
        const Status validationsClosed = validations.close();
        if (validationsClosed)
            unsavedValidations = 0;
        return modelClosed ? validationsClosed : modelClosed;
    }

    Status writeValidations()
    {
        Status written = validations.flush();
        if (written)
            unsavedValidations = 0;
        return written;
    }

    // The chosen model's shape (card count, numbers per card, digits, number space) from the
    // open model table, and its mixing table opened read only: what validating and drawing
    // read. The mixing table of 100 numbers is built in when its file is missing, as Emissar
    // builds it.
    struct ModelOpening {
        enum class Problem {
            None,
            MixingTableNotClosed, // the table open before could not be written
            UnknownCardCount,
            MixingTableMissing,
            MixingTableUnreadable,
        };
        Problem problem = Problem::None;
        Status status = Status::ok(); // why, but for MixingTableMissing
    };
    ModelOpening openChosenModel();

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

    // The validated cards as the program holds them, or as ValRifa.cds holds them; nothing
    // when the file cannot be read.
    std::optional<ListDigest> storedValidations() const;

    // A draw, with the cards that took part so it can be redone from its line alone; the head
    // is kept outside the folder at once, so the draw cannot be cut off the journal unseen.
    Status recordDraw(DrawResult result);

    // Whether a card is validated only with its check code, declared in the journal.
    Status requireCode(bool required);

    // Emissar's record of the order the model's cards were printed in (OrdemCartelas.cds),
    // recorded in the journal when the journal does not hold it yet. `read` says why the file
    // could not be read; `recorded` why the journal line could not be written.
    struct PrintOrderReading {
        Status read = Status::ok();
        Status recorded = Status::ok();
        bool needsAnswer = false; // no record and no earlier answer: the organiser is asked
    };
    PrintOrderReading takeEmissarPrintOrder();
    // The organiser's answer for a folder without Emissar's record: every card in one order.
    Status recordAnsweredPrintOrder(NumberOrder order);

    // The entries the user left without writing them to ValRifa.cds, recorded as discarded so
    // the file and the journal agree again; false when there were none or the line could not
    // be written (the next start then completes them from the journal).
    bool recordDiscardedEntries();
};

} // namespace zelvora
