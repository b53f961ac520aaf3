#pragma once

#include "FederalDraw.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zelvora {

// Counts of prize results: with five different tickets of up to 100000 the counts reach about
// 10^25, beyond 64 bits.
__extension__ typedef unsigned __int128 OddsCount;

// The exact chance of each number to win by a rule, as counts of the equally likely results
// of the extraction: its prizes are different tickets, each order of them as likely as any.
struct FederalOdds {
    std::vector<OddsCount> byNumber; // by the number as written: results it wins in
    OddsCount none = 0;              // results no card wins in (no card takes part)
    OddsCount total = 0;             // all results that matter to the rule
};

FederalOdds federalOdds(const FederalRule& rule, const NumberHolders& holders);

// The chances of the cards taking part (those holding a number in `holders`), for telling the
// organiser whether the draw is fair.
struct CardFairness {
    int cards = 0;       // taking part
    bool equal = false;  // every card the same chance
    int likeliest = 0;   // a card with the highest chance
    int leastLikely = 0; // a card with the lowest chance of those that can win
    double highest = 0;  // their chances, 0 to 1
    double lowest = 0;
    std::vector<int> neverWin; // cards no result makes win, ascending
};

CardFairness cardFairness(const FederalOdds& odds, const NumberHolders& holders);

// In plain Portuguese: whether every card taking part has the same chance; if not, by how much
// the most and least likely differ and which cards can never win.
QStringList fairnessText(const CardFairness& fairness, const FederalRule& rule);

// The forecast the rule window shows and the declaration records, with every card of the model
// taking part (`holders`). When only the validated cards take part, the numbers of the cards
// left unsold hand their chances on by the fallback, so the forecast weighs half of the cards
// taking part as well. The other choice of rule and fallback that is fairest in the worst case
// weighed is suggested when it gains something there. The cards' numbers are read once, the
// figures recounted as the organiser changes the rule.
class FederalForecast {
public:
    FederalForecast(const NumberHolders& holders, bool onlyValidated);
    ~FederalForecast();
    FederalForecast(const FederalForecast&) = delete;
    FederalForecast& operator=(const FederalForecast&) = delete;

    QStringList fairness(const FederalRule& rule);

private:
    struct Counts;
    std::unique_ptr<Counts> m_counts;
};

// The chances among the cards that take part in a draw (`holders`, from its draw list), shown
// before the result is typed and recorded with the draw.
QStringList participantsFairness(const FederalRule& rule, const NumberHolders& holders);

// A fixed half of the cards, scattered over the numbers whatever order the cards were printed
// in: the holders it keeps stand for a raffle half sold.
NumberHolders halfOfTheCards(const NumberHolders& holders);

} // namespace zelvora
