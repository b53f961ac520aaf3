#include "JournalRecording.h"

#include "ApurixCaption.h"

namespace zelvora {

bool recordInJournal(Dialogs& dialogs, AuditJournal& journal, JournalEvent event,
                     const QJsonObject& data, const QString& notDone)
{
    const Status recorded = journal.append(event, data);
    if (!recorded)
        dialogs.warn(apurixCaption(), recorded.message() + QLatin1Char('\n') + notDone);
    return bool(recorded);
}

} // namespace zelvora
