#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelvora {

// The journal line a certificate or a publication gave ("N:HASH"), which the journal must
// still hold.
struct JournalAnchor {
    int line = 0;
    QByteArray hash; // 64 lower-case hex digits
};
// Reads "N:HASH"; nothing when the text is not one.
std::optional<JournalAnchor> readJournalAnchor(const QString& text);

// The check of a working folder from the command line: the journal's chain and its head, every
// draw re-checked from its line, and the folder's files against the journal's last state.
struct FolderVerification {
    enum Result { Holds = 0, Broken = 1, Unreadable = 2 };
    Result result = Unreadable;
    QStringList report; // Portuguese lines for the terminal
};

struct VerificationOptions {
    std::optional<JournalAnchor> until; // --ate: the journal must hold this line
    bool compareWithKeptHead = true;    // with what Apurix kept of the journal on this computer
};

FolderVerification verifyFolder(const QString& folder, const VerificationOptions& options = {});

} // namespace zelvora
