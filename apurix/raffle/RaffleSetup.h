#pragma once

#include "Status.h"

#include <QDateTime>
#include <QStringList>

namespace zelvora {

struct FederalRule;
struct RaffleModel;
struct RaffleTables;

// What a step recorded in the journal and then wrote: a step the journal could not take was not
// made, and changed no file.
struct RecordedStep {
    Status recorded = Status::ok();
    Status written = Status::ok();
    bool done() const { return recorded && written; }
};

// The raffle's model, its draw options and its reset: each recorded in the journal before the
// files change.
class RaffleSetup {
public:
    explicit RaffleSetup(RaffleTables& tables);

    // A new Modelo.cds for the model, the draw by hand among the validated cards.
    RecordedStep chooseModel(const RaffleModel& model);
    // Whether the system draws, and whether only validated cards take part.
    RecordedStep chooseDrawOptions(bool systemDraw, bool onlyValidated);

    // The Loteria Federal's rule, declared for the model before the extraction with the chances
    // forecast for its cards; then RegraFederal.cds, which Emissar prints on the cards.
    RecordedStep declareFederalRule(const FederalRule& rule, const QString& modelCaption,
                                    const QStringList& chances);
    // The rule in force withdrawn; RegraFederal.cds then set aside under a name of `when`, so
    // that Emissar no longer prints it. Nothing when no rule is declared.
    RecordedStep withdrawFederalRule(const QString& modelCaption, const QDateTime& when);

    // Starts the raffle over: what is only in memory is written first, the reset recorded,
    // then the validations, the Federal rule and the model set aside under names of `when`
    // (kept, never deleted: a reset chosen by mistake loses nothing).
    struct Reset {
        Status written = Status::ok();  // the tables, before anything else
        Status recorded = Status::ok(); // the journal's line
        Status setAside = Status::ok(); // the first file that could not be set aside: it stopped
        QStringList kept;               // where the files went
        bool done() const { return written && recorded; }
    };
    Reset startOver(const QDateTime& when);

private:
    RaffleTables& m_tables;
};

} // namespace zelvora
