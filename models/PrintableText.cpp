/*
 * Copies text one character at a time, putting "?" for any character that is not printable or is
 * an unpaired surrogate, and stops with "…" once `most` characters are shown.
 */
#include "PrintableText.h"


namespace zelvora {

QString printableText(QStringView text, qsizetype most)
{
    QString shown;
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++count) {
        // The count is checked before each character, so "…" is added only when text remains. A
        // surrogate pair counts as one character.
        if (count == most) {
            shown += QChar(0x2026);
            break;
        }
        const QChar c = text[i];
        // A lone half of a surrogate pair is no character at all.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t whole = QChar::surrogateToUcs4(c, text[i + 1]);
            shown += QChar::isPrint(whole) ? text.sliced(i, 2).toString() : QStringLiteral("?");
            ++i;
        } else {
            shown += !c.isSurrogate() && c.isPrint() ? c : QChar(u'?');
        }
    }
    return shown;
}

} // namespace zelvora
