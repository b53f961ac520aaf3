#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

// The check of a working folder from the command line: the journal's chain, the validated
// cards of ValRifa.cds against the journal's last state, and the draws recorded.
struct FolderVerification {
    enum Result { Holds = 0, Broken = 1, Unreadable = 2 };
    Result result = Unreadable;
    QStringList report; // Portuguese lines for the terminal
};

FolderVerification verifyFolder(const QString& folder);

} // namespace zelvora
