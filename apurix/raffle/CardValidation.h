#pragma once

#include "RaffleKey.h"
#include "Status.h"
#include "Validation.h"
#include "ValidationTable.h"

#include <QString>

#include <optional>
#include <vector>

namespace zelvora {

struct RaffleModel;
struct RaffleTables;

// What the organiser typed for one validation entry: a card or a group of cards, the batch and
// entry boxes, and the check code typed (or scanned) with a single card.
struct ValidationRequest {
    EntryRange cards;
    int batch = 0;
    int entry = 0;
    QString code; // as typed, without blanks around it; empty when none
};

// How an entry ended. Cards recorded before it stopped stay recorded, in the table and the
// journal, unless the journal could not take the entry: then nothing of it stays.
struct ValidationOutcome {
    enum class Stop {
        None,             // every card of the entry was dealt with
        OverLimit,        // `card` is above the model's last card
        AlreadyValidated, // `card` was typed alone and is validated already: see `validated`
        BatchEntryTaken,  // the batch and entry typed are another card's
        CodeMissing,      // the raffle requires the check code, and none was typed
        CodeRefused,      // the code typed is not `card`'s (`codeRefusal`)
        NoNumbers,        // the mixing table lacks `card`'s numbers
        NotTaken,         // the table did not take `card`: `problem` says why
        NotRecorded,      // the journal could not take the entry: `problem`; nothing stays
    };
    Stop stop = Stop::None;
    int card = 0;                // where it stopped
    std::vector<int> recorded;   // cards recorded, in the order typed
    std::optional<ValidatedCard> validated; // AlreadyValidated: the card's record
    struct CodeRefusal {
        QString code;       // the code as read, or as typed when it has no code's form
        bool wellFormed = false;
        Status recorded;    // the refusal's journal line
    };
    std::optional<CodeRefusal> codeRefusal;
    QString problem;
    Status written = Status::ok(); // ValRifa.cds written after the entry
};

// Where a code typed with an entry cannot be checked.
enum class CodeCheck { Possible, ForAGroup, NoKey, KeyUnusable };

// The validation of the sold cards: each entry recorded in the validation table and, before the
// window shows it, in the journal; an entry the journal cannot take is undone, so the table
// never holds what the journal does not.
class CardValidation {
public:
    explicit CardValidation(RaffleTables& tables);
    ~CardValidation();

    // Reads the raffle key (only Emissar makes it: without one, cards are validated without
    // their codes). The key as read tells what to say of it.
    const RaffleKey& open();
    // The key goes: the secret does not linger after the validation.
    void close();

    CodeCheck codeCheck(const EntryRange& cards) const;
    const RaffleKey& key() const { return m_key; }
    // The model's short name as a QR code of its cards names it.
    QString modelName() const;

    ValidationOutcome validate(const ValidationRequest& request);
    // Takes a validated card out; the journal records it as an entry of its own. `recorded` is
    // the journal's error, with nothing taken out; `written` whether ValRifa.cds was then written.
    struct TakeOut {
        bool done = false; // false too for a card not validated
        Status recorded = Status::ok();
        Status written = Status::ok();
    };
    TakeOut takeOut(int card);
    // Whether a card is validated only with its check code, declared in the journal.
    Status requireCode(bool required);

private:
    struct EntryChanges;
    bool codeMatches(int card, const QString& code) const;
    ValidationOutcome::CodeRefusal refuseCode(int card, const QString& typed);
    bool recordCard(int card, const ValidationRequest& request, ValidationOutcome& outcome);
    Status recordEntry(const EntryChanges& changes);
    void undo(const EntryChanges& changes);

    RaffleTables& m_tables;
    const RaffleModel* m_model = nullptr; // the open model in the catalogue
    RaffleKey m_key;
};

// A batch holds 100 entries: at the 100th the organiser is asked whether a new batch starts.
constexpr int entriesPerBatch = 100;
bool batchIsFull(int entry);

// What the batch and entry boxes show after a single card was recorded with `batch` and `entry`
// (nothing where a box stays as it is): the next entry, of a new batch when the organiser
// started one. Wide enough not to overflow at the top.
struct NextBatchEntry {
    std::optional<qint64> batch;
    std::optional<qint64> entry;
};
NextBatchEntry nextBatchEntry(int batch, int entry, bool newBatch);

} // namespace zelvora
