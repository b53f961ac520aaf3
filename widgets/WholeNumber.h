#pragma once

#include <QString>

#include <optional>

namespace zelvora {

// The whole number a box holds, blanks around it allowed; nothing when the text is not one.
inline std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace zelvora
