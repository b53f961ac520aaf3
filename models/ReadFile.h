#pragma once

#include "Status.h"

#include <QByteArray>
#include <QString>

namespace zelvora {

// Reads the whole file at `path` into `bytes`. The failure names the file and says why in
// Portuguese (a folder in its place, no permission, a disk error), as the writer's do.
Status readWholeFile(const QString& path, QByteArray& bytes);

} // namespace zelvora
