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

} // namespace zelvora
