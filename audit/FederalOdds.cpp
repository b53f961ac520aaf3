/*
 * Counts exactly how many ordered federal lottery results make each number of the space win, then
 * turns these counts into per-card fairness figures and Portuguese sentences. federalOdds chooses
 * the counting method by rule kind. cardFairness sums the counts over the card holding each
 * number, and fairnessText turns the figures into sentences. declaredRuleFairness also weighs the
 * other rule kind and suggests it when it leaves fewer cards out or spreads the chances less.
 * Results are ordered choices of distinct tickets, so each total is a falling factorial of the
 * emitted count.
 */
#include "FederalOdds.h"

#include "CardList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zelvora {

namespace {

// Ordered choices of `count` different items out of `of`.
OddsCount fallingFactorial(OddsCount of, int count)
{
    OddsCount result = 1;
    // With of = 10 and count = 3 this gives 10*9*8 = 720. A factor becomes 0 once i reaches of, so
    // asking for more items than exist gives 0 instead of a negative or wrapped factor.
    for (int i = 0; i < count; ++i)
        result *= of > OddsCount(i) ? of - OddsCount(i) : 0;
    return result;
}

// Tickets 0..emitted-1 that end in `ending` (mod `modulus`).
OddsCount ticketsEndingIn(int ending, int modulus, int emitted)
{
    // With emitted = 1234 and modulus = 100, ending 33 counts 12 full hundreds plus ticket 1233,
    // giving 13, while ending 34 gives 12.
    return OddsCount(emitted / modulus + (ending < emitted % modulus ? 1 : 0));
}

// Traditional: only each prize's last d digits matter, so the results group by ending.
FederalOdds traditionalOdds(const FederalRule& rule, const NumberHolders& holders)
{
    const int size = int(holders.size());
    const OddsCount emitted = OddsCount(rule.emitted);
    FederalOdds odds;
    odds.byNumber.assign(holders.size(), 0);
    // Tickets whose ending is a number no card holds.
    OddsCount unheldTickets = 0;
    for (int x = 0; x < size; ++x)
        if (holders[size_t(x)] == 0)
            unheldTickets += ticketsEndingIn(x, size, rule.emitted);

    // With the next-prize fallback every one of the federalPrizeCount prizes can matter; otherwise
    // only the first prize does.
    const bool byPrize = rule.fallback == FederalFallback::NextPrize;
    const int prizes = byPrize ? federalPrizeCount : 1;
    // The count of all ordered choices of distinct tickets for those prizes, against which every
    // byNumber count is a share.
    odds.total = fallingFactorial(emitted, prizes);
    for (int x = 0; x < size; ++x) {
        const OddsCount tickets = ticketsEndingIn(x, size, rule.emitted);
        if (holders[size_t(x)] > 0) {
            // The first t prizes end on no card, the next ends in x, the rest are any others.
            for (int t = 0; t < prizes; ++t)
                odds.byNumber[size_t(x)] +=
                    fallingFactorial(unheldTickets, t) * tickets *
                    fallingFactorial(emitted - OddsCount(t + 1), prizes - t - 1);
            continue;
        }
        // Every prize ends on no card: the next number after the first one formed wins.
        const OddsCount ways = tickets * fallingFactorial(unheldTickets - 1, prizes - 1);
        // A negative result from nextHeldNumber sends these ways to odds.none instead.
        const int next = nextHeldNumber(holders, x);
        (next >= 0 ? odds.byNumber[size_t(next)] : odds.none) += ways;
    }
    return odds;
}

// Uniform: only each prize's last digit matters; every sequence of last digits is counted.
struct UniformCount {
    const FederalRule& rule;
    const NumberHolders& holders;
    int prizes;
    std::array<OddsCount, 10> ticketsLeft{}; // by last digit, not yet taken by earlier prizes
    FederalPrizes lastDigits{};
    FederalOdds& odds;

    // Depth-first over each prize's last digit. Each step multiplies ways by the tickets still
    // left with that digit and restores the count on return. With emitted = 100, two prizes both
    // ending in 3 contribute 10*9 = 90 ways. At full depth, federalDraw decides the outcome from
    // the digits alone.
    void choose(int prize, OddsCount ways)
    {
        if (prize == prizes) {
            const FederalOutcome outcome = federalDraw(rule, lastDigits, holders);
            (outcome.number >= 0 ? odds.byNumber[size_t(outcome.number)] : odds.none) += ways;
            return;
        }
        for (int digit = 0; digit < 10; ++digit) {
            OddsCount& left = ticketsLeft[size_t(digit)];
            if (left == 0)
                continue;
            lastDigits[size_t(prize)] = digit;
            // Post-decrement: taken is the count before this prize used one ticket.
            const OddsCount taken = left--;
            choose(prize + 1, ways * taken);
            ++left;
        }
    }
};

FederalOdds uniformOdds(const FederalRule& rule, const NumberHolders& holders)
{
    FederalOdds odds;
    odds.byNumber.assign(holders.size(), 0);
    // Without the next-prize fallback, rule.digits prizes are counted.
    const int prizes =
        rule.fallback == FederalFallback::NextPrize ? federalPrizeCount : rule.digits;
    // Summing every leaf gives exactly this total, since the digit products enumerate all ordered
    // choices of distinct tickets.
    odds.total = fallingFactorial(OddsCount(rule.emitted), prizes);
    UniformCount count{rule, holders, prizes, {}, {}, odds};
    for (int digit = 0; digit < 10; ++digit)
        count.ticketsLeft[size_t(digit)] = ticketsEndingIn(digit, 10, rule.emitted);
    count.choose(0, 1);
    return odds;
}

// The rule weighed against the declared one for a suggestion.
FederalRuleKind otherKind(FederalRuleKind kind)
{
    return kind == FederalRuleKind::Traditional ? FederalRuleKind::Uniform
                                                : FederalRuleKind::Traditional;
}

QLocale brazil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Three significant digits: "100 %", "11,1 %", "0,0500 %", "0,00109 %".
QString percentText(double fraction)
{
    const double percent = fraction * 100.0;
    if (percent > 0 && percent < 0.0001)
        return QStringLiteral("menos de 0,0001 %");
    // decimals = 2 - floor(log10(percent)), kept within 0..6: 11.1 has floor 1 and gets 1 decimal,
    // and 0.05 has floor -2 and gets 4.
    const int decimals =
        percent <= 0 ? 0 : std::clamp(2 - int(std::floor(std::log10(percent))), 0, 6);
    return brazil().toString(percent, 'f', decimals) + QStringLiteral(" %");
}

double spreadOf(const CardFairness& f)
{
    // Relative excess of the likeliest over the least likely winnable card: 0.012 against 0.010
    // gives 0.2, shown as 20,0 %. Zero when no card can win.
    return f.lowest > 0 ? f.highest / f.lowest - 1.0 : 0.0;
}

QString someCards(const std::vector<int>& cards)
{
    constexpr size_t shown = 12;
    if (cards.size() <= shown)
        return cardListText(cards);
    const std::vector<int> first(cards.begin(), cards.begin() + shown);
    return QStringLiteral("%1 e outras %2")
        .arg(cardListText(first), brazil().toString(qlonglong(cards.size() - shown)));
}

} // namespace

FederalOdds federalOdds(const FederalRule& rule, const NumberHolders& holders)
{
    return rule.kind == FederalRuleKind::Traditional ? traditionalOdds(rule, holders)
                                                     : uniformOdds(rule, holders);
}

CardFairness cardFairness(const FederalOdds& odds, const NumberHolders& holders, int cards)
{
    // Slot 0 stays unused; numbers held by no card, or by a card above cards, add nothing.
    std::vector<OddsCount> byCard(size_t(cards) + 1, 0);
    for (size_t x = 0; x < holders.size(); ++x)
        if (holders[x] >= 1 && holders[x] <= cards)
            byCard[size_t(holders[x])] += odds.byNumber[x];
    CardFairness f;
    f.cards = cards;
    OddsCount most = 0, least = 0;
    for (int card = 1; card <= cards; ++card) {
        const OddsCount chance = byCard[size_t(card)];
        if (chance == 0) {
            f.neverWin.push_back(card);
            continue;
        }
        // Strict comparisons keep the lowest-numbered card on ties.
        if (f.likeliest == 0 || chance > most) {
            most = chance;
            f.likeliest = card;
        }
        if (f.leastLikely == 0 || chance < least) {
            least = chance;
            f.leastLikely = card;
        }
    }
    // If no card can win, most and least both stay 0, but equal is still false because neverWin is
    // not empty.
    f.equal = f.neverWin.empty() && most == least;
    const auto share = [&](OddsCount c) {
        // Dividing as long double keeps precision for counts beyond the range a double holds
        // exactly.
        return odds.total > 0 ? double((long double)c / (long double)odds.total) : 0.0;
    };
    f.highest = share(most);
    f.lowest = share(least);
    return f;
}

QStringList fairnessText(const CardFairness& f, const FederalRule& rule,
                         const CardFairness* betterRule)
{
    const QLocale pt = brazil();
    QStringList text;
    if (f.equal) {
        text << QStringLiteral("Todas as %1 cartelas têm exatamente a mesma chance de ganhar: "
                               "%2 cada.")
                    .arg(pt.toString(f.cards), percentText(f.highest));
        return text;
    }
    // likeliest is 0 only when no card can win, and then this sentence is skipped.
    if (f.likeliest > 0)
        text << QStringLiteral("As cartelas não têm a mesma chance. A mais provável (cartela %1: "
                               "%2) tem %3 mais chance que a menos provável das que podem ganhar "
                               "(cartela %4: %5).")
                    .arg(f.likeliest)
                    .arg(percentText(f.highest), percentText(spreadOf(f)))
                    .arg(f.leastLikely)
                    .arg(percentText(f.lowest));
    if (!f.neverWin.empty())
        text << QStringLiteral("%1 cartelas nunca podem ganhar, porque nenhum resultado da "
                               "extração forma os seus números: %2.")
                    .arg(pt.toString(qlonglong(f.neverWin.size())), someCards(f.neverWin));
    if (rule.kind == FederalRuleKind::Uniform && f.neverWin.empty())
        text << QStringLiteral("A diferença vem de os cinco prêmios serem bilhetes diferentes "
                               "(um algarismo já tirado fica um pouco menos provável) e, se "
                               "houver, de números sem cartela, que passam para outra.");
    if (betterRule) {
        const QString other = ruleKindName(otherKind(rule.kind));
        text << (betterRule->equal
                     ? QStringLiteral("Sugestão: com a regra %1, todas as cartelas teriam a mesma "
                                      "chance.")
                           .arg(other)
                     : QStringLiteral("Sugestão: com a regra %1, a diferença seria de %2%3.")
                           .arg(other, percentText(spreadOf(*betterRule)),
                                betterRule->neverWin.empty()
                                    ? QStringLiteral(" e todas as cartelas poderiam ganhar")
                                    : QString()));
    }
    return text;
}

QStringList declaredRuleFairness(const FederalRule& rule, const NumberHolders& holders)
{
    const CardFairness declared = cardFairness(federalOdds(rule, holders), holders, rule.cards);
    // A rule already equal for all cards gets no alternative weighed.
    if (declared.equal)
        return fairnessText(declared, rule);
    FederalRule other = rule;
    other.kind = otherKind(rule.kind);
    const CardFairness alternative = cardFairness(federalOdds(other, holders), holders, rule.cards);
    // The other kind is fairer when it leaves fewer cards unable to win, or just as many with a
    // smaller spread.
    const bool fairer = alternative.neverWin.size() < declared.neverWin.size() ||
                        (alternative.neverWin.size() == declared.neverWin.size() &&
                         spreadOf(alternative) < spreadOf(declared));
    return fairnessText(declared, rule, fairer ? &alternative : nullptr);
}

} // namespace zelvora
