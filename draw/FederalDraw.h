#pragma once

#include "CardNumbers.h"
#include "FederalRule.h"

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace zelvora {

struct MixingRows;

// The five prizes of an extraction, 1st first, each a ticket from 0 to emitted - 1.
using FederalPrizes = std::array<int, federalPrizeCount>;

// The card taking part that holds each number of the model, by the number as written
// (0 to 10^d - 1, so all zeros is 0); 0 where no card taking part holds it.
using NumberHolders = std::vector<int>;

// The holders among cards 1..cards with their k numbers as printed in `order`, only those
// `takesPart` names (every card without it); a number on two cards counts for the first.
NumberHolders holdersOfCards(const MixingRows& rows, int cards, int k, int spaceSize,
                             const std::function<bool(int)>& takesPart = {},
                             NumberOrder order = NumberOrder::Mixed);

// One number formed from the prizes.
struct FederalStep {
    int firstPrize = 1; // the prizes whose digits were taken, 1 up
    int lastPrize = 1;
    int formed = 0; // as written
    int card = 0;   // 0: on no card taking part
};

struct FederalOutcome {
    std::vector<FederalStep> steps; // the numbers formed in turn, the last one won if it has a card
    int number = -1;                // the winning number as written; -1 when no card takes part
    int card = 0;
    bool nextNumber = false; // the winner holds the next number after the first one formed
};

// The typed prizes (five texts of five digits, as the extraction lists them). Fails naming the
// prize: not five digits, outside the emitted tickets, or the same ticket as an earlier prize.
Status readPrizes(const QStringList& typed, int emitted, FederalPrizes& prizes);
QString prizeText(int prize); // five digits

// The number formed by attempt `attempt` (0 up) of the rule.
FederalStep formedNumber(const FederalRule& rule, const FederalPrizes& prizes, int attempt);

// The winner by the rule: the numbers formed in turn until one is on a card taking part, or the
// fallback.
FederalOutcome federalDraw(const FederalRule& rule, const FederalPrizes& prizes,
                           const NumberHolders& holders);

// The next number after `number` (as written) that a card taking part holds, wrapping round;
// -1 when no card takes part.
int nextHeldNumber(const NumberHolders& holders, int number);

// How a step reads on the screen and the certificate: the prizes it took (and their last
// digits), the number formed and its card: "1º prêmio 48213 → 8213: cartela 57",
// "1º ao 4º prêmio (3, 7, 0, 2) → 3702: nenhuma cartela participante".
QString describeStep(const FederalRule& rule, const FederalPrizes& prizes, const FederalStep& step);
// The closing step of the fallback to the next number, when it was used; `number` as written
// or as stored, -1 when no card takes part.
QString describeNextNumber(int number, int card, int digits);

// The declared rule in one sentence: "Tradicional (os últimos 4 algarismos do 1º prêmio) da
// extração de 16/12/2026, com 92000 bilhetes emitidos; número sem cartela participante: …".
QString federalRuleSentence(const FederalRule& rule);

} // namespace zelvora
