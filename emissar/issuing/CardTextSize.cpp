#include "CardTextSize.h"

#include <QLocale>
#include <QTextDocument>

namespace zelvora {

Status checkCardTextSize(const QTextDocument& text)
{
    // The document counts one paragraph end more than the text has.
    const qsizetype characters = text.characterCount() - 1;
    if (characters <= largestCardText)
        return Status::ok();
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return Status::fail(QStringLiteral("O texto da cartela tem %1 caracteres, mais que o limite "
                                       "de %2 de um texto de cartela. Encurte o texto.")
                            .arg(brazil.toString(characters), brazil.toString(largestCardText)));
}

} // namespace zelvora
