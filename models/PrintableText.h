#pragma once

#include <QString>
#include <QStringView>

#include <limits>

namespace zelvora {

// Text from outside (a damaged file, a file's name) as a message may show it: every character
// that is not printable (control bytes, what was never text) becomes "?", and beyond `most`
// characters the text ends in "…". A message never sends control bytes to a terminal.
QString printableText(QStringView text,
                      qsizetype most = std::numeric_limits<qsizetype>::max());

} // namespace zelvora
