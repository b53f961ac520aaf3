#include "JournalStart.h"

#include "CdsFormat.h"
#include "FileNames.h"
#include "MixingTable.h"
#include "RaffleHashes.h"
#include "Validation.h"
#include "ValidationTable.h"

#include <QDir>

namespace zelvora {

namespace {

// Redoes in ValRifa.cds the journal's entries it lacks, and records that it did; nothing when
// the file is not the list before some of the journal's last entries.
std::optional<EntryCompletion> completeLostEntries(RaffleTables& tables, const ListDigest& found)
{
    const JournalState& state = tables.journal.state();
    const std::span<const JournalEntry> lost = entriesLacking(state, found);
    if (lost.empty() || !state.model || tables.validations.isOpen())
        return std::nullopt;
    const ModelShape shape = shapeFromCardCount(state.model->cards);
    TableData validations, mixing;
    const QString mixingFile = shape.mixingTable.toString();
    if (fileExistsAnyCase(mixingFile)) {
        if (!readCdsFile(resolveFileName(mixingFile), mixing))
            return std::nullopt;
    } else if (shape.m == 100) {
        fillBuiltinCart100(mixing);
    }
    const QString file = resolveFileName(tables.validations.fileName());
    if (fileExistsAnyCase(file) && !readCdsFile(file, validations))
        return std::nullopt;
    if (validations.fieldCount() == 0)
        validations.define(validationFields());
    if (!redoEntries(lost, state, mixingRowsOf(mixing), validations))
        return std::nullopt;
    EntryCompletion done;
    done.firstLine = lost.front().line;
    done.lastLine = lost.back().line;
    done.entries = int(lost.size());
    done.cards = cardsOfEntries(lost, shape.n);
    const QJsonObject data = journalData::entriesRedone(
        done.firstLine, done.lastLine, done.cards.recorded, done.cards.takenOut, state.validated);
    done.written = replaceFile(file, writeCds(validations));
    if (done.written)
        done.recorded = tables.journal.append(JournalEvent::ValidationsRecovered, data);
    return done;
}

// The journal must still hold the last line this program wrote in the folder: lines cut off
// its end, or a journal replaced or deleted, leave no trace in the chain itself.
void checkHead(RaffleTables& tables, const JournalHead& kept, JournalStart& start)
{
    static const QString kFound[] = {QString(), QString(), QStringLiteral("gone"),
                                     QStringLiteral("shorter"), QStringLiteral("different")};
    const QString found = kFound[int(start.opening.head)];
    if (found.isEmpty())
        return;
    start.headLost = kept;
    start.headRecorded = tables.journal.append(
        JournalEvent::HeadDiffers,
        journalData::headDiffers(found, kept.lines, kept.hash, kept.time, start.opening.linesFound));
}

// Files that disagree with the journal are recorded, never put back, unless the validations
// are exactly the list before the journal's last entries: the program stopped between the
// journal and the file, and the entries are completed from the journal.
void checkFiles(RaffleTables& tables, const std::optional<ListDigest>& validations,
                JournalStart& start)
{
    AuditJournal& journal = tables.journal;
    if (validations && *validations != journal.state().validated) {
        start.completion = completeLostEntries(tables, *validations);
        if (!start.completion) {
            const JournalState& state = journal.state();
            start.validations = ValidationsDifference{state.validatedLine, state.validated,
                                                      *validations, Status::ok()};
            start.validations->recorded =
                journal.append(JournalEvent::FilesDiffer,
                               journalData::validationsDiffer(state.validated, *validations));
        }
    }
    // What Emissar prints on the cards must be the rule the journal holds; recorded once.
    const QString found = federalRuleFileTextOf(federalRuleFileName());
    const QString recorded = declaredFederalRuleFileText(journal.state());
    if (found != recorded) {
        start.federalRuleFound = found;
        if (journal.state().federalFileFound != found)
            start.federalRecorded = journal.append(
                JournalEvent::FilesDiffer, journalData::federalRuleDiffers(recorded, found));
    }
    // A Modelo.cds that cannot be read is told when the window opens it.
    std::optional<ModelState> model;
    if (readModelFile(tables.model.fileName(), model) && model &&
        model != journal.state().model) {
        start.modelFound = model;
        start.modelInJournal = journal.state().model;
        start.modelRecorded = journal.append(
            JournalEvent::FilesDiffer, journalData::modelDiffers(journal.state().model, *model));
    }
}

} // namespace

JournalStart startJournal(RaffleTables& tables)
{
    JournalStart start;
    AuditJournal& journal = tables.journal;
    tables.folder = raffleFolderId(QDir::currentPath());
    const std::optional<KeptJournal> kept = readKeptJournal(tables.folder);
    start.opening = journal.open(kept ? std::optional(kept->checkpoint) : std::nullopt);
    if (!start.opening.status)
        return start;
    const std::optional<ListDigest> validations = tables.storedValidations();
    if (!start.opening.existed) {
        // A folder from before the journal: its first line records what was there.
        std::optional<ModelState> model;
        (void)readModelFile(tables.model.fileName(), model);
        start.startedRecorded = journal.append(
            JournalEvent::Started,
            journalData::started(validations.value_or(validatedListDigest({})), model));
    }
    if (kept)
        checkHead(tables, kept->checkpoint.head, start);
    if (start.opening.existed)
        checkFiles(tables, validations, start);
    tables.keepJournalHead();
    return start;
}

} // namespace zelvora
