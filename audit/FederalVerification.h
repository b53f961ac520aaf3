#pragma once

#include "JournalEvents.h"

#include <QDir>

namespace zelvora {

// A draw by the Loteria Federal recomputed from the prizes and the rule its line records.
struct FederalRecheck {
    bool holds = true;
    QStringList lines; // Portuguese, for the check's report
};

// The prizes are checked against the emitted tickets, the rule against the one declared, the
// numbers formed against the prizes; and, when the folder still has the model's mixing table
// and the cards that took part can be told (all of them, or validations unchanged since),
// the winner itself. `validationsNow` is ValRifa.cds as the check found it.
FederalRecheck recheckFederalDraw(const QDir& folder, const RecordedDraw& draw,
                                  const ListDigest& validationsNow);

} // namespace zelvora
