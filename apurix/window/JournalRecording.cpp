/*
 * Shows a failed journal write as a warning with what it left undone, and returns whether the line
 * was recorded.
 */
#include "JournalRecording.h"

#include "ApurixCaption.h"

namespace zelvora {

bool tellIfNotRecorded(Dialogs& dialogs, const Status& recorded, const QString& notDone)
{
    if (!recorded)
        dialogs.warn(apurixCaption(), recorded.message() + QLatin1Char('\n') + notDone);
    return bool(recorded);
}

} // namespace zelvora
