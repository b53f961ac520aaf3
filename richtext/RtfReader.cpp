/*
 * Turns RTF bytes into a QTextDocument: leading blanks and byte order marks are skipped, the
 * "{\rtf" header is required, and the parser runs under the character limit. Only content within
 * the limit is built into the document; on either failure a Status::fail with a message is
 * returned and buildDocument is never called.
 */
#include "Rtf.h"

#include "RtfDocumentBuilder.h"
#include "RtfParser.h"

#include <QLocale>
#include <QTextDocument>

#include <cctype>

namespace zelvora {
namespace {

// Some programs put a UTF-8 byte order mark or blank lines before the RTF itself.
QByteArrayView skipLeadingBlanks(QByteArrayView bytes)
{
    static constexpr QByteArrayView bom("\xEF\xBB\xBF");
    for (;;) {
        // Each pass strips one mark or one blank byte, so marks and blanks can come in any order
        // and number.
        if (bytes.startsWith(bom))
            bytes = bytes.sliced(bom.size());
        else if (!bytes.isEmpty() && std::isspace(static_cast<unsigned char>(bytes.front())))
            bytes = bytes.sliced(1);
        else
            return bytes;
    }
}

} // namespace

Status readRtf(QByteArrayView bytes, QTextDocument& document, qsizetype mostCharacters)
{
    const QByteArrayView rtf = skipLeadingBlanks(bytes);
    if (!rtf.startsWith("{\\rtf"))
        return Status::fail(
            QStringLiteral("O arquivo não está no formato RTF (texto formatado): deveria começar "
                           "com \"{\\rtf\"."));
    const rtf::RtfContent content = rtf::RtfParser(mostCharacters).parse(rtf);
    // The parser stops just after passing the limit, so a larger count means the text was cut
    // short; it is reported rather than built as a partial document.
    if (content.characters > mostCharacters)
        return Status::fail(
            QStringLiteral("O texto tem mais de %1 caracteres, o limite deste texto.")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(mostCharacters)));
    rtf::buildDocument(content, document);
    return Status::ok();
}

} // namespace zelvora
