#pragma once

#include "FederalDraw.h"

#include <QStringList>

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

// The chances of the cards 1..cards, for telling the organiser whether the draw is fair.
struct CardFairness {
    int cards = 0;
    bool equal = false;  // every card the same chance
    int likeliest = 0;   // a card with the highest chance
    int leastLikely = 0; // a card with the lowest chance of those that can win
    double highest = 0;  // their chances, 0 to 1
    double lowest = 0;
    std::vector<int> neverWin; // cards no result makes win, ascending
};

CardFairness cardFairness(const FederalOdds& odds, const NumberHolders& holders, int cards);

// In plain Portuguese: whether every card has the same chance; if not, by how much the most
// and least likely differ and which cards can never win. `betterRule` is the same draw under
// the other rule when that one is fairer, to be suggested.
QStringList fairnessText(const CardFairness& fairness, const FederalRule& rule,
                         const CardFairness* betterRule = nullptr);

// The same figures for a model whose every card takes part, under `rule`, with the other
// rule suggested when it is fairer.
QStringList declaredRuleFairness(const FederalRule& rule, const NumberHolders& holders);

} // namespace zelvora
