/*
 * Gives draw results their display text: the scope's name and a Federal draw's step lines.
 */
#include "DrawResult.h"

namespace zelvora {

QString scopeName(bool onlyValidated)
{
    return onlyValidated ? QStringLiteral("Somente as validadas") : QStringLiteral("Todas");
}

QStringList federalStepLines(const DrawResult& result)
{
    // Valid only when result.federal is set, because it is dereferenced without a check.
    const FederalResult& f = *result.federal;
    QStringList lines;
    for (const FederalStep& step : f.steps)
        lines << describeStep(f.rule, f.prizes, step);
    if (f.nextNumber)
        lines << describeNextNumber(result.number, result.card, f.rule.digits);
    return lines;
}

} // namespace zelvora
