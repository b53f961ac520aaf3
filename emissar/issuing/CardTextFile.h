#pragma once

#include "Status.h"

#include <QFont>
#include <QString>

class QTextDocument;

namespace zelvora {

// The card text's font where the text sets none.
QFont defaultCardTextFont();

// Reads a card text file (RTF, or plain text) into `document`; fails, saying why and naming the file, on one that is too large or
// cannot be read.
Status readCardTextFile(const QString& name, QTextDocument& document);

} // namespace zelvora
