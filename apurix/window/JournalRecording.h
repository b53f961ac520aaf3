#pragma once

#include "Status.h"
#include "Services.h"

namespace zelvora {

// A journal line a core operation wrote, or could not: when it could not, warns with the
// journal's reason followed by `notDone` (what was not done because of it) and returns false.
bool tellIfNotRecorded(Dialogs& dialogs, const Status& recorded, const QString& notDone = {});

} // namespace zelvora
