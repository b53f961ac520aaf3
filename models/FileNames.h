#pragma once

#include <QString>
#include <QStringList>

namespace zelvora {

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

} // namespace zelvora
