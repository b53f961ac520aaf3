#include "CardList.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace zelvora {

QString cardListText(const std::vector<int>& cards)
{
    QStringList parts;
    for (size_t i = 0; i < cards.size();) {
        size_t j = i;
        while (j + 1 < cards.size() && cards[j + 1] == cards[j] + 1)
            ++j;
        parts << (i == j ? QString::number(cards[i])
                         : QStringLiteral("%1-%2").arg(cards[i]).arg(cards[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

namespace {

// Card numbers have at most six digits: a larger number is held at this value, beyond every
// card, so that it is refused as out of range rather than as no number.
constexpr int kBeyondEveryCard = 1000000000;

std::optional<int> cardNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(kBeyondEveryCard, value * 10 + (c.unicode() - u'0'));
    }
    return value;
}

// A hyphen, or the en dash word processors put in its place.
qsizetype dashIn(QStringView part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == u'-' || part[i] == QChar(0x2013))
            return i;
    }
    return -1;
}

Status partFault(QStringView part, const QString& why)
{
    return Status::fail(QStringLiteral("\"%1\" %2").arg(part.toString(), why));
}

// The cards of one part: a card or an interval, in ascending order.
Status readPart(QStringView part, int lastCard, int& from, int& to)
{
    const qsizetype dash = dashIn(part);
    const auto first = cardNumber(dash < 0 ? part : part.left(dash));
    const auto last = dash < 0 ? first : cardNumber(part.mid(dash + 1));
    if (!first || !last) {
        return partFault(
            part, QStringLiteral("não é um número de cartela nem um intervalo como 230-233."));
    }
    if (*first > *last) {
        return partFault(part, QStringLiteral("começa depois de onde termina: escreva o intervalo "
                                              "do menor para o maior número."));
    }
    if (*first < 1 || *last > lastCard) {
        return partFault(part,
                         QStringLiteral("está fora das cartelas deste modelo, que vão de 1 a %1.")
                             .arg(lastCard));
    }
    from = *first;
    to = *last;
    return Status::ok();
}

} // namespace

Status readCardList(QStringView text, int lastCard, std::vector<int>& cards)
{
    cards.clear();
    QList<QStringView> parts;
    for (QStringView piece : text.split(u',')) {
        for (QStringView part : piece.split(u';'))
            parts.append(part.trimmed());
    }
    // A separator left at the end adds nothing; one between two others hides a missing card.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    if (parts.isEmpty()) {
        return Status::fail(QStringLiteral("digite as cartelas a emitir, separadas por vírgulas, "
                                           "por exemplo: 17, 230-233, 1999."));
    }
    std::vector<bool> listed(size_t(std::max(lastCard, 0)) + 1, false);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        if (part.isEmpty()) {
            cards.clear();
            return Status::fail(
                i == 0 ? QStringLiteral("falta uma cartela antes da primeira vírgula.")
                       : QStringLiteral("falta uma cartela entre duas vírgulas, depois de \"%1\".")
                             .arg(parts[i - 1].toString()));
        }
        int from = 0, to = 0;
        Status s = readPart(part, lastCard, from, to);
        for (int card = from; s && card <= to; ++card) {
            if (listed[size_t(card)])
                s = partFault(
                    part, QStringLiteral("repete a cartela %1, que já está na lista.").arg(card));
            listed[size_t(card)] = true;
            cards.push_back(card);
        }
        if (!s) {
            cards.clear();
            return s;
        }
    }
    return Status::ok();
}

} // namespace zelvora
