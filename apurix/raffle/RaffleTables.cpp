/*
 * These are the table operations that need more than a line. They read the validated list from
 * memory or from ValRifa.cds, open the chosen model's shape and mixing table, and append journal
 * lines for draws, the code requirement, the print order and discarded entries. Every journal
 * operation returns the append's status, and those that depend on journal state read it through
 * journal.state().
 */
#include "RaffleTables.h"

#include "Catalogue.h"
#include "EntryRecovery.h"
#include "FileNames.h"
#include "MixingTable.h"
#include "PrintOrders.h"
#include "RaffleHashes.h"

namespace zelvora {

std::optional<ListDigest> RaffleTables::storedValidations() const
{
    // An open table answers from memory, so cards not yet written to ValRifa.cds are counted;
    // otherwise the file is read, and an unreadable file gives nothing.
    if (validations.isOpen())
        return validatedListDigest(validations.data());
    ListDigest digest;
    if (!validatedListDigestOfFile(validations.fileName(), digest))
        return std::nullopt;
    return digest;
}

RaffleTables::ModelOpening RaffleTables::openChosenModel()
{
    using Problem = ModelOpening::Problem;
    cardCount = model.settings().value_or(ModelSettings{}).cards;
    // Read only: at most the built-in rows are written, as Emissar does.
    if (Status closed = mixingTable.close(); !closed)
        return {Problem::MixingTableNotClosed, closed};
    const ModelShape shape = shapeFromCardCount(cardCount);
    // The count must belong to a catalogue model with the shape's numbers per card, or no mixing
    // table is opened.
    if (!modelWithCards(cardCount, shape.k))
        return {Problem::UnknownCardCount,
                Status::fail(QStringLiteral("O arquivo %1 guarda um número de cartelas (%2) que "
                                            "nenhum modelo tem.")
                                 .arg(model.fileName())
                                 .arg(cardCount))};
    spaceSize = shape.m;
    digits = shape.d;
    numbersPerCard = shape.k;
    mixingTable.setFileName(shape.mixingTable.toString());
    // Emissar writes the 100-number table from the same built-in rows when it first starts.
    mixingTable.setBuiltInData(spaceSize == 100 ? std::function(fillBuiltinCart100) : nullptr);
    // Only the 100-number table can do without its file, since the built-in rows fill it; this
    // problem carries an ok status.
    if (spaceSize != 100 && !fileExistsAnyCase(mixingTable.fileName()))
        return {Problem::MixingTableMissing, Status::ok()};
    Status opened = mixingTable.open();
    if (opened)
        opened = requireMixingFields(mixingTable, numbersPerCard);
    // A table that opened but lacks the fields is closed again, so no half-checked table stays
    // open.
    if (!opened) {
        (void)mixingTable.close();
        return {Problem::MixingTableUnreadable, opened};
    }
    mixingRows = mixingRowsOf(mixingTable.data());
    return {};
}

Status RaffleTables::recordDraw(DrawResult result)
{
    // The draw line carries the cards of the last draw list, so it can be redone from that line
    // alone.
    result.takingPart = takingPart;
    Status recorded = journal.append(drawEvent(result), journalData::draw(result));
    if (recorded)
        keepJournalHead();
    return recorded;
}

Status RaffleTables::requireCode(bool required)
{
    return journal.append(JournalEvent::CodeRequirement, journalData::codeRequirement(required));
}

RaffleTables::PrintOrderReading RaffleTables::takeEmissarPrintOrder()
{
    PrintOrderReading reading;
    // With no journal or an unknown card count, the reading keeps its defaults: both statuses ok,
    // and no question is asked.
    if (!journal.isOpen() || !modelWithCards(cardCount, shapeFromCardCount(cardCount).k))
        return reading;
    PrintOrders orders;
    reading.read = PrintOrders::readFile(PrintOrders::fileName(), orders);
    const std::vector<PrintedRun>& runs = orders.runsOf(cardCount);
    const ModelPrintOrder* known = printOrder();
    // The organiser is asked only when the file has no runs for this card count and the journal
    // holds no order; a file that could not be read counts as having no runs.
    reading.needsAnswer = runs.empty() && !known;
    if (runs.empty())
        return reading;
    const ModelPrintOrder fromFile{cardCount, coveringRuns(runs, cardCount), false};
    // A line is appended only for a new or changed order, so repeated starts with the same
    // OrdemCartelas.cds add no duplicate lines.
    if (!known || *known != fromFile)
        reading.recorded = journal.append(
            JournalEvent::PrintOrder, journalData::printOrder(fromFile, PrintOrders::fileName()));
    return reading;
}

Status RaffleTables::recordAnsweredPrintOrder(NumberOrder order)
{
    // One run covers every card, e.g. 500 cards give 1 to 500 in the chosen order; true marks the
    // order as answered rather than read from Emissar's file.
    const ModelPrintOrder answered{cardCount, {{1, cardCount, order}}, true};
    return journal.append(JournalEvent::PrintOrder,
                          journalData::printOrder(answered, answeredPrintOrderSource()));
}

bool RaffleTables::recordDiscardedEntries()
{
    ListDigest file;
    if (!validatedListDigestOfFile(validations.fileName(), file))
        return false;
    const JournalState& state = journal.state();
    // The lost entries are the journal's last entries missing from the file's list. Their line
    // range, cards recorded and taken out, and the file's digest as the new state are recorded as
    // discarded.
    const std::span<const JournalEntry> lost = entriesLacking(state, file);
    if (lost.empty() || !state.model)
        return false;
    const EntryCards cards = cardsOfEntries(lost, state.model->cards);
    return journal
        .append(JournalEvent::ValidationsDiscarded,
                journalData::entriesRedone(lost.front().line, lost.back().line, cards.recorded,
                                           cards.takenOut, file))
        .isOk();
}

} // namespace zelvora
