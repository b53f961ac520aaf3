#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace zelvora {

struct RaffleModel;

// HMAC-SHA256 of `message` under `key`: 32 bytes.
QByteArray hmacSha256(QByteArrayView key, QByteArrayView message);

// The first `characters` * 5 bits of `bytes` in Crockford's base 32 (digits and the capitals
// without I, L, O and U, so nothing printed reads as something else).
QString crockfordBase32(QByteArrayView bytes, int characters);

// A card's check code: the raffle key's HMAC-SHA256 of "model caption|card|numbers line", the
// numbers as the card prints them, in eight characters of base 32 grouped as "K7QM-2XAP". Only
// the key's holder can make it, and it changes with the model, the card and every number.
QString checkCode(QByteArrayView key, const RaffleModel& model, int card, QStringView numbersLine);

// A code as someone typed or a scanner read it, in the printed form: capitals, blanks and
// hyphens dropped, and the letters base 32 reads as digits (I and L as 1, O as 0) taken so.
// Nothing when what is left is not eight characters of base 32.
std::optional<QString> typedCheckCode(QStringView typed);

// What the journal keeps of a check code typed and confirmed: the raffle key's HMAC of it (hex),
// which proves the code later to whoever holds the key, and tells nothing to anyone else.
QByteArray checkCodeMac(QByteArrayView key, const QString& code);

// What a card's QR code holds: "ZELVORA:2000x5:17:K7QM-2XAP".
QString checkCodePayload(const RaffleModel& model, int card, const QString& code);

// A QR code's text read back. Nothing when the text is not one (a card number typed by hand).
struct ScannedCard {
    QString model; // "2000x5"
    int card = 0;
    QString code; // as the code reads it, not yet checked
};
std::optional<ScannedCard> readCheckCodePayload(QStringView text);

// The code as the cards print it beside their number.
QString checkCodeCaption(const QString& code);

} // namespace zelvora
