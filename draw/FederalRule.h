#pragma once

#include "Status.h"
#include "TableData.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zelvora {

// A draw by the Loteria Federal: the winning number follows from the extraction's five prizes
// by a rule the organiser declares before the extraction.

inline constexpr int federalPrizeCount = 5;

// "Tradicional": the last d digits of the 1st prize. "Uniforme": the last digit of the 1st,
// 2nd, ... d-th prize, read in that order (the 1st prize gives the leftmost digit).
enum class FederalRuleKind { Traditional, Uniform };

// When the number formed is on no card taking part: the next prize under the same rule (and
// when the prizes run out, the next number), or at once the next higher number a card taking
// part holds, wrapping round after the highest.
enum class FederalFallback { NextPrize, NextNumber };

struct FederalRule {
    int cards = 0;  // the model it was declared for, by its card count
    int digits = 0; // that model's number width
    FederalRuleKind kind = FederalRuleKind::Uniform;
    FederalFallback fallback = FederalFallback::NextPrize;
    QDate extraction;
    int emitted = 92000; // the extraction's tickets are 00000 to emitted - 1

    // The prizes whose last digits form one number, and how many such numbers the five prizes
    // give in turn.
    int prizesPerNumber() const { return kind == FederalRuleKind::Uniform ? digits : 1; }
    int attempts() const { return federalPrizeCount - prizesPerNumber() + 1; }

    friend bool operator==(const FederalRule&, const FederalRule&) = default;
};

inline constexpr int fewestEmitted = 1000;
inline constexpr int mostEmitted = 100000;

QString ruleKindName(FederalRuleKind kind); // "Tradicional", "Uniforme"
std::optional<FederalRuleKind> ruleKindNamed(QStringView name);
QString fallbackName(FederalFallback fallback); // "Próximo prêmio", "Próximo número"
std::optional<FederalFallback> fallbackNamed(QStringView name);

// Emissar's tick that prints the rule on the cards, named where the rule is declared too.
QString federalRuleChoiceCaption(); // "Imprimir a regra do sorteio"

// "1º prêmio"
QString prizeName(int prize);
// "os últimos 4 algarismos do 1º prêmio", "o último algarismo do 1º ao 4º prêmio"
QString ruleDescription(FederalRuleKind kind, int digits);
// What happens to a number on no card taking part, as a sentence's end.
QString fallbackDescription(FederalFallback fallback);
// The one line the cards carry: "Sorteio pela Loteria Federal de 20/12/2026 — último algarismo
// do 1º ao 4º prêmio".
QString printedRuleLine(const FederalRule& rule);
QString extractionDateText(QDate date); // dd/MM/yyyy

// 92000 tickets for a Wednesday's extraction, 96000 for a Saturday's; nothing for other days.
std::optional<int> usualEmission(QDate extraction);

// Why the rule cannot be declared, in Portuguese; nothing when it can.
std::optional<QString> ruleProblem(const FederalRule& rule);

// The declared rule in the working folder, where Emissar reads it for the cards: one row with
// the fields QuantModelo, Regra, SeFora, Extracao (dd/MM/yyyy) and Emitidos.
QString federalRuleFileName(); // "RegraFederal.cds"
TableData federalRuleTable(const FederalRule& rule);
// Nothing, and no failure, when there is no such file; a file that holds no rule fails naming
// it.
Status readFederalRuleFile(const QString& name, std::optional<FederalRule>& rule);

} // namespace zelvora
