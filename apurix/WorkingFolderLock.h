#pragma once

#include <QLockFile>
#include <QString>

namespace zelvora {

class Dialogs;

// Keeps a second Apurix out of a working folder: each would rewrite ValRifa.cds whole and lose
// what the other typed. The lock is a file in the folder, so it also holds between computers
// that share the folder; a lock left by an Apurix that ended without removing it (a crash, a
// power cut) is taken over.
class WorkingFolderLock {
public:
    static QString fileName() { return QStringLiteral("Apurix.lock"); }

    WorkingFolderLock(); // the folder the program runs in
    // True when this program now holds the folder; otherwise the user was told why, and the
    // program should end.
    bool acquire(Dialogs& dialogs);

private:
    QLockFile m_lock;
};

} // namespace zelvora
