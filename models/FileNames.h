#pragma once

#include "Status.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zelvora {

// The raffle's working folder when none is named: the organiser's `~/rifa`. Both programs and
// `verify` start there.
QString defaultWorkingFolder();

// File names in the working folder are matched without regard to letter case, as the programs
// spell the same file "cart100.cds" and "Cart100.cds". These helpers apply that rule on any file
// system.

// The path of the existing file that matches `name` in any case (the exact spelling first);
// `name` itself when none exists, so a new file gets the spelling asked for.
QString resolveFileName(const QString& name);

// Whether a file matching `name` in any case exists.
bool fileExistsAnyCase(const QString& name);

// Deletes every file matching `name` in any case. False when one existed and could not go.
bool removeFileAnyCase(const QString& name);

// writeWholeFile (AtomicFile.h) for a working-folder file: an existing spelling in another
// case is the file replaced.
Status replaceFile(const QString& name, QByteArrayView bytes);

// Renames a file that could not be read to "<name>.damaged" (then ".damaged2", ...), so
// that writing a new one in its place loses nothing. `keptAs` receives the new path.
Status setAsideDamaged(const QString& name, QString* keptAs = nullptr);

// Sets aside, as setAsideDamaged does, a file whose content is damaged, and says what became of
// it for a message: "O arquivo foi guardado como X.damaged." or why it could not be.
QString setAsideDamagedSaying(const QString& name);

// Renames a file the user discards to "<name>.<yyyyMMdd-HHmmss>.bak" (then "-2", ...), so
// that what it held is kept, not deleted. `keptAs` receives the new path.
Status setAsideAsBackup(const QString& name, const QDateTime& when, QString* keptAs = nullptr);

} // namespace zelvora
