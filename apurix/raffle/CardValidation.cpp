#include "CardValidation.h"

#include "CardList.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CheckCode.h"
#include "RaffleTables.h"

#include <algorithm>

namespace zelvora {

// What one entry changed, so that it can be recorded in the journal or undone.
struct CardValidation::EntryChanges {
    std::vector<int> recorded;
    std::vector<int> codeChecked; // recorded after their check code was checked
    QByteArray codeMac;           // the HMAC of the code confirmed (one card per entry)
    std::optional<ValidationTable::Removed> takenOut;
    int batch = 0;
    int entry = 0;
    bool written = false; // ValRifa.cds was written during the entry (a full batch)
    int unsavedBefore = 0;
};

CardValidation::CardValidation(RaffleTables& tables) : m_tables(tables) {}

CardValidation::~CardValidation()
{
    close();
}

const RaffleKey& CardValidation::open()
{
    m_model = modelWithCards(m_tables.cardCount, m_tables.numbersPerCard);
    m_key = readRaffleKey();
    return m_key;
}

void CardValidation::close()
{
    m_key.bytes.fill('\0');
    m_key = RaffleKey();
}

QString CardValidation::modelName() const
{
    return m_model ? modelShortName(*m_model)
                   : QStringLiteral("%1 cartelas").arg(m_tables.cardCount);
}

// A code is checked for one card, under the folder's key.
CodeCheck CardValidation::codeCheck(const EntryRange& cards) const
{
    if (cards.group)
        return CodeCheck::ForAGroup;
    if (m_key.state == RaffleKey::State::Missing)
        return CodeCheck::NoKey;
    return m_key.ready() ? CodeCheck::Possible : CodeCheck::KeyUnusable;
}

ValidationOutcome CardValidation::validate(const ValidationRequest& request)
{
    using Stop = ValidationOutcome::Stop;
    ValidationOutcome outcome;
    EntryChanges changes;
    changes.unsavedBefore = m_tables.unsavedValidations;
    const EntryRange& cards = request.cards;
    // Within one entry a batch and entry pair found free stays free: cards of a group are
    // recorded without them, and a single card is the entry's only one.
    bool pairFree = false;
    auto stop = [&](Stop why, int card) {
        outcome.stop = why;
        outcome.card = card;
    };
    for (int c = cards.first; c <= cards.last && outcome.stop == Stop::None; ++c) {
        if (c > m_tables.cardCount) {
            stop(Stop::OverLimit, c);
        } else if (std::optional<ValidatedCard> validated = m_tables.validations.find(c)) {
            // "47-" names one card: it may be taken out like a card typed alone.
            if (cards.first == cards.last) {
                stop(Stop::AlreadyValidated, c);
                outcome.validated = std::move(validated);
            }
        } else if (request.batch > 0 && !pairFree
                   && m_tables.validations.holdsBatchEntry(request.batch, request.entry)) {
            stop(Stop::BatchEntryTaken, c);
        } else if (request.code.isEmpty() && m_tables.journal.state().codeRequired) {
            stop(Stop::CodeMissing, c);
        } else if (!request.code.isEmpty() && !codeMatches(c, request.code)) {
            stop(Stop::CodeRefused, c);
            outcome.codeRefusal = refuseCode(c, request.code);
        } else if (recordCard(c, request, outcome)) {
            pairFree = request.batch > 0;
            outcome.recorded.push_back(c);
            changes.recorded.push_back(c);
            if (!request.code.isEmpty()) {
                changes.codeChecked.push_back(c);
                changes.codeMac = checkCodeMac(
                    m_key.bytes, typedCheckCode(request.code).value_or(request.code));
            }
            if (!cards.group) {
                changes.batch = request.batch;
                changes.entry = request.entry;
            }
            // A full batch reaches the disk at once.
            if (request.entry == entriesPerBatch) {
                outcome.written = m_tables.writeValidations();
                changes.written = true;
            }
        } else {
            outcome.card = c;
        }
    }
    if (changes.recorded.empty())
        return outcome;
    if (const Status recorded = recordEntry(changes); !recorded) {
        undo(changes);
        outcome.stop = Stop::NotRecorded;
        outcome.problem = recorded.message();
        outcome.recorded.clear();
        outcome.written = changes.written ? m_tables.writeValidations() : Status::ok();
        return outcome;
    }
    // Every entry that recorded a card reaches the disk before the next one.
    outcome.written = m_tables.writeValidations();
    return outcome;
}

CardValidation::TakeOut CardValidation::takeOut(int card)
{
    TakeOut result;
    EntryChanges changes;
    changes.unsavedBefore = m_tables.unsavedValidations;
    changes.takenOut = m_tables.validations.remove(card);
    if (!changes.takenOut)
        return result;
    ++m_tables.unsavedValidations;
    changes.batch = changes.takenOut->card.batch.value_or(0);
    changes.entry = changes.takenOut->card.entry.value_or(0);
    result.recorded = recordEntry(changes);
    if (!result.recorded) {
        undo(changes);
        return result;
    }
    result.done = true;
    result.written = m_tables.writeValidations();
    return result;
}

Status CardValidation::requireCode(bool required)
{
    return m_tables.requireCode(required);
}

// Emissar prints a card's numbers mixed or in ascending order, and the code binds them as
// printed: the code of either order is the card's.
bool CardValidation::codeMatches(int card, const QString& typed) const
{
    const std::optional<QString> code = typedCheckCode(typed);
    if (!code || !m_model)
        return false; // no card of a model outside the catalogue was ever printed with a code
    std::vector<std::vector<int>> printed{
        ascendingNumbers(card, m_tables.cardCount, m_tables.numbersPerCard)};
    if (std::optional<std::vector<int>> mixed =
            mixedNumbers(m_tables.mixingRows, card, m_tables.numbersPerCard))
        printed.push_back(std::move(*mixed));
    return std::any_of(printed.begin(), printed.end(), [&](const std::vector<int>& numbers) {
        return checkCode(m_key.bytes, *m_model, card, numbersLine(numbers, m_tables.digits))
            == *code;
    });
}

// A code that is not the card's is refused, and the refusal recorded: a forged card leaves a
// trace.
ValidationOutcome::CodeRefusal CardValidation::refuseCode(int card, const QString& typed)
{
    const std::optional<QString> code = typedCheckCode(typed);
    const QString reason = code ? QStringLiteral("não confere com ela")
                                : QStringLiteral("não tem a forma de um código de verificação");
    return {code.value_or(typed), code.has_value(),
            m_tables.journal.append(JournalEvent::ValidationRefused,
                                    journalData::validationRefused(card, typed, reason))};
}

bool CardValidation::recordCard(int card, const ValidationRequest& request,
                                ValidationOutcome& outcome)
{
    const std::optional<std::vector<int>> numbers = m_tables.printedNumbersOf(card);
    if (!numbers) {
        outcome.stop = ValidationOutcome::Stop::NoNumbers;
        return false;
    }
    ValidatedCard validated{card, 0, 0, cardNumbersText(*numbers, m_tables.digits), {}};
    for (int n : *numbers)
        validated.numbers.push_back(formatNumber(n, m_tables.digits));
    if (!request.cards.group) {
        validated.batch = request.batch;
        validated.entry = request.entry;
    }
    if (const Status added = m_tables.validations.add(validated); !added) {
        outcome.stop = ValidationOutcome::Stop::NotTaken;
        outcome.problem = added.message();
        return false;
    }
    ++m_tables.unsavedValidations;
    return true;
}

Status CardValidation::recordEntry(const EntryChanges& changes)
{
    std::vector<int> recorded = changes.recorded;
    std::sort(recorded.begin(), recorded.end()); // the journal lists them in card order
    const ValidationRecord record{cardListText(recorded),
                                  changes.takenOut ? QString::number(changes.takenOut->card.card)
                                                   : QString(),
                                  changes.batch,
                                  changes.entry,
                                  validatedListDigest(m_tables.validations.data()),
                                  cardListText(changes.codeChecked),
                                  changes.codeMac};
    return m_tables.journal.append(JournalEvent::Validation, journalData::validation(record));
}

// The table goes back to what it held before the entry.
void CardValidation::undo(const EntryChanges& changes)
{
    for (int card : changes.recorded)
        (void)m_tables.validations.remove(card);
    if (changes.takenOut)
        (void)m_tables.validations.putBack(*changes.takenOut);
    m_tables.unsavedValidations = changes.unsavedBefore;
}

bool batchIsFull(int entry)
{
    return entry >= entriesPerBatch;
}

NextBatchEntry nextBatchEntry(int batch, int entry, bool newBatch)
{
    NextBatchEntry next;
    qint64 nextEntry = entry;
    if (newBatch && batchIsFull(entry)) {
        next.batch = qint64(batch) + 1;
        nextEntry = 0;
    }
    if (batch > 0)
        next.entry = nextEntry + 1;
    return next;
}

} // namespace zelvora
