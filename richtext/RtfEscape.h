#pragma once

#include <QByteArray>
#include <QStringView>

namespace zelvora::rtf {

// Appends `text` as 7-bit RTF text: code page 1252 characters as \'hh, the rest as \uN?.
// In a font name ';' is escaped too, since it ends the name.
enum class EscapeContext { Text, FontName };
void appendEscaped(QByteArray& out, QStringView text, EscapeContext context = EscapeContext::Text);

// `text` without the characters the writer drops (see isDroppedChar).
QString keptText(QStringView text);

} // namespace zelvora::rtf
