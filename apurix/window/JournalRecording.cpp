#include "JournalRecording.h"

#include "ApurixCaption.h"

namespace zelvora {

bool recordInJournal(Dialogs& dialogs, AuditJournal& journal, JournalEvent event,
                     const QJsonObject& data, const QString& notDone)
{
    return tellIfNotRecorded(dialogs, journal.append(event, data), notDone);
}

bool tellIfNotRecorded(Dialogs& dialogs, const Status& recorded, const QString& notDone)
{
    if (!recorded)
        dialogs.warn(apurixCaption(), recorded.message() + QLatin1Char('\n') + notDone);
    return bool(recorded);
}

} // namespace zelvora
