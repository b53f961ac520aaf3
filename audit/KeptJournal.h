#pragma once

#include "AuditJournal.h"
#include "Status.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelvora {

// A raffle folder as Apurix knows it from outside: its canonical path and its raffle key (by an
// id made from the key, never the key itself). A folder reused for another raffle, with
// another key, is another raffle.
struct RaffleFolderId {
    QString path;
    QByteArray keyId; // empty when the folder has no key that can be read
};
RaffleFolderId raffleFolderId(const QString& folder);

// What Apurix keeps of each raffle folder's journal in the user's state folder
// ($XDG_STATE_HOME/zelvora, ~/.local/state/zelvora when unset): the head it last wrote, so a
// journal cut short, replaced or deleted is seen at the next start and by verify, and the
// state at that head, so that the next start reads only what is new.
struct KeptJournal {
    RaffleFolderId folder;
    JournalCheckpoint checkpoint; // without a state (bytes 0) when it could not be read
};

QString keptJournalsFolder();

// What is kept for the folder; nothing when nothing is, or it is of another raffle that used
// the same folder (another key).
std::optional<KeptJournal> readKeptJournal(const RaffleFolderId& folder);

// Keeps the journal's head and state for the folder, replacing what was kept.
Status keepJournal(const RaffleFolderId& folder, const JournalCheckpoint& checkpoint);

} // namespace zelvora
