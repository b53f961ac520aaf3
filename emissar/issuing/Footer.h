#pragma once

#include <QString>

#include <optional>

namespace zelvora {

// The first line of Rodape.txt in the working folder, or nothing when the file is missing or
// cannot be read. It may be UTF-8 (a Linux editor) or code page 1252 (the earlier programs).
std::optional<QString> readFooterFile();

} // namespace zelvora
