/*
 * Turns the prizes of a Loteria Federal extraction into a drawn number and its card. readPrizes
 * checks and stores the typed prizes. holdersOfCards maps each number of the space to the first
 * participating card that prints it. federalDraw forms numbers through formedNumber and stops at
 * the first number a card holds. When no attempt hits, it falls back to the next held number after
 * the first one formed. describeStep, describeNextNumber and federalRuleSentence write those steps
 * and the rule as Portuguese text.
 */
#include "FederalDraw.h"

#include "CardNumbers.h"
#include "Catalogue.h"

#include <algorithm>

namespace zelvora {

namespace {

QString cardText(int card)
{
    return card > 0 ? QStringLiteral("cartela %1").arg(card)
                    : QStringLiteral("nenhuma cartela participante");
}

} // namespace

NumberHolders holdersOfCards(const MixingRows& rows, int cards, int k, int spaceSize,
                             const std::function<bool(int)>& takesPart, NumberOrder order)
{
    // spaceSize must be positive for the modulo. The number equal to spaceSize is stored at slot
    // 0, and any number outside 1..spaceSize is ignored.
    NumberHolders holders(size_t(spaceSize), 0);
    for (int card = 1; card <= cards; ++card) {
        if (takesPart && !takesPart(card))
            continue;
        if (const auto numbers = printedNumbers(rows, order, card, cards, k))
            for (int number : *numbers)
                if (number >= 1 && number <= spaceSize && holders[size_t(number % spaceSize)] == 0)
                    holders[size_t(number % spaceSize)] = card;
    }
    return holders;
}

QString prizeText(int prize)
{
    return formatNumber(prize, federalPrizeCount);
}

Status readPrizes(const QStringList& typed, int emitted, FederalPrizes& prizes)
{
    for (int i = 0; i < federalPrizeCount; ++i) {
        // A missing entry becomes empty text and fails the digit check, so having fewer lines than
        // prizes is an error.
        const QString text = i < typed.size() ? typed[i].trimmed() : QString();
        const bool fiveDigits =
            text.size() == federalPrizeCount && std::all_of(text.begin(), text.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
        if (!fiveDigits)
            return Status::fail(QStringLiteral("O %1 deve ter 5 algarismos, como no resultado "
                                               "da extração (por exemplo, 04718).")
                                    .arg(prizeName(i + 1)));
        prizes[size_t(i)] = text.toInt();
        // Tickets run from 0 to emitted - 1, so a prize equal to emitted is out of range.
        if (prizes[size_t(i)] >= emitted)
            return Status::fail(QStringLiteral("O %1 (%2) está fora dos bilhetes emitidos para a "
                                               "extração, de 00000 a %3. Confira o número ou a "
                                               "quantidade de bilhetes emitidos da regra.")
                                    .arg(prizeName(i + 1), text, prizeText(emitted - 1)));
        // Each prize is compared only with earlier ones, so the message names the later prize as
        // repeating the earlier.
        for (int j = 0; j < i; ++j)
            if (prizes[size_t(j)] == prizes[size_t(i)])
                return Status::fail(QStringLiteral("O %1 repete o %2 (%3): os prêmios da "
                                                   "extração são bilhetes diferentes.")
                                        .arg(prizeName(i + 1), prizeName(j + 1), text));
    }
    return Status::ok();
}

FederalStep formedNumber(const FederalRule& rule, const FederalPrizes& prizes, int attempt)
{
    FederalStep step;
    step.firstPrize = attempt + 1;
    step.lastPrize = attempt + rule.prizesPerNumber();
    if (rule.kind == FederalRuleKind::Traditional) {
        // Example: prize 04718 with 4 digits forms 4718.
        step.formed = prizes[size_t(attempt)] % int(powerOfTen(rule.digits));
    } else {
        // Takes each prize's last digit in prize order: last digits 8, 5 and 2 form 852. Attempt n
        // starts at prize n + 1, so successive attempts share prizes.
        for (int p = step.firstPrize; p <= step.lastPrize; ++p)
            step.formed = step.formed * 10 + prizes[size_t(p - 1)] % 10;
    }
    return step;
}

int nextHeldNumber(const NumberHolders& holders, int number)
{
    const int size = int(holders.size());
    for (int i = 1; i <= size; ++i) {
        // Checks from number + 1 upward, wrapping past the end, and checks the formed number
        // itself last. Returns -1 when no slot is held.
        const int candidate = (number + i) % size;
        if (holders[size_t(candidate)] > 0)
            return candidate;
    }
    return -1;
}

FederalOutcome federalDraw(const FederalRule& rule, const FederalPrizes& prizes,
                           const NumberHolders& holders)
{
    FederalOutcome outcome;
    const int attempts = rule.fallback == FederalFallback::NextPrize ? rule.attempts() : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        FederalStep step = formedNumber(rule, prizes, attempt);
        // step.formed indexes holders directly, so holders must cover every number the rule can
        // form.
        step.card = holders[size_t(step.formed)];
        outcome.steps.push_back(step);
        if (step.card > 0) {
            outcome.number = step.formed;
            outcome.card = step.card;
            return outcome;
        }
    }
    // This is reached only when every attempt failed, and the fallback starts from the first
    // formed number. Example: with size 10000, if 9999 is unheld and 0 is held by card 3, the
    // result is number 0 and card 3.
    outcome.number = nextHeldNumber(holders, outcome.steps.front().formed);
    outcome.nextNumber = outcome.number >= 0;
    if (outcome.nextNumber)
        outcome.card = holders[size_t(outcome.number)];
    return outcome;
}

QString describeStep(const FederalRule& rule, const FederalPrizes& prizes, const FederalStep& step)
{
    QString taken;
    if (rule.kind == FederalRuleKind::Traditional) {
        taken = QStringLiteral("%1 %2").arg(prizeName(step.firstPrize),
                                            prizeText(prizes[size_t(step.firstPrize - 1)]));
    } else {
        QStringList lastDigits;
        for (int p = step.firstPrize; p <= step.lastPrize; ++p)
            lastDigits << QString::number(prizes[size_t(p - 1)] % 10);
        taken = QStringLiteral("%1º ao %2 (%3)")
                    .arg(step.firstPrize)
                    .arg(prizeName(step.lastPrize), lastDigits.join(QStringLiteral(", ")));
    }
    return QStringLiteral("%1 → %2: %3")
        .arg(taken, formatNumber(step.formed, rule.digits), cardText(step.card));
}

QString describeNextNumber(int number, int card, int digits)
{
    // A negative number means no number in the space has a card.
    if (number < 0)
        return QStringLiteral("Nenhuma cartela participa do sorteio.");
    return QStringLiteral("Próximo número com cartela participante → %1: %2")
        .arg(formatNumber(number, digits), cardText(card));
}

QString federalRuleSentence(const FederalRule& rule)
{
    // emitted - 1 is the last ticket number, the top of the printed range.
    return QStringLiteral("%1 (%2) da extração de %3, com %4 bilhetes emitidos (00000 a %5); "
                          "se o número formado não estiver em uma cartela participante, %6")
        .arg(ruleKindName(rule.kind), ruleDescription(rule.kind, rule.digits),
             extractionDateText(rule.extraction), QString::number(rule.emitted),
             prizeText(rule.emitted - 1), fallbackDescription(rule.fallback));
}

} // namespace zelvora
