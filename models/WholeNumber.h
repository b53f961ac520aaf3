#pragma once

#include <QString>

#include <optional>

namespace zelvora {

// The whole number typed text holds (a box's, an argument's), blanks around it allowed; nothing
// when the text is not one.
inline std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The whole number typed text holds when it lies from low to high; nothing otherwise, numbers
// too large for an int included.
inline std::optional<int> wholeNumberIn(const QString& text, int low, int high)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int(value);
}

} // namespace zelvora
