#pragma once

#include <QString>

#include <optional>

namespace zelvora {

// The first line of Rodape.txt in the working folder (code page 1252), or nothing when the
// file is missing or cannot be read.
std::optional<QString> readFooterFile();

} // namespace zelvora
