#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zelvora {

// The Windows ANSI code page (1252) of every table file and text file the programs share.
// Characters it cannot hold become '?'; its five unassigned bytes map to the same code points.
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);

// A text file a person wrote, in whichever editor: valid UTF-8 (with or without its byte order
// mark) is read as UTF-8, anything else as code page 1252, as the earlier programs wrote it.
QString fromUtf8OrCp1252(QByteArrayView bytes);

} // namespace zelvora
