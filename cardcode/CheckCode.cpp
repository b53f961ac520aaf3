/*
 * Makes and reads the short check codes printed on cards: an HMAC-SHA256 of the card's text under
 * the raffle key, cut to its first 40 bits and written as eight base-32 characters in two groups
 * of four. A code that was typed or scanned goes through typedCheckCode to reach the same printed
 * form before it is compared. A QR payload carries the model, card and code separated by colons.
 * checkCodeMac keeps a keyed hex digest of a confirmed code instead of the code itself.
 */
#include "CheckCode.h"

#include "Catalogue.h"

#include <QList>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace zelvora {

namespace {

// The index is the 5-bit value: digits 0 to 9, then the letters from A at 10 to Z at 31, so 20 is
// M.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kCodeCharacters = 8;
const QString kPayloadPrefix = QStringLiteral("ZELVORA:");

// The value of one character of a typed code, or -1.
int base32Value(QChar typed)
{
    const QChar c = typed.toUpper();
    if (c == u'I' || c == u'L')
        return 1;
    if (c == u'O')
        return 0;
    for (int v = 0; v < 32; ++v)
        if (c == QLatin1Char(kAlphabet[v]))
            return v;
    return -1;
}

QString grouped(const QString& eight)
{
    return eight.left(4) + QLatin1Char('-') + eight.mid(4);
}

} // namespace

QByteArray hmacSha256(QByteArrayView key, QByteArrayView message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A one-byte stand-in keeps the pointers valid for an empty key or message.
    static const unsigned char none = 0;
    const void* keyBytes = key.isEmpty() ? static_cast<const void*>(&none) : key.data();
    const auto* messageBytes =
        message.isEmpty() ? &none : reinterpret_cast<const unsigned char*>(message.data());
    if (!HMAC(EVP_sha256(), keyBytes, int(key.size()), messageBytes, size_t(message.size()), digest,
              &length))
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

// Characters past the end of `bytes` are padded with zero bits. Example: a first byte 0xA5
// (10100101) gives 10100 = 20, so the code starts with M.
QString crockfordBase32(QByteArrayView bytes, int characters)
{
    QString text;
    text.reserve(characters);
    for (int i = 0; i < characters; ++i) {
        // Bits 5i to 5i + 4, most significant first.
        int value = 0;
        for (int bit = 5 * i; bit < 5 * i + 5; ++bit) {
            const qsizetype byte = bit / 8;
            const int b = byte < bytes.size() ? (uchar(bytes[byte]) >> (7 - bit % 8)) & 1 : 0;
            value = value << 1 | b;
        }
        text.append(QLatin1Char(kAlphabet[value]));
    }
    return text;
}

QString checkCode(QByteArrayView key, const RaffleModel& model, int card, QStringView numbersLine)
{
    const QString message = model.caption.toString() + QLatin1Char('|') + QString::number(card) +
                            QLatin1Char('|') + numbersLine.toString();
    // Eight characters use only the first 40 bits, which are the first five bytes of the 32-byte
    // digest.
    return grouped(crockfordBase32(hmacSha256(key, message.toUtf8()), kCodeCharacters));
}

QByteArray checkCodeMac(QByteArrayView key, const QString& code)
{
    // The fixed prefix makes this message differ from the card text that checkCode signs. The
    // result is 64 hex characters.
    return hmacSha256(key, (QStringLiteral("Zelvora: código digitado|") + code).toUtf8()).toHex();
}

std::optional<QString> typedCheckCode(QStringView typed)
{
    QString code;
    for (QChar c : typed) {
        if (c.isSpace() || c == u'-')
            continue;
        const int value = base32Value(c);
        // Blanks and hyphens are skipped wherever they are. A ninth character, or one outside base
        // 32, rejects the whole input: "k7qm 2xap" becomes "K7QM-2XAP", and "K7QM-2XAPU" gives
        // nothing.
        if (value < 0 || code.size() == kCodeCharacters)
            return std::nullopt;
        code.append(QLatin1Char(kAlphabet[value]));
    }
    if (code.size() != kCodeCharacters)
        return std::nullopt;
    return grouped(code);
}

QString checkCodePayload(const RaffleModel& model, int card, const QString& code)
{
    return kPayloadPrefix + modelShortName(model) + QLatin1Char(':') + QString::number(card) +
           QLatin1Char(':') + code;
}

std::optional<ScannedCard> readCheckCodePayload(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // A scanner set to another keyboard layout may change the case of what it types.
    if (!trimmed.startsWith(kPayloadPrefix, Qt::CaseInsensitive))
        return std::nullopt;
    // After the prefix, exactly three colon-separated fields must remain, so a model or code
    // containing a colon is rejected.
    const QList<QStringView> parts = trimmed.mid(kPayloadPrefix.size()).split(u':');
    if (parts.size() != 3)
        return std::nullopt;
    bool isNumber = false;
    const int card = parts[1].trimmed().toInt(&isNumber);
    if (!isNumber || card < 1)
        return std::nullopt;
    // The model is lowercased and the code is kept as read, not yet normalised:
    // "zelvora:2000X5:17:k7qm-2xap" gives "2000x5", 17 and "k7qm-2xap".
    return ScannedCard{parts[0].trimmed().toString().toLower(), card,
                       parts[2].trimmed().toString()};
}

QString checkCodeCaption(const QString& code)
{
    return QStringLiteral("Cód. ") + code;
}

} // namespace zelvora
