#pragma once

#include "CardNumbers.h"
#include "FederalDraw.h"
#include "JournalEvents.h"
#include "Status.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace zelvora {

class Random;
class ValidationMarks;
struct DrawListEntry;
struct RaffleTables;

// The draw among the cards of the draw list: by the system, by the digits typed by hand, or by
// the Loteria Federal's result under the declared rule. Each draw is recorded in the journal
// before it returns: a draw that could not be recorded did not happen, and shows nothing.
class CardDraw {
public:
    explicit CardDraw(RaffleTables& tables);

    // The draw list of the cards taking part, recorded in the journal before it is written.
    struct Opening {
        enum class Problem { None, OldListStays, NotRecorded, NotWritten };
        Problem problem = Problem::None;
        Status status = Status::ok(); // NotRecorded, NotWritten: why
    };
    Opening open(bool onlyValidated, const ValidationMarks& marks, NumberOrder order,
                 const std::function<void(int)>& progress = {});
    // For a draw by the Loteria Federal: the chances of the cards taking part under the rule,
    // kept to be recorded with the draw.
    const QStringList& prepareFederal(const FederalRule& rule);

    struct Drawn {
        bool noCards = false; // the draw list is empty: nothing was drawn
        DrawResult result;
        Status recorded = Status::ok();
        bool shown() const { return !noCards && recorded; }
    };
    Drawn bySystem(Random& random);
    // The number whose digits were typed (from "0" up, as many digits as typed).
    Drawn byDigits(const QString& digits);
    Drawn byFederal(const FederalPrizes& prizes);

private:
    DrawResult cardHolding(int number);
    void describe(DrawResult& result, const DrawListEntry& entry) const;
    Drawn record(DrawResult result);

    RaffleTables& m_tables;
    std::optional<FederalRule> m_federalRule;
    NumberHolders m_federalHolders; // the draw list's numbers by card
    QStringList m_federalChances;
};

} // namespace zelvora
