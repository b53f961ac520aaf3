#pragma once

#include <QRgb>
#include <QString>

#include <optional>

class QFont;
class QTextCharFormat;

namespace zelvora::rtf {

// The character format as the writer puts it in RTF: every property resolved, nothing left to
// the reader's defaults.
struct RunStyle {
    QString family;
    int halfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QRgb> foreground;
    std::optional<QRgb> background;

    bool operator==(const RunStyle&) const = default;
};

// What `format` shows, with `defaultFont` standing in for what the format does not set.
RunStyle runStyle(const QTextCharFormat& format, const QFont& defaultFont);

} // namespace zelvora::rtf
