// The draw by the Loteria Federal: the winner that follows from five prizes by the declared
// rule, the prizes' check, the exact chances of the numbers and cards, and the declared rule's
// file.
#include "AtomicFile.h"
#include "CdsFormat.h"
#include "FederalOdds.h"
#include "TempFolder.h"

#include <QLocale>

#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <tuple>

using namespace zelvora;

namespace {

using Kind = FederalRuleKind;
using Fallback = FederalFallback;

// Builds a one-card rule with a fixed extraction day and, unless given, 92000 emitted tickets.
// Tests that weigh several cards set `cards` themselves afterwards.
FederalRule ruleOf(int digits, Kind kind, Fallback fallback, int emitted = 92000)
{
    FederalRule rule;
    rule.cards = 1;
    rule.digits = digits;
    rule.kind = kind;
    rule.fallback = fallback;
    rule.extraction = QDate(2026, 12, 16);
    rule.emitted = emitted;
    return rule;
}

// Multiplies by ten `digits` times, so zero or a negative count gives 1. The tests only ask for 1
// to 5 digits, well inside int.
int power10(int digits)
{
    int p = 1;
    while (digits-- > 0)
        p *= 10;
    return p;
}

// Every number on a card of its own (number x on card x + 1), except the `gaps`.
NumberHolders holdersWithGaps(int digits, std::initializer_list<int> gaps)
{
    // One slot per number of `digits` digits. iota fills them with 1, 2, … so number x holds card
    // x + 1. A gap is then set to 0, meaning no card taking part. Example: digits 1 with gaps {1,
    // 2, 9} gives [1, 0, 0, 4, 5, 6, 7, 8, 9, 0]. Gaps are indexed unchecked, so each must be
    // below 10^digits.
    NumberHolders holders(size_t(power10(digits)));
    std::iota(holders.begin(), holders.end(), 1);
    for (int gap : gaps)
        holders[size_t(gap)] = 0;
    return holders;
}

// A model of `cards` cards with `perCard` numbers each, scattered over the numbers as a mixing
// table scatters them (number x on card (x · 7919 mod 10^d) / perCard + 1; numbers past the
// last card on none), with only the cards `takesPart` names taking part.
NumberHolders scatteredCards(int digits, int cards, int perCard,
                             const std::function<bool(int)>& takesPart = {})
{
    // Slots start at 0, so a number stays on no card unless the loop below gives it one.
    const int size = power10(digits);
    NumberHolders holders(size_t(size), 0);
    for (int x = 0; x < size; ++x) {
        // The product is taken in 64 bits before the modulo, so it cannot overflow. Example for
        // digits 2 and perCard 5: x = 1 gives 7919 % 100 = 19, and 19 / 5 + 1 = card 4.
        const int card = int(std::int64_t(x) * 7919 % size) / perCard + 1;
        // An empty `takesPart` lets every card up to `cards` take part. A card it refuses leaves
        // its numbers at 0, as a gap would.
        if (card <= cards && (!takesPart || takesPart(card)))
            holders[size_t(x)] = card;
    }
    return holders;
}

} // namespace

// --------------------------------------------------------------------------- the draw

struct DrawCase {
    // Also becomes the test's name, with every non-alphanumeric character turned into '_'.
    const char* name;
    int digits;
    Kind kind;
    Fallback fallback;
    FederalPrizes prizes;
    std::initializer_list<int> gaps; // numbers on no card taking part
    // One entry per step of the draw, in order. The next-number search adds no entry, so a
    // fallback winner need not appear here.
    std::vector<int> formed;         // the numbers formed in turn
    int winner;                      // -1: none
    // Whether the winner came from stepping on to the next number with a card, as in "next number
    // wraps round", where 99 is a gap and the search goes on to 00.
    bool nextNumber;
};

// clang-format off
const DrawCase drawCases[] = {
    {"traditional 2 digits",     2, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {13}, 13, false},
    {"traditional 3 digits",     3, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {213}, 213, false},
    {"traditional 4 digits",     4, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {8213}, 8213, false},
    {"traditional 5 digits",     5, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {48213}, 48213, false},
    {"uniform 2 digits",         2, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {37}, 37, false},
    {"uniform 4 digits",         4, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {3702}, 3702, false},
    {"uniform 5 digits",         5, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {}, {37025}, 37025, false},
    {"all zeros, traditional",   4, Kind::Traditional, Fallback::NextPrize,  {0, 10567, 33330, 90002, 12345},     {}, {0}, 0, false},
    {"all zeros, uniform",       4, Kind::Uniform,     Fallback::NextPrize,  {0, 10, 20, 30, 40},                 {}, {0}, 0, false},
    {"next prize, traditional",  4, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {8213}, {8213, 567}, 567, false},
    {"two prizes on no card",    3, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {213, 567}, {213, 567, 330}, 330, false},
    {"next window, uniform",     4, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {3702}, {3702, 7025}, 7025, false},
    {"uniform, prizes run out",  4, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {3702, 7025, 3703}, {3702, 7025}, 3704, true},
    {"uniform 5, no next prize", 5, Kind::Uniform,     Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {37025}, {37025}, 37026, true},
    {"five prizes on no card",   2, Kind::Traditional, Fallback::NextPrize,  {48213, 10567, 33330, 90002, 12345}, {13, 67, 30, 2, 45, 14}, {13, 67, 30, 2, 45}, 15, true},
    {"next number",              4, Kind::Traditional, Fallback::NextNumber, {48213, 10567, 33330, 90002, 12345}, {8213, 8214}, {8213}, 8215, true},
    {"next number wraps round",  2, Kind::Traditional, Fallback::NextNumber, {48299, 10567, 33330, 90002, 12345}, {99}, {99}, 0, true},
};
// clang-format on

class FederalDrawTest : public testing::TestWithParam<DrawCase> {};

// Each case lists the prizes, which numbers are gaps, and the steps and winner expected. Two
// examples: traditional 4 digits takes the 1st prize's last four digits (48213 → 8213), and
// uniform 4 digits takes the last digit of the 1st to 4th prizes (3, 7, 0, 2 → 3702).
TEST_P(FederalDrawTest, FormsTheNumbersInTurnAndFindsTheWinner)
{
    const DrawCase& c = GetParam();
    // Cards follow holdersWithGaps, so the winning card is always the winning number + 1, unless
    // the number is a gap.
    const NumberHolders holders = holdersWithGaps(c.digits, c.gaps);
    const FederalOutcome outcome =
        federalDraw(ruleOf(c.digits, c.kind, c.fallback), c.prizes, holders);
    std::vector<int> formed;
    for (const FederalStep& step : outcome.steps)
        formed.push_back(step.formed);
    EXPECT_EQ(formed, c.formed);
    EXPECT_EQ(outcome.number, c.winner);
    // With no winner (-1) the outcome must carry card 0. Otherwise it carries the card on the
    // winning number.
    EXPECT_EQ(outcome.card, c.winner >= 0 ? holders[size_t(c.winner)] : 0);
    EXPECT_EQ(outcome.nextNumber, c.nextNumber);
    // When the search for the next number decided the draw, the last formed number was on no card,
    // so its step shows card 0. Otherwise the last step is the winning one and shows the winner's
    // card.
    EXPECT_EQ(outcome.steps.back().card, c.nextNumber ? 0 : outcome.card);
}

// Names come from the cases so each instance reads by its case. Parameter names in googletest may
// hold only letters, digits and '_', hence the replacement.
INSTANTIATE_TEST_SUITE_P(Cases, FederalDrawTest, testing::ValuesIn(drawCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(FederalDraw, NoCardTakingPartGivesNoWinner)
{
    // A thousand three-digit numbers, none on a card taking part: nothing the fallback can find
    // either.
    const NumberHolders nobody(1000, 0);
    const FederalOutcome outcome = federalDraw(ruleOf(3, Kind::Uniform, Fallback::NextPrize),
                                               {48213, 10567, 33330, 90002, 12345}, nobody);
    EXPECT_EQ(outcome.number, -1);
    EXPECT_EQ(outcome.card, 0);
    // The no-winner sentence comes from describeNextNumber given the -1 number and card 0.
    EXPECT_EQ(describeNextNumber(outcome.number, outcome.card, 3),
              QStringLiteral("Nenhuma cartela participa do sorteio."));
}

TEST(FederalDraw, StepsReadAsTheOrganiserChecksThem)
{
    const FederalPrizes prizes{48213, 10567, 33330, 90002, 12345};
    const FederalRule traditional = ruleOf(4, Kind::Traditional, Fallback::NextPrize);
    // A step's formed number is padded to the rule's digits (567 → 0567), and card 0 reads as no
    // card taking part.
    EXPECT_EQ(describeStep(traditional, prizes, {2, 2, 567, 0}),
              QStringLiteral("2º prêmio 10567 → 0567: nenhuma cartela participante"));
    const FederalRule uniform = ruleOf(4, Kind::Uniform, Fallback::NextPrize);
    // Index 1 is the second window of the uniform rule: the last digits of the 2nd to 5th prizes,
    // 7, 0, 2, 5 → 7025. The card is set by hand because formedNumber does not look up holders.
    FederalStep second = formedNumber(uniform, prizes, 1);
    second.card = 57;
    EXPECT_EQ(describeStep(uniform, prizes, second),
              QStringLiteral("2º ao 5º prêmio (7, 0, 2, 5) → 7025: cartela 57"));
    // The expected text shows 10000 with four digits as 0000.
    EXPECT_EQ(describeNextNumber(10000, 12, 4),
              QStringLiteral("Próximo número com cartela participante → 0000: cartela 12"));
}

// --------------------------------------------------------------------------- typed prizes

struct PrizesCase {
    QStringList typed;
    int emitted;
    // The expected message's start. It is matched with startsWith, so the real message may go on
    // after it.
    const char* problem; // nullptr: accepted
};

// Each typed list must give five distinct five-digit tickets below `emitted`. The error names the
// first prize that fails, counting from 1.
TEST(FederalPrizes, AreFiveDifferentTicketsOfTheEmittedRange)
{
    // clang-format off
    const PrizesCase cases[] = {
        {{"48213", "10567", "33330", "90002", "12345"}, 92000, nullptr},
        {{" 00000", "91999 ", "00001", "00002", "00003"}, 92000, nullptr},
        {{"4821", "10567", "33330", "90002", "12345"}, 92000, "O 1º prêmio deve ter 5 algarismos"},
        {{"48213", "1O567", "33330", "90002", "12345"}, 92000, "O 2º prêmio deve ter 5 algarismos"},
        {{"48213", "10567", "", "90002", "12345"}, 92000, "O 3º prêmio deve ter 5 algarismos"},
        {{"48213", "10567", "33330", "90002"}, 92000, "O 5º prêmio deve ter 5 algarismos"},
        {{"48213", "10567", "33330", "92000", "12345"}, 92000, "O 4º prêmio (92000) está fora dos bilhetes emitidos para a extração, de 00000 a 91999"},
        {{"48213", "10567", "33330", "95999", "12345"}, 96000, nullptr},
        {{"48213", "10567", "48213", "90002", "12345"}, 92000, "O 3º prêmio repete o 1º prêmio (48213)"},
    };
    // clang-format on
    for (const PrizesCase& c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char(',')).toStdString());
        // Zeroed, so an accepted case cannot pass on values left over from an earlier case.
        FederalPrizes prizes{};
        const Status read = readPrizes(c.typed, c.emitted, prizes);
        if (!c.problem) {
            EXPECT_TRUE(read) << read.message().toStdString();
            // Only the first and last prizes are checked. Both are compared after trimming, as the
            // second case types spaces around them.
            EXPECT_EQ(prizes[0], c.typed[0].trimmed().toInt());
            EXPECT_EQ(prizes[4], c.typed[4].trimmed().toInt());
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(read.message().startsWith(QString::fromUtf8(c.problem)))
                << read.message().toStdString();
        }
    }
}

// --------------------------------------------------------------------------- exact odds

// Every result of an extraction of a small range: each order of five different tickets.
void forEveryResult(int emitted, const std::function<void(const FederalPrizes&)>& result)
{
    // Runs through emitted^5 ordered tuples and keeps those whose five tickets all differ. For 13
    // tickets that is 371293 tuples, of which 13·12·11·10·9 = 154440 are results. Only small
    // ranges are practical.
    FederalPrizes p{};
    const int e = emitted;
    for (p[0] = 0; p[0] < e; ++p[0])
        for (p[1] = 0; p[1] < e; ++p[1])
            for (p[2] = 0; p[2] < e; ++p[2])
                for (p[3] = 0; p[3] < e; ++p[3])
                    for (p[4] = 0; p[4] < e; ++p[4])
                        if (std::set<int>(p.begin(), p.end()).size() == p.size())
                            result(p);
}

// Every result drawn by the rule itself: the count of results each number wins in must be the
// odds' count, as a fraction of all results.
void expectOddsMatchEveryResult(const FederalRule& rule, const NumberHolders& holders)
{
    // Per number, the count of results it wins. `none` counts results with no winner and `results`
    // counts all of them.
    std::vector<long long> wins(holders.size(), 0);
    long long none = 0, results = 0;
    forEveryResult(rule.emitted, [&](const FederalPrizes& p) {
        ++results;
        const FederalOutcome outcome = federalDraw(rule, p, holders);
        // The conditional picks which counter to increment: the winning number's slot, or `none`
        // when the draw returns -1.
        ++(outcome.number >= 0 ? wins[size_t(outcome.number)] : none);
    });
    const FederalOdds odds = federalOdds(rule, holders);
    ASSERT_EQ(odds.byNumber.size(), holders.size());
    for (size_t x = 0; x < holders.size(); ++x)
        EXPECT_TRUE(odds.byNumber[x] * OddsCount(results) == OddsCount(wins[x]) * odds.total)
            << "number " << x << ": " << wins[x] << " of " << results;
    EXPECT_TRUE(odds.none * OddsCount(results) == OddsCount(none) * odds.total);
}

TEST(FederalOdds, EqualACountOfEveryOrderOfFiveTicketsOfASmallRange)
{
    // A one-digit rule on 13 tickets has endings of two tickets and of one, as 92000 tickets do
    // for four digits; the gaps send results to the fallbacks.
    for (Kind kind : {Kind::Traditional, Kind::Uniform})
        for (Fallback fallback : {Fallback::NextPrize, Fallback::NextNumber}) {
            // Folds the two enum values into one traced number, so a failure shows which rule and
            // fallback it came from.
            SCOPED_TRACE(int(kind) * 2 + int(fallback));
            expectOddsMatchEveryResult(ruleOf(1, kind, fallback, 13),
                                       holdersWithGaps(1, {1, 2, 9}));
            expectOddsMatchEveryResult(ruleOf(2, kind, fallback, 13),
                                       holdersWithGaps(2, {3, 13, 20, 99}));
        }
    // Twelve tickets and three uniform digits give three windows (prizes 1–3, 2–4 and 3–5), so
    // both gaps push results across all of them.
    expectOddsMatchEveryResult(ruleOf(3, Kind::Uniform, Fallback::NextPrize, 12),
                               holdersWithGaps(3, {210, 100}));
    const NumberHolders nobody(100, 0);
    // With nobody taking part, every result must land in `none` and every number's chance must be
    // zero.
    expectOddsMatchEveryResult(ruleOf(2, Kind::Uniform, Fallback::NextPrize, 11), nobody);
}

// Every result drawn by the rule itself: each card taking part wins in its share of them, and
// the likeliest, the least likely and those that never win are the cards the count finds.
void expectCardChancesMatchEveryResult(const FederalRule& rule, const NumberHolders& holders)
{
    // Every card on some number starts at zero. Cards that never win still appear, and at() below
    // fails on any card the draw returns that is not in `holders`.
    std::map<int, long long> wins; // by card taking part
    for (int holder : holders)
        if (holder > 0)
            wins[holder] = 0;
    long long results = 0;
    forEveryResult(rule.emitted, [&](const FederalPrizes& p) {
        ++results;
        if (const int card = federalDraw(rule, p, holders).card; card > 0)
            ++wins.at(card);
    });
    // `least` starts at the largest possible count, so the first card with any win replaces it.
    long long most = 0, least = results;
    int likeliest = 0, leastLikely = 0;
    std::vector<int> neverWin;
    // The map runs in rising card order and the comparisons are strict, so on a tie the likeliest
    // and least likely are the lowest-numbered cards. If no card ever wins, leastLikely stays 0.
    for (const auto& [card, count] : wins) {
        if (count == 0)
            neverWin.push_back(card);
        if (count > most)
            std::tie(most, likeliest) = std::pair(count, card);
        if (count > 0 && count < least)
            std::tie(least, leastLikely) = std::pair(count, card);
    }
    const CardFairness fairness = cardFairness(federalOdds(rule, holders), holders);
    EXPECT_EQ(fairness.cards, int(wins.size()));
    EXPECT_EQ(fairness.neverWin, neverWin);
    EXPECT_EQ(fairness.likeliest, likeliest);
    EXPECT_EQ(fairness.leastLikely, leastLikely);
    // The fairness figures are fractions, so they are compared with a tolerance rather than
    // exactly.
    EXPECT_NEAR(fairness.highest, double(most) / double(results), 1e-12);
    EXPECT_NEAR(fairness.lowest, double(least) / double(results), 1e-12);
    EXPECT_EQ(fairness.equal, neverWin.empty() && most == least);
}

// Only some cards sold: the numbers of the others pass their chances on by the fallback.
TEST(FederalOdds, OfTheCardsTakingPartEqualACountOfEveryResultOfASmallRange)
{
    // Two sales patterns: the first seven cards plus card 15, and every third card.
    const std::function<bool(int)> sales[] = {
        [](int card) { return card <= 7 || card == 15; },
        [](int card) { return card % 3 == 0; },
    };
    for (Kind kind : {Kind::Traditional, Kind::Uniform})
        for (Fallback fallback : {Fallback::NextPrize, Fallback::NextNumber})
            for (size_t sale = 0; sale < std::size(sales); ++sale) {
                SCOPED_TRACE(testing::Message() << "rule " << int(kind) << ", fallback "
                                                << int(fallback) << ", sale " << sale);
                // 20 cards of 5 two-digit numbers, drawn from 13 tickets.
                expectCardChancesMatchEveryResult(ruleOf(2, kind, fallback, 13),
                                                  scatteredCards(2, 20, 5, sales[sale]));
            }
    // 200 cards of 5 three-digit numbers, 60 of them sold.
    expectCardChancesMatchEveryResult(
        ruleOf(3, Kind::Uniform, Fallback::NextPrize, 12),
        scatteredCards(3, 200, 5, [](int card) { return card <= 60; }));
}

// The real ranges, counted ticket by ticket: the chance of a number formed by the first
// prize(s) when every number is on a card.
TEST(FederalOdds, EqualACountOverTheEmittedRangeOfEveryExtraction)
{
    for (int emitted : {92000, 96000, 84000, 100000})
        for (int digits = 2; digits <= 5; ++digits) {
            SCOPED_TRACE(
                QStringLiteral("%1 tickets, %2 digits").arg(emitted).arg(digits).toStdString());
            // Each ticket below `emitted` is tallied by its last `digits` digits and by its last
            // digit. Example: 92000 tickets with 4 digits end in 0000–1999 ten times and in every
            // other ending nine times.
            const int size = power10(digits);
            std::vector<long long> endings(size_t(size), 0), lastDigits(10, 0);
            for (int ticket = 0; ticket < emitted; ++ticket) {
                ++endings[size_t(ticket % size)];
                ++lastDigits[size_t(ticket % 10)];
            }
            // Every number is on a card, so the first formed number always wins and the fallback
            // never acts. The rule and fallback paired here therefore do not change the expected
            // counts.
            const NumberHolders everyNumber = holdersWithGaps(digits, {});
            const FederalOdds traditional = federalOdds(
                ruleOf(digits, Kind::Traditional, Fallback::NextPrize, emitted), everyNumber);
            const FederalOdds uniform = federalOdds(
                ruleOf(digits, Kind::Uniform, Fallback::NextNumber, emitted), everyNumber);
            int wrong = 0;
            // Counting stops at five wrong numbers, which limits the work once the odds are known
            // to be off.
            for (int x = 0; x < size && wrong < 5; ++x) {
                // Traditional: the 1st prize ends in x.
                if (traditional.byNumber[size_t(x)] * OddsCount(emitted) !=
                    OddsCount(endings[size_t(x)]) * traditional.total)
                    ++wrong;
                // Uniform: the d prizes, different tickets, end in x's digits in turn.
                OddsCount ways = 1, results = 1;
                // A copy per number, because each digit used removes one ticket with that last
                // digit.
                std::vector<long long> left = lastDigits;
                for (int i = 0; i < digits; ++i) {
                    const int digit = x / power10(digits - 1 - i) % 10;
                    // The post-decrement uses the count before removal. Example: for x = 11 with
                    // two digits the ways are L·(L − 1), where L is the number of tickets ending
                    // in 1. The results counted alongside are emitted·(emitted − 1).
                    ways *= OddsCount(left[size_t(digit)]--);
                    results *= OddsCount(emitted - i);
                }
                if (uniform.byNumber[size_t(x)] * results != ways * uniform.total)
                    ++wrong;
            }
            EXPECT_EQ(wrong, 0);
            // With every number on a card, no result may leave the draw without a winner.
            EXPECT_TRUE(traditional.none == 0 && uniform.none == 0);
        }
}

// --------------------------------------------------------------------------- fairness

struct FairnessCase {
    const char* name;
    int digits;
    Kind kind;
    Fallback fallback;
    int emitted;
    std::initializer_list<int> gaps;
    // Whether every card must have exactly the same chance.
    bool equal;
    // How many cards can never win.
    size_t neverWin;
    const char* says; // a sentence the organiser reads
};

TEST(FederalFairness, SaysWhetherEveryCardHasTheSameChance)
{
    // clang-format off
    const FairnessCase cases[] = {
        {"every ending as often", 4, Kind::Traditional, Fallback::NextPrize, 100000, {}, true, 0,
         "Todas as 10.000 cartelas têm exatamente a mesma chance de ganhar: 0,0100 % cada."},
        {"endings 0000-1999 ten times, the others nine", 4, Kind::Traditional, Fallback::NextPrize, 92000, {}, false, 0,
         "tem 11,1 % mais chance que a menos provável"},
        {"tickets above the emitted ones", 5, Kind::Traditional, Fallback::NextPrize, 92000, {}, false, 8000,
         "8.000 cartelas nunca podem ganhar, porque nenhum resultado da extração forma os seus números: 92001-92012 e outras 7.988."},
        {"the next number takes the gap's chance", 3, Kind::Traditional, Fallback::NextNumber, 96000, {500}, false, 0,
         "(cartela 501: 0,200 %) tem 100 % mais chance"},
        // Only when all five prizes end in the gap does the next number win.
        {"the next prize shares it out", 2, Kind::Traditional, Fallback::NextPrize, 100000, {50}, false, 0,
         "(cartela 51: 1,01 %) tem menos de 0,0001 % mais chance"},
    };
    // clang-format on
    for (const FairnessCase& c : cases) {
        SCOPED_TRACE(c.name);
        FederalRule rule = ruleOf(c.digits, c.kind, c.fallback, c.emitted);
        NumberHolders holders = holdersWithGaps(c.digits, c.gaps);
        // The cards are numbered without the gaps.
        int card = 0;
        // Renumbers cards 1, 2, … skipping the gaps. In the gap-at-500 case, number 501 then sits
        // on card 501 and takes the gap's chance too: twice 1/1000, hence 0,200 % and 100 % more.
        // With 92000 tickets and five digits, number 92000 lands on card 92001, the first of the
        // 8000 that cannot win.
        for (int& holder : holders)
            holder = holder > 0 ? ++card : 0;
        // The rule's card count must agree with the renumbering, since the forecast states it in
        // its first line.
        rule.cards = card;
        const CardFairness fairness = cardFairness(federalOdds(rule, holders), holders);
        EXPECT_EQ(fairness.cards, card);
        EXPECT_EQ(fairness.equal, c.equal);
        EXPECT_EQ(fairness.neverWin.size(), c.neverWin);
        // The first line is a fixed sentence with the card count written in Brazilian Portuguese
        // digit grouping (10000 → 10.000). The sentence sought may be in any later line, so all
        // lines are joined.
        const QStringList text = FederalForecast(holders, false).fairness(rule);
        EXPECT_EQ(text.front(),
                  QStringLiteral("Previsão com todas as %1 cartelas do modelo "
                                 "participando do sorteio. No sorteio, a chance é "
                                 "calculada entre as cartelas que participarem e "
                                 "fica registrada com ele.")
                      .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(card)));
        EXPECT_TRUE(text.join(QLatin1Char(' ')).contains(QString::fromUtf8(c.says)))
            << text.join(QLatin1Char(' ')).toStdString();
    }
}

// Model size and sale options for a forecast that may suggest another rule or fallback.
struct AdviceCase {
    const char* name;
    int digits;
    int cards;
    int perCard;
    Kind kind;
    Fallback fallback;
    int emitted;
    bool onlyValidated; // the forecast weighs half of the cards taking part too
    const char* says;
    const char* suggests; // nullptr: no change is suggested
};

// The other choices of rule and fallback are weighed in the worst case the forecast sees, and
// one is suggested only when it is fairer there.
TEST(FederalFairness, SuggestsTheFairestChoiceOnlyWhenItGainsSomething)
{
    // clang-format off
    const AdviceCase cases[] = {
        {"every ending as often, 100000 tickets", 4, 10000, 1, Kind::Traditional, Fallback::NextPrize, 100000, false,
         "Todas as 10.000 cartelas têm exatamente a mesma chance", nullptr},
        // One number of a three-number model is on no card: its chance goes to the next one.
        {"333x3, next number", 3, 333, 3, Kind::Traditional, Fallback::NextNumber, 92000, false,
         "tem 33,3 % mais chance", "Sugestão: com o Próximo prêmio, a diferença seria de menos de 0,0001 %."},
        {"333x3, next prize", 3, 333, 3, Kind::Traditional, Fallback::NextPrize, 92000, false,
         "tem menos de 0,0001 % mais chance", nullptr},
        {"2000x5, every card taking part", 4, 2000, 5, Kind::Traditional, Fallback::NextPrize, 92000, false,
         "As cartelas não têm a mesma chance", "Sugestão: com a regra Uniforme, a diferença seria de"},
        // Half sold, Uniforme's two numbers formed leave a quarter of the results to the next
        // number, Tradicional's five a thirty-second.
        {"2000x5, half sold, Tradicional", 4, 2000, 5, Kind::Traditional, Fallback::NextPrize, 92000, true,
         "Com só metade das cartelas participando (somente as validadas), a mais provável teria cerca de", nullptr},
        {"2000x5, half sold, Uniforme", 4, 2000, 5, Kind::Uniform, Fallback::NextPrize, 92000, true,
         "Com só metade das cartelas participando", "Sugestão: com a regra Tradicional, a diferença seria de"},
        {"2000x5, half sold, next number", 4, 2000, 5, Kind::Uniform, Fallback::NextNumber, 92000, true,
         "Com só metade das cartelas participando", "Sugestão: com a regra Tradicional e o Próximo prêmio"},
        {"1-number cards above the emitted tickets", 5, 100000, 1, Kind::Traditional, Fallback::NextPrize, 92000, false,
         "As que podem ganhar têm 0,00109 % cada. 8.000 cartelas nunca podem ganhar", "Sugestão: com a regra Uniforme, a diferença seria de 0,109 % e todas as cartelas poderiam ganhar."},
    };
    // clang-format on
    for (const AdviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FederalRule rule = ruleOf(c.digits, c.kind, c.fallback, c.emitted);
        // Set explicitly because scatteredCards with no `takesPart` puts every card up to `cards`
        // on numbers.
        rule.cards = c.cards;
        const NumberHolders holders = scatteredCards(c.digits, c.cards, c.perCard);
        // Lines are joined with spaces so a phrase spanning two lines can still be found.
        const QString text = FederalForecast(holders, c.onlyValidated).fairness(rule).join(' ');
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        if (c.suggests)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.suggests))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Sugestão"))) << text.toStdString();
    }
}

// What the half sold stands for: among the cards taking part, Tradicional is fairer than
// Uniforme, though Uniforme is fairer with every card.
TEST(FederalFairness, OfHalfTheCardsShowsWhatTheFallbackCosts)
{
    const NumberHolders every = scatteredCards(4, 2000, 5);
    // The numbers of the cards halfOfTheCards keeps must keep their card. The checks below find
    // about half of the 2000 cards kept, give or take 60, and no card split.
    const NumberHolders half = halfOfTheCards(every);
    std::map<int, int> numbersKept;
    for (size_t x = 0; x < every.size(); ++x)
        if (half[x] > 0) {
            EXPECT_EQ(half[x], every[x]);
            ++numbersKept[half[x]];
        }
    EXPECT_NEAR(double(numbersKept.size()), 1000, 60);
    for (const auto& [card, numbers] : numbersKept)
        EXPECT_EQ(numbers, 5) << "card " << card; // a card is kept whole or not at all

    // Spread of chances among cards, as the likeliest's chance over the least likely's. A ratio of
    // 1 means every card has the same chance.
    const auto ratio = [&](Kind kind, const NumberHolders& holders) {
        const CardFairness f =
            cardFairness(federalOdds(ruleOf(4, kind, Fallback::NextPrize), holders), holders);
        return f.highest / f.lowest;
    };
    EXPECT_LT(ratio(Kind::Uniform, every), ratio(Kind::Traditional, every));
    // With half the cards, the uniform rule's spread must be more than twice the traditional one.
    EXPECT_GT(ratio(Kind::Uniform, half), 2 * ratio(Kind::Traditional, half));
}

TEST(FederalFairness, AmongTheCardsTakingPartSaysHowManyTheyAre)
{
    const FederalRule rule = ruleOf(2, Kind::Traditional, Fallback::NextPrize, 100000);
    // Only cards 1 to 6 take part, so the heading counts 6.
    const QStringList some =
        participantsFairness(rule, scatteredCards(2, 20, 5, [](int card) { return card <= 6; }));
    EXPECT_EQ(some.front(), QStringLiteral("Entre as 6 cartelas que participam do sorteio, pela "
                                           "regra declarada:"));
    EXPECT_TRUE(some.at(1).startsWith(QStringLiteral("As cartelas não têm a mesma chance")));
    // With no card taking part, only the single no-card sentence is returned.
    EXPECT_EQ(participantsFairness(rule, NumberHolders(100, 0)),
              QStringList{QStringLiteral("Nenhuma cartela participa do sorteio.")});
}

// --------------------------------------------------------------------------- the rule

TEST(FederalRule, ReadsOnTheCardAsOneShortLine)
{
    // The printed line names the extraction date and, for the uniform rule, which prizes give one
    // last digit each.
    FederalRule rule = ruleOf(4, Kind::Uniform, Fallback::NextPrize);
    rule.extraction = QDate(2026, 12, 20);
    EXPECT_EQ(printedRuleLine(rule), QStringLiteral("Sorteio pela Loteria Federal de 20/12/2026 — "
                                                    "último algarismo do 1º ao 4º prêmio"));
    // Switching to traditional with five digits turns the line into the 1st prize's last five
    // digits.
    rule.kind = Kind::Traditional;
    rule.digits = 5;
    EXPECT_EQ(printedRuleLine(rule), QStringLiteral("Sorteio pela Loteria Federal de 20/12/2026 — "
                                                    "últimos 5 algarismos do 1º prêmio"));
}

TEST(FederalRule, UsualEmissionFollowsTheWeekday)
{
    // A Wednesday gives 92000 and a Saturday 96000, while a day with no usual emission gives
    // nullopt.
    EXPECT_EQ(usualEmission(QDate(2026, 12, 16)), 92000); // Wednesday
    EXPECT_EQ(usualEmission(QDate(2026, 12, 19)), 96000); // Saturday
    EXPECT_EQ(usualEmission(QDate(2026, 12, 20)), std::nullopt);
}

// File tests run in a TempFolder fixture; the rule file is written and read by
// federalRuleFileName().
class FederalRuleFile : public TempFolder {};

TEST_F(FederalRuleFile, KeepsTheDeclaredRule)
{
    // Non-default values for the fallback, the emission and the card count, so the round trip
    // checks more than defaults.
    FederalRule rule = ruleOf(4, Kind::Traditional, Fallback::NextNumber, 84000);
    rule.cards = 2000;
    // The rule goes through federalRuleTable and writeCds, and readFederalRuleFile must rebuild an
    // equal rule.
    ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(federalRuleTable(rule))));
    std::optional<FederalRule> read;
    ASSERT_TRUE(readFederalRuleFile(federalRuleFileName(), read));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, rule);

    // A missing file is not an error: the call succeeds and clears `read`, even though it held the
    // rule just read.
    ASSERT_TRUE(readFederalRuleFile(QStringLiteral("Outra.cds"), read));
    EXPECT_FALSE(read); // no file: no rule, no fault
}

TEST_F(FederalRuleFile, ThatHoldsNoRuleIsRefusedByName)
{
    FederalRule rule = ruleOf(4, Kind::Traditional, Fallback::NextNumber);
    rule.cards = 2000;
    TableData table = federalRuleTable(rule);
    // Overwrites the table cell at (1, 0) with another string, which readFederalRuleFile must
    // refuse.
    table.setString(1, 0, QStringLiteral("Sorte"));
    ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(table)));
    std::optional<FederalRule> read;
    const Status status = readFederalRuleFile(federalRuleFileName(), read);
    EXPECT_FALSE(status);
    // The refusal message names the file, and `read` is left empty.
    EXPECT_TRUE(status.message().contains(federalRuleFileName()));
    EXPECT_FALSE(read);

    // Content that is not a table at all must also be refused.
    writeFile(federalRuleFileName(), "not a table");
    EXPECT_FALSE(readFederalRuleFile(federalRuleFileName(), read));
}
