#include "FederalOdds.h"

#include "CardList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace zelvora {

namespace {

// Ordered choices of `count` different items out of `of`.
OddsCount fallingFactorial(OddsCount of, int count)
{
    OddsCount result = 1;
    for (int i = 0; i < count; ++i)
        result *= of > OddsCount(i) ? of - OddsCount(i) : 0;
    return result;
}

// Tickets 0..emitted-1 that end in `ending` (mod `modulus`).
OddsCount ticketsEndingIn(int ending, int modulus, int emitted)
{
    return OddsCount(emitted / modulus + (ending < emitted % modulus ? 1 : 0));
}

// The cards taking part as the counts read them: who holds each number, and the next number a
// card holds after each one, wrapping round after the highest (-1 when no card takes part);
// and as the chances by card are summed: each card's numbers.
struct Holding {
    const NumberHolders& holders;
    std::vector<int> next;
    std::vector<int> cards;   // taking part
    std::vector<int> firsts;  // where each card's numbers start in `numbers`, and their end
    std::vector<int> numbers; // card after card

    explicit Holding(const NumberHolders& holders) : holders(holders)
    {
        findNextHeld();
        sortByCard();
    }

    // Two passes from the top: the second carries the lowest number held round.
    void findNextHeld()
    {
        next.assign(holders.size(), -1);
        int upcoming = -1;
        for (int pass = 0; pass < 2; ++pass)
            for (int x = int(holders.size()) - 1; x >= 0; --x) {
                next[size_t(x)] = upcoming;
                if (holders[size_t(x)] > 0)
                    upcoming = x;
            }
    }

    // The numbers card after card, the cards in the order of their lowest number: summing the
    // chances by card then runs through the counts by number in order (wholly so for cards of
    // one number). Counted by card, each card given its place, then placed.
    void sortByCard()
    {
        const int last = holders.empty() ? 0 : *std::max_element(holders.begin(), holders.end());
        std::vector<int> place(size_t(last) + 1, -1); // first a card's rank, then its place
        std::vector<int> held;                        // by rank
        for (int holder : holders) {
            if (holder <= 0)
                continue;
            int& rank = place[size_t(holder)];
            if (rank < 0) {
                rank = int(cards.size());
                cards.push_back(holder);
                held.push_back(0);
            }
            ++held[size_t(rank)];
        }
        firsts.assign(cards.size() + 1, 0);
        for (size_t rank = 0; rank < cards.size(); ++rank)
            firsts[rank + 1] = firsts[rank] + held[rank];
        for (size_t rank = 0; rank < cards.size(); ++rank)
            place[size_t(cards[rank])] = firsts[rank];
        numbers.resize(size_t(firsts.back()));
        for (size_t x = 0; x < holders.size(); ++x)
            if (holders[x] > 0)
                numbers[size_t(place[size_t(holders[x])]++)] = int(x);
    }
};

// The counts start from nothing, in the tables `odds` already has: filling them costs less than
// getting new ones.
void startCounting(FederalOdds& odds, size_t numbers, OddsCount total)
{
    odds.byNumber.assign(numbers, 0);
    odds.none = 0;
    odds.total = total;
}

// Traditional: only each prize's last d digits matter, so the results group by ending.
void countTraditional(const FederalRule& rule, const Holding& holding, FederalOdds& odds)
{
    const NumberHolders& holders = holding.holders;
    const int size = int(holders.size());
    const OddsCount emitted = OddsCount(rule.emitted);
    OddsCount unheldTickets = 0;
    for (int x = 0; x < size; ++x)
        if (holders[size_t(x)] == 0)
            unheldTickets += ticketsEndingIn(x, size, rule.emitted);

    const bool byPrize = rule.fallback == FederalFallback::NextPrize;
    const int prizes = byPrize ? federalPrizeCount : 1;
    startCounting(odds, holders.size(), fallingFactorial(emitted, prizes));
    // A ticket ending on a card wins when the first t prizes end on no card and it comes next,
    // whatever the rest are: the same count for every such ticket.
    OddsCount waysPerTicket = 0;
    for (int t = 0; t < prizes; ++t)
        waysPerTicket += fallingFactorial(unheldTickets, t) *
                         fallingFactorial(emitted - OddsCount(t + 1), prizes - t - 1);
    // Every prize ends on no card: the next number after the first one formed wins.
    const OddsCount waysPerUnheldTicket =
        unheldTickets > 0 ? fallingFactorial(unheldTickets - 1, prizes - 1) : 0;
    // An ending has one ticket more below the emitted count's remainder: two products in all.
    const int more = rule.emitted % size;
    const OddsCount fewer = OddsCount(rule.emitted / size);
    const OddsCount held[2] = {fewer * waysPerTicket, (fewer + 1) * waysPerTicket};
    const OddsCount unheld[2] = {fewer * waysPerUnheldTicket, (fewer + 1) * waysPerUnheldTicket};
    for (int x = 0; x < size; ++x) {
        if (holders[size_t(x)] > 0) {
            odds.byNumber[size_t(x)] += held[x < more];
            continue;
        }
        const int winner = holding.next[size_t(x)];
        (winner >= 0 ? odds.byNumber[size_t(winner)] : odds.none) += unheld[x < more];
    }
}

// Uniform: only each prize's last digit matters; every sequence of last digits is counted.
struct UniformCount {
    const Holding& holding;
    int digits;
    int prizes;                              // whose last digits matter
    int attempts;                            // numbers formed in turn before the next number
    std::array<OddsCount, 10> ticketsLeft{}; // by last digit, not yet taken by earlier prizes
    FederalPrizes lastDigits{};
    FederalOdds& odds;

    // The number the last digits make win, from the first one formed, as federalDraw finds it
    // without its steps.
    int winner(int first) const
    {
        const NumberHolders& holders = holding.holders;
        const int size = int(holders.size());
        int formed = first;
        for (int attempt = 1; holders[size_t(formed)] == 0; ++attempt) {
            if (attempt == attempts)
                return holding.next[size_t(first)];
            formed = formed * 10 % size + lastDigits[size_t(attempt + digits - 1)];
        }
        return formed;
    }

    // `first`: the first number formed, as far as its digits are chosen.
    void choose(int prize, OddsCount ways, int first)
    {
        if (prize == prizes) {
            const int number = winner(first);
            (number >= 0 ? odds.byNumber[size_t(number)] : odds.none) += ways;
            return;
        }
        for (int digit = 0; digit < 10; ++digit) {
            OddsCount& left = ticketsLeft[size_t(digit)];
            if (left == 0)
                continue;
            lastDigits[size_t(prize)] = digit;
            const OddsCount taken = left--;
            choose(prize + 1, ways * taken, prize < digits ? first * 10 + digit : first);
            ++left;
        }
    }
};

void countUniform(const FederalRule& rule, const Holding& holding, FederalOdds& odds)
{
    const bool byPrize = rule.fallback == FederalFallback::NextPrize;
    const int prizes = byPrize ? federalPrizeCount : rule.digits;
    startCounting(odds, holding.holders.size(), fallingFactorial(OddsCount(rule.emitted), prizes));
    UniformCount count{holding, rule.digits, prizes, byPrize ? rule.attempts() : 1, {}, {}, odds};
    for (int digit = 0; digit < 10; ++digit)
        count.ticketsLeft[size_t(digit)] = ticketsEndingIn(digit, 10, rule.emitted);
    count.choose(0, 1, 0);
}

void countOdds(const FederalRule& rule, const Holding& holding, FederalOdds& odds)
{
    if (rule.kind == FederalRuleKind::Traditional)
        countTraditional(rule, holding, odds);
    else
        countUniform(rule, holding, odds);
}

CardFairness fairnessOf(const FederalOdds& odds, const Holding& holding)
{
    CardFairness f;
    f.cards = int(holding.cards.size());
    OddsCount most = 0, least = 0;
    for (size_t i = 0; i < holding.cards.size(); ++i) {
        const int card = holding.cards[i];
        OddsCount chance = 0;
        for (int j = holding.firsts[i]; j < holding.firsts[i + 1]; ++j)
            chance += odds.byNumber[size_t(holding.numbers[size_t(j)])];
        if (chance == 0) {
            f.neverWin.push_back(card);
            continue;
        }
        // Of cards as likely, the lowest is named.
        if (f.likeliest == 0 || chance > most || (chance == most && card < f.likeliest)) {
            most = chance;
            f.likeliest = card;
        }
        if (f.leastLikely == 0 || chance < least || (chance == least && card < f.leastLikely)) {
            least = chance;
            f.leastLikely = card;
        }
    }
    std::sort(f.neverWin.begin(), f.neverWin.end());
    f.equal = f.neverWin.empty() && most == least;
    const auto share = [&](OddsCount c) {
        return odds.total > 0 ? double((long double)c / (long double)odds.total) : 0.0;
    };
    f.highest = share(most);
    f.lowest = share(least);
    return f;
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
    const int decimals =
        percent <= 0 ? 0 : std::clamp(2 - int(std::floor(std::log10(percent))), 0, 6);
    return brazil().toString(percent, 'f', decimals) + QStringLiteral(" %");
}

double spreadOf(const CardFairness& f)
{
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

// How unfair a draw is: first the share of the cards taking part that can never win, then by
// how much the likeliest card's chance exceeds the least likely's.
struct Unfairness {
    double neverWin = 0;
    double spread = 0;

    friend auto operator<=>(const Unfairness&, const Unfairness&) = default;
};

Unfairness unfairnessOf(const CardFairness& f)
{
    return {f.cards > 0 ? double(f.neverWin.size()) / f.cards : 0.0, spreadOf(f)};
}

// A gain below the last digit the figures show is none to the organiser.
bool gains(const Unfairness& choice, const Unfairness& than)
{
    if (choice.neverWin != than.neverWin)
        return choice.neverWin < than.neverWin;
    return than.spread - choice.spread > std::max(1e-6, 0.005 * than.spread);
}

// A choice of rule and fallback with its chances in each case weighed and the worst of them.
struct WeighedChoice {
    FederalRule rule;
    std::vector<CardFairness> cases;
    Unfairness worst;
};

} // namespace

// The cases a forecast weighs, and the counts each choice fills again.
struct FederalForecast::Counts {
    NumberHolders everyCard;
    NumberHolders half; // when only the validated cards take part
    std::vector<Holding> cases;
    FederalOdds odds;
    // With every number on a card taking part no fallback is ever used, and a rule that forms
    // one number only goes to the next number either way: the chances are counted once for
    // both fallbacks then. By case and rule, for one rule's figures.
    std::map<std::pair<size_t, FederalRuleKind>, CardFairness> whateverTheFallback;

    CardFairness chances(const FederalRule& rule, size_t i)
    {
        const Holding& holding = cases[i];
        const bool fallbackUnused =
            holding.numbers.size() == holding.holders.size() || rule.attempts() == 1;
        if (fallbackUnused)
            if (const auto counted = whateverTheFallback.find({i, rule.kind});
                counted != whateverTheFallback.end())
                return counted->second;
        countOdds(rule, holding, odds);
        const CardFairness fairness = fairnessOf(odds, holding);
        if (fallbackUnused)
            whateverTheFallback.emplace(std::pair(i, rule.kind), fairness);
        return fairness;
    }

    WeighedChoice weigh(const FederalRule& rule)
    {
        WeighedChoice choice{rule, {}, {}};
        for (size_t i = 0; i < cases.size(); ++i) {
            choice.cases.push_back(chances(rule, i));
            choice.worst = std::max(choice.worst, unfairnessOf(choice.cases.back()));
        }
        return choice;
    }

    // The fairest choice in the worst case, other than the declared one.
    std::optional<WeighedChoice> fairestOther(const FederalRule& declared)
    {
        std::optional<WeighedChoice> fairest;
        for (FederalRuleKind kind : {FederalRuleKind::Traditional, FederalRuleKind::Uniform})
            for (FederalFallback fallback :
                 {FederalFallback::NextPrize, FederalFallback::NextNumber}) {
                FederalRule other = declared;
                other.kind = kind;
                other.fallback = fallback;
                if (other == declared)
                    continue;
                WeighedChoice weighed = weigh(other);
                if (!fairest || weighed.worst < fairest->worst)
                    fairest = std::move(weighed);
            }
        return fairest;
    }
};

namespace {

// "a regra Uniforme", "o Próximo prêmio", "a regra Tradicional e o Próximo prêmio": what changes.
QString changeName(const FederalRule& choice, const FederalRule& declared)
{
    QStringList changes;
    if (choice.kind != declared.kind)
        changes << QStringLiteral("a regra %1").arg(ruleKindName(choice.kind));
    if (choice.fallback != declared.fallback)
        changes << QStringLiteral("o %1").arg(fallbackName(choice.fallback));
    return changes.join(QStringLiteral(" e "));
}

QString suggestion(const WeighedChoice& choice, const WeighedChoice& declared)
{
    const QString change = changeName(choice.rule, declared.rule);
    if (choice.worst == Unfairness{})
        return QStringLiteral("Sugestão: com %1, todas as cartelas teriam a mesma chance.")
            .arg(change);
    QString spreads = percentText(spreadOf(choice.cases.front()));
    if (choice.cases.size() > 1)
        spreads = QStringLiteral("%1 com todas as cartelas e de cerca de %2 com metade delas")
                      .arg(spreads, percentText(spreadOf(choice.cases.back())));
    const bool allCanWin = choice.worst.neverWin == 0 && declared.worst.neverWin > 0;
    return QStringLiteral("Sugestão: com %1, a diferença seria de %2%3.")
        .arg(change, spreads,
             allCanWin ? QStringLiteral(" e todas as cartelas poderiam ganhar") : QString());
}

// The chances with half of the cards taking part, in one sentence.
QString halfSoldText(const CardFairness& f)
{
    const QString half = QStringLiteral("Com só metade das cartelas participando (somente as "
                                        "validadas), ");
    if (f.equal)
        return half + QStringLiteral("todas ainda teriam a mesma chance.");
    QString text = half + QStringLiteral("a mais provável teria cerca de %1 mais chance que a "
                                         "menos provável das que podem ganhar")
                              .arg(percentText(spreadOf(f)));
    if (!f.neverWin.empty())
        text += QStringLiteral(", e %1 delas nunca poderiam ganhar")
                    .arg(brazil().toString(qlonglong(f.neverWin.size())));
    return text + QLatin1Char('.');
}

} // namespace

FederalOdds federalOdds(const FederalRule& rule, const NumberHolders& holders)
{
    FederalOdds odds;
    countOdds(rule, Holding(holders), odds);
    return odds;
}

CardFairness cardFairness(const FederalOdds& odds, const NumberHolders& holders)
{
    return fairnessOf(odds, Holding(holders));
}

QStringList fairnessText(const CardFairness& f, const FederalRule& rule)
{
    const QLocale pt = brazil();
    QStringList text;
    if (f.equal) {
        text << QStringLiteral("Todas as %1 cartelas têm exatamente a mesma chance de ganhar: "
                               "%2 cada.")
                    .arg(pt.toString(f.cards), percentText(f.highest));
        return text;
    }
    if (f.likeliest > 0 && f.highest == f.lowest)
        text << QStringLiteral("As cartelas não têm a mesma chance. As que podem ganhar têm "
                               "%1 cada.")
                    .arg(percentText(f.highest));
    else if (f.likeliest > 0)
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
    return text;
}

FederalForecast::FederalForecast(const NumberHolders& holders, bool onlyValidated)
    : m_counts(std::make_unique<Counts>())
{
    m_counts->everyCard = holders;
    m_counts->cases.emplace_back(m_counts->everyCard);
    if (onlyValidated) {
        m_counts->half = halfOfTheCards(holders);
        m_counts->cases.emplace_back(m_counts->half);
    }
}

FederalForecast::~FederalForecast() = default;

QStringList FederalForecast::fairness(const FederalRule& rule)
{
    Counts& counts = *m_counts;
    counts.whateverTheFallback.clear();
    const WeighedChoice declared = counts.weigh(rule);
    QStringList text{QStringLiteral("Previsão com todas as %1 cartelas do modelo participando do "
                                    "sorteio. No sorteio, a chance é calculada entre as cartelas "
                                    "que participarem e fica registrada com ele.")
                         .arg(brazil().toString(declared.cases.front().cards))};
    text << fairnessText(declared.cases.front(), rule);
    if (declared.cases.size() > 1)
        text << halfSoldText(declared.cases.back());
    if (declared.worst == Unfairness{})
        return text;
    if (const std::optional<WeighedChoice> other = counts.fairestOther(rule);
        other && gains(other->worst, declared.worst))
        text << suggestion(*other, declared);
    return text;
}

QStringList participantsFairness(const FederalRule& rule, const NumberHolders& holders)
{
    const CardFairness f = cardFairness(federalOdds(rule, holders), holders);
    if (f.cards == 0)
        return {QStringLiteral("Nenhuma cartela participa do sorteio.")};
    QStringList text{QStringLiteral("Entre as %1 cartelas que participam do sorteio, pela regra "
                                    "declarada:")
                         .arg(brazil().toString(f.cards))};
    return text << fairnessText(f, rule);
}

NumberHolders halfOfTheCards(const NumberHolders& holders)
{
    // A fixed mix of the card's number (splitmix64's): its highest bit keeps the card or not.
    const auto kept = [](int card) {
        std::uint64_t z = std::uint64_t(card) * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return ((z ^ (z >> 31)) >> 63) != 0;
    };
    NumberHolders half(holders.size(), 0);
    for (size_t x = 0; x < holders.size(); ++x)
        if (holders[x] > 0 && kept(holders[x]))
            half[x] = holders[x];
    return half;
}

} // namespace zelvora
