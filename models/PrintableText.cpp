#include "PrintableText.h"

#include <QList>

namespace zelvora {

QString printableText(QStringView text, qsizetype most)
{
    QString shown;
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i == most) {
            shown += QChar(0x2026);
            break;
        }
        const char32_t c = characters[i];
        if (QChar::isPrint(c))
            shown += QString::fromUcs4(&c, 1);
        else
            shown += u'?';
    }
    return shown;
}

} // namespace zelvora
