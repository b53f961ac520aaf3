#pragma once

#include "DrawResult.h"
#include "PrintOrders.h"
#include "RaffleHashes.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zelvora {

// What the journal records. The names are those written in the file's `event` member.
enum class JournalEvent {
    Started,              // "journal_started": the validations found when the journal began
    ModelChosen,          // "model_chosen"
    OptionsChanged,       // "options_changed": draw by the system or not, among which cards
    Reset,                // "reset": the validations set aside
    Validation,           // "validation": one entry of the validation panel
    ValidationRefused,    // "validation_refused": a card refused for its check code
    DrawOpened,           // "draw_opened": the draw list written
    SystemDraw,           // "system_draw"
    ManualDraw,           // "manual_draw"
    Break,                // "journal_break": lines found changed, removed or out of order
    PartialLine,          // "partial_line": an unfinished last line set aside
    FilesDiffer,          // "files_differ": a table file found unlike the journal's last state
    FederalRuleDeclared,  // "federal_rule_declared": the Loteria Federal rule, before the result
    FederalRuleWithdrawn, // "federal_rule_withdrawn": no longer drawn by the Loteria Federal
    FederalDraw,          // "federal_draw": the winner from the extraction's prizes
    PrintOrder,           // "print_order": the order the model's cards were printed in
    CodeRequirement,      // "code_requirement": whether a card needs its check code
    HeadDiffers,          // "head_differs": the journal lacks the last line the program wrote
    ValidationsRecovered, // "validations_recovered": entries ValRifa.cds lost in a crash, redone
    ValidationsDiscarded, // "validations_discarded": entries the user left without writing
};

QString eventName(JournalEvent event);
std::optional<JournalEvent> eventNamed(QStringView name);

// The model and the draw options, as Modelo.cds holds them.
struct ModelState {
    QString caption;
    int cards = 0;
    int numbersPerCard = 0;
    bool systemDraw = false;
    bool onlyValidated = true;

    friend bool operator==(const ModelState&, const ModelState&) = default;
};

// The order the chosen model's cards were printed in, as Emissar recorded it (OrdemCartelas.cds)
// or the organiser answered.
struct ModelPrintOrder {
    int cards = 0;
    std::vector<PrintedRun> runs; // every card of the model, in card order
    bool answered = false;        // told by the organiser: the folder had no record

    // The one order of every card; nothing when cards were printed in both.
    std::optional<NumberOrder> single() const;
    NumberOrder of(int card) const;
    friend bool operator==(const ModelPrintOrder&, const ModelPrintOrder&) = default;
};

// The Loteria Federal rule as declared, with the chances shown to the organiser then.
struct FederalDeclaration {
    int line = 0;
    QString time;
    FederalRule rule;
    QStringList fairness;
    bool withdrawn = false;   // the draw by the Loteria Federal was unticked
    bool afterResult = false; // made after a result of the extraction had been typed
};

// A draw as the journal recorded it, with what was recorded before it.
struct RecordedDraw {
    int line = 0;
    QString time;
    QByteArray hash; // the draw's line
    DrawResult result;
    std::optional<DrawScope> scope;
    std::optional<ModelState> model;
    std::optional<FederalDeclaration> federal; // the rule in force, for a Federal draw
    std::optional<ModelPrintOrder> order;      // the order the cards were printed in
};

// One entry of the validation panel: cards as lists ("30-47", "57").
struct ValidationRecord {
    QString recorded;
    QString takenOut;
    int batch = 0;
    int entry = 0;
    ListDigest validated;  // the whole list after the entry
    QString codeChecked{}; // the cards recorded with their check code checked; entries
                           // without codes leave it out
    QByteArray codeMac{};  // with a checked code: the raffle key's HMAC of it (hex)
};

// A validation entry as the journal holds it, with the validated list before and after it: an
// entry the file lost (a crash between the journal and the file, or a full disk) can be redone.
struct JournalEntry {
    int line = 0;
    QString recorded;
    QString takenOut;
    int batch = 0;
    int entry = 0;
    ListDigest before;
    ListDigest after;
};

// Something out of the ordinary the journal recorded, for the certificate and the check.
struct JournalNotice {
    int line = 0;
    JournalEvent event;
    QString text; // Portuguese, one sentence
};

// What the journal's lines say, read in order. What it keeps is bounded whatever the journal
// holds: the latest draws, the first notices, the entries since the file was last known whole.
struct JournalState {
    static constexpr int keptDraws = 100;
    static constexpr int keptNotices = 2000;
    static constexpr int keptEntries = 10000;

    std::optional<ModelState> model;
    std::optional<ModelPrintOrder> printOrder; // for the model chosen
    bool codeRequired = false;                 // a card is validated only with its check code
    ListDigest validated; // the validated cards after the last line that changed them
    int validatedLine = 0;
    // The validation entries since the validated list was last set another way, oldest first:
    // at least the latest keptEntries of them, at most twice as many (the older half is let go
    // at once, so that each entry is moved only once or twice).
    std::vector<JournalEntry> entries;
    std::optional<DrawScope> scope;
    std::vector<RecordedDraw> draws; // the latest ones, oldest first
    int drawCount = 0;
    int breaksRecordedUpTo = 0;         // lines up to this one were found broken, and that recorded
    std::vector<JournalNotice> notices; // the first ones
    int noticeCount = 0;
    // Notices that say a file or the journal was found changed: the check fails on them.
    std::vector<JournalNotice> faults;
    int faultCount = 0;
    std::map<int, QByteArray> codeMacs;        // cards validated with their check code: its HMAC
    std::optional<FederalDeclaration> federal; // the Loteria Federal rule in force
    bool federalResultTyped = false;           // since the model was chosen
    // What RegraFederal.cds held when it was last found unlike the declared rule, as
    // federalRuleFileText() says it; nothing since the rule was last declared or withdrawn. The
    // same difference is recorded once.
    std::optional<QString> federalFileFound;

    JournalState();
    void forgetFederal(); // a new model or a reset: no rule declared, no result typed
    // A line's event; data the program never writes is read as missing values.
    void apply(int line, const QString& time, const QByteArray& hash, JournalEvent event,
               const QJsonObject& data);
    bool codeChecked(int card) const { return codeMacs.count(card) > 0; }

    // The state as JSON and back, for the checkpoint Apurix keeps; nothing when the object is
    // not one this version wrote.
    QJsonObject toJson() const;
    static std::optional<JournalState> fromJson(const QJsonObject& json);

private:
    void notice(int line, JournalEvent event, const QString& text, bool fault = false);
    void setValidated(int line, const ListDigest& digest);
    void applyFilesDiffer(int line, const QJsonObject& data);
    void applyPrintOrder(int line, const QJsonObject& data);
};

// The cards entries recorded and took out, as lists ("30-47, 57"), and how a sentence names
// them: "validadas: 30-47; excluídas: 57".
struct EntryCards {
    QString recorded;
    QString takenOut;
};
QString describeEntryCards(const EntryCards& cards);

// How RegraFederal.cds reads, for comparing it with the journal: the rule's sentence, "nenhuma
// regra" when there is no file, or why it cannot be read.
QString federalRuleFileText(const std::optional<FederalRule>& rule, const Status& read);

// "informada pelo organizador": the source of a print order the organiser answered.
QString answeredPrintOrderSource();

// The data of each event, with the same member names the state reads.
namespace journalData {
QJsonObject started(const ListDigest& validated, const std::optional<ModelState>& model);
QJsonObject modelChosen(const ModelState& model);
QJsonObject optionsChanged(bool systemDraw, bool onlyValidated);
QJsonObject reset(const ListDigest& discarded);
QJsonObject validation(const ValidationRecord& entry);
// `code` as typed; `reason` says why it was refused.
QJsonObject validationRefused(int card, const QString& code, const QString& reason);
QJsonObject drawOpened(const DrawScope& scope);
// SystemDraw, ManualDraw or FederalDraw, as result.bySystem and result.federal say.
QJsonObject draw(const DrawResult& result);
QJsonObject federalRuleDeclared(const FederalRule& rule, const QString& model,
                                const QStringList& fairness);
QJsonObject journalBreak(int firstBadLine, int lastLine, const QString& reason);
QJsonObject partialLine(int bytes, const QByteArray& hash, const QString& keptIn);
QJsonObject validationsDiffer(const ListDigest& recorded, const ListDigest& found);
QJsonObject modelDiffers(const std::optional<ModelState>& recorded, const ModelState& found);
// RegraFederal.cds against the declared rule, each as federalRuleFileText() says it.
QJsonObject federalRuleDiffers(const QString& recorded, const QString& found);
QJsonObject printOrder(const ModelPrintOrder& order, const QString& source);
QJsonObject codeRequirement(bool required);
// What the kept head and the journal found say; `found` is "gone", "shorter" or "different".
QJsonObject headDiffers(const QString& found, int keptLines, const QByteArray& keptHash,
                        const QString& keptTime, int foundLines);
// Entries (journal lines first to last) redone in ValRifa.cds, or left without writing it.
QJsonObject entriesRedone(int firstLine, int lastLine, const QString& recorded,
                          const QString& takenOut, const ListDigest& validated);
} // namespace journalData

// A draw line as the state records it, with what the lines before it (`before`) said.
RecordedDraw recordedDraw(int line, const QString& time, const QByteArray& hash, JournalEvent event,
                          const QJsonObject& data, const JournalState& before);
bool isDrawEvent(JournalEvent event);

// The event a draw is recorded as.
JournalEvent drawEvent(const DrawResult& result);

} // namespace zelvora
