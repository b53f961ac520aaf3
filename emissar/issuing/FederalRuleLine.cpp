/*
 * Reads the Loteria Federal rule file of the working folder on every call and turns the rule into
 * the printed line, but only when a rule is declared and belongs to the issued model. Each failure
 * returns early with a Portuguese message that ends by naming `leaveOut`, and `line` is written
 * only on success.
 */
#include "FederalRuleLine.h"

#include "Catalogue.h"
#include "FederalRule.h"

#include <QLocale>

#include <optional>

namespace zelvora {

namespace {

// "modelo de 2.000 cartelas"
QString modelOfCards(int cards)
{
    return QStringLiteral("modelo de %1 cartelas")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(cards));
}

} // namespace

Status federalRuleLine(const RaffleModel& model, const QString& leaveOut, QString& line)
{
    std::optional<FederalRule> rule;
    if (Status s = readFederalRuleFile(federalRuleFileName(), rule); !s)
        return s;
    if (!rule)
        return Status::fail(QStringLiteral("Não há regra de sorteio pela Loteria Federal declarada "
                                           "nesta pasta (%1). Declare a regra no Apurix ou %2.")
                                .arg(federalRuleFileName(), leaveOut));
    // Rule and model match by card count alone: a rule for 1000 cards fails against a model whose
    // n is 2000.
    if (rule->cards != model.n)
        return Status::fail(
            QStringLiteral("A regra declarada no Apurix é do %1; as cartelas emitidas são do %2. "
                           "Declare a regra deste modelo no Apurix ou %3.")
                .arg(modelOfCards(rule->cards), modelOfCards(model.n), leaveOut));
    line = printedRuleLine(*rule);
    return Status::ok();
}

} // namespace zelvora
