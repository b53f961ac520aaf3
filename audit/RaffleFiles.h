#pragma once

#include "JournalEvents.h"
#include "RaffleFileNames.h"
#include "Status.h"

#include <QString>

#include <optional>

namespace zelvora {

// The raffle's own files as the journal's state describes them, read the same way by Apurix at
// start and by the check from the command line.

// The model and draw options Modelo.cds holds (found in any letter case); nothing, and no
// failure, when there is no such file. A file that does not read, or lacks the fields, fails
// naming it.
Status readModelFile(const QString& name, std::optional<ModelState>& model);

// How RegraFederal.cds (found in any letter case) reads, as federalRuleFileText() says it.
QString federalRuleFileTextOf(const QString& name);

// What RegraFederal.cds should read as after the journal's lines: the rule declared, or no rule.
QString declaredFederalRuleFileText(const JournalState& state);

} // namespace zelvora
