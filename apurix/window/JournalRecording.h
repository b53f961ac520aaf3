#pragma once

#include "AuditJournal.h"
#include "Services.h"

namespace zelvora {

// Writes the event to the journal; when it cannot, warns with the journal's reason followed by
// `notDone` (what the window did not do because of it) and returns false.
bool recordInJournal(Dialogs& dialogs, AuditJournal& journal, JournalEvent event,
                     const QJsonObject& data, const QString& notDone);
// The same for a line a core operation wrote, or could not: `recorded` is its outcome.
bool tellIfNotRecorded(Dialogs& dialogs, const Status& recorded, const QString& notDone = {});

} // namespace zelvora
