#include "RtfEscape.h"

#include "RtfText.h"

#include <QString>

namespace zelvora::rtf {
namespace {

void appendHex(QByteArray& out, int byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    // High nibble first, so the byte 0xE9 is written as \'e9.
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

// Characters with an RTF word or symbol of their own.
const char* namedChar(char16_t c)
{
    switch (c) {
    case u'\\': return "\\\\";
    case u'{': return "\\{";
    case u'}': return "\\}";
    case u'\t': return "\\tab ";
    case 0x2028: return "\\line ";
    case 0x00A0: return "\\~";
    case 0x2011: return "\\_";
    default: return nullptr;
    }
}

void appendChar(QByteArray& out, char16_t c, EscapeContext context)
{
    if (isDroppedChar(c))
        return;
    if (const char* named = namedChar(c)) {
        out += named;
        return;
    }
    // A semicolon ends a font table entry, so inside a font name it is written as a hex escape.
    if (c == u';' && context == EscapeContext::FontName) {
        appendHex(out, c);
        return;
    }
    if (c < 0x80) {
        out += char(c);
        return;
    }
    if (const int byte = toCp1252Byte(c); byte >= 0) {
        appendHex(out, byte);
        return;
    }
    // Signed 16 bits per UTF-16 unit, with '?' for readers that do not know \u.
    out += "\\u";
    out += QByteArray::number(c < 0x8000 ? int(c) : int(c) - 0x10000);
    out += '?';
}

} // namespace

void appendEscaped(QByteArray& out, QStringView text, EscapeContext context)
{
    for (QChar c : text)
        appendChar(out, c.unicode(), context);
}

QString keptText(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!isDroppedChar(c.unicode()))
            kept.append(c);
    }
    return kept;
}

} // namespace zelvora::rtf
