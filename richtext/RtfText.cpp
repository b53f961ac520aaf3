/*
 * Holds the character rules the RTF reader and writer share. The code page 1252 byte table and its
 * reverse are built once, on first use, from the code page decoder; the reverse covers only bytes
 * from 0x80 up, since lower bytes map to themselves. isDroppedChar filters text on both sides, and
 * cleanFontName adds tab and line separator removal for font names.
 */
#include "RtfText.h"

#include "CodePage.h"

#include <array>
#include <unordered_map>

namespace zelvora::rtf {
namespace {

using ByteTable = std::array<char16_t, 256>;

const ByteTable& byteTable()
{
    // A function-local static, so the table is built once, on the first call.
    static const ByteTable table = [] {
        ByteTable t{};
        for (int b = 0; b < 0x80; ++b)
            t[b] = char16_t(b);
        for (int b = 0x80; b < 0x100; ++b) {
            const QString decoded = fromCp1252(QByteArray(1, char(b)));
            // A byte that does not decode to exactly one UTF-16 unit becomes U+FFFD.
            t[b] = decoded.size() == 1 ? decoded.front().unicode() : u'\uFFFD';
        }
        return t;
    }();
    return table;
}

const std::unordered_map<char16_t, unsigned char>& reverseTable()
{
    static const std::unordered_map<char16_t, unsigned char> table = [] {
        std::unordered_map<char16_t, unsigned char> t;
        const ByteTable& bytes = byteTable();
        // When two bytes decode to the same character, emplace keeps the lower byte, since it
        // never overwrites an entry.
        for (int b = 0x80; b < 0x100; ++b)
            t.emplace(bytes[b], static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

} // namespace

char16_t fromCp1252Byte(unsigned char byte)
{
    return byteTable()[byte];
}

int toCp1252Byte(char16_t c)
{
    // Characters below 0x80 are their own byte, e.g. 'A' gives 65.
    if (c < 0x80)
        return c;
    const auto& table = reverseTable();
    const auto it = table.find(c);
    return it == table.end() ? -1 : it->second;
}

bool isDroppedChar(char16_t c)
{
    // Below space only tab is kept; 0x7F to 0x9F are dropped too.
    if (c < 0x20)
        return c != u'\t';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    if (c >= 0xFDD0 && c <= 0xFDEF)
        return true;
    return c == 0x2029 || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF;
}

QString cleanFontName(QStringView name)
{
    QString clean;
    clean.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Tab and the line separator survive isDroppedChar but are removed here as well.
        if (!isDroppedChar(u) && u != u'\t' && u != 0x2028)
            clean.append(c);
    }
    // Trimmed after filtering, so spaces that were next to removed characters at either end go
    // too.
    return clean.trimmed();
}

} // namespace zelvora::rtf
