#pragma once

#include "RaffleHashes.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace zelvora {

// What the journal records. The names are those written in the file's `event` member.
enum class JournalEvent {
    Started,           // "journal_started": the validations found when the journal began
    ModelChosen,       // "model_chosen"
    OptionsChanged,    // "options_changed": draw by the system or not, among which cards
    Reset,             // "reset": the validations set aside
    Validation,        // "validation": one entry of the validation panel
    ValidationRefused, // "validation_refused": a card refused for its check code
    DrawOpened,        // "draw_opened": the draw list written
    SystemDraw,        // "system_draw"
    ManualDraw,        // "manual_draw"
    Break,             // "journal_break": lines found changed, removed or out of order
    PartialLine,       // "partial_line": an unfinished last line set aside
    FilesDiffer,       // "files_differ": a table file found unlike the journal's last state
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

// The cards taking part in a draw, when its list was written.
struct DrawScope {
    bool onlyValidated = false;
    ListDigest list;      // the draw list's rows
    ListDigest validated; // the validations then
};

struct DrawResult {
    bool bySystem = false;
    int row = 0;      // system: the list's row drawn, 1 up
    int listSize = 0; // system: rows of the list
    QString digits;   // manual: as typed, ten-thousands first
    int number = 0;
    int card = 0;    // 0: no card holds the number ("Fora")
    QString numbers; // the card's numbers as the window shows them
    bool validated = false;
    int batch = 0;
    int entry = 0;
    bool codeChecked = false; // the card's check code was checked when it was validated
};

// A draw as the journal recorded it, with what was recorded before it.
struct RecordedDraw {
    int line = 0;
    QString time;
    QByteArray hash; // the draw's line
    DrawResult result;
    std::optional<DrawScope> scope;
    std::optional<ModelState> model;
};

// One entry of the validation panel: cards as lists ("30-47", "57").
struct ValidationRecord {
    QString recorded;
    QString takenOut;
    int batch = 0;
    int entry = 0;
    ListDigest validated; // the whole list after the entry
    QString codeChecked{}; // the cards recorded with their check code checked; entries
                           // without codes leave it out
};

// Something out of the ordinary the journal recorded, for the certificate and the check.
struct JournalNotice {
    int line = 0;
    JournalEvent event;
    QString text; // Portuguese, one sentence
};

// What the journal's lines say, read in order.
struct JournalState {
    std::optional<ModelState> model;
    ListDigest validated; // the validated cards after the last line that changed them
    int validatedLine = 0;
    std::optional<DrawScope> scope;
    std::vector<RecordedDraw> draws;
    int breaksRecordedUpTo = 0; // lines up to this one were found broken, and that recorded
    std::vector<JournalNotice> notices;
    std::set<int> codeCheckedCards; // validated with their check code checked

    JournalState();
    // A line's event; data the program never writes is read as missing values.
    void apply(int line, const QString& time, const QByteArray& hash, JournalEvent event,
               const QJsonObject& data);
};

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
QJsonObject draw(const DrawResult& result); // SystemDraw or ManualDraw, as result.bySystem
QJsonObject journalBreak(int firstBadLine, int lastLine, const QString& reason);
QJsonObject partialLine(int bytes, const QByteArray& hash, const QString& keptIn);
QJsonObject validationsDiffer(const ListDigest& recorded, const ListDigest& found);
QJsonObject modelDiffers(const std::optional<ModelState>& recorded, const ModelState& found);
} // namespace journalData

// "Todas" or "Somente as validadas", as the draw options name them.
QString scopeName(bool onlyValidated);

} // namespace zelvora
