/*
 * Recomputes a recorded Loteria Federal draw for the journal check. recheckFederalDraw first tests
 * the rule, the prize texts and the formed numbers against the draw's own record. It then asks
 * holdersAtTheDraw for the holders of each number, which reads the model's mixing table and, for
 * draws limited to validated cards, the validations file through validatedCards. Each mismatch
 * adds a line and clears holds. When the winner cannot be recomputed, the check ends early with
 * holds left as it was.
 */
#include "FederalVerification.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"

#include <QFileInfo>

#include <set>
#include <variant>

namespace zelvora {

namespace {

// The cards of ValRifa.cds; nothing when it cannot be read.
std::optional<std::set<int>> validatedCards(const QDir& folder)
{
    const QString name = resolveFileName(folder.filePath(validationsFileName()));
    std::set<int> cards;
    // A missing file gives an empty set, meaning no card counts as validated; only a file that
    // exists but cannot be read, or has no Cartela field, gives nothing.
    if (!QFileInfo::exists(name))
        return cards;
    TableData table;
    if (!readCdsFile(name, table))
        return std::nullopt;
    const int card = table.fieldIndex(u"Cartela");
    if (card < 0)
        return std::nullopt;
    for (int row = 0; row < table.rowCount(); ++row)
        if (!table.isNull(card, row))
            cards.insert(table.intAt(card, row));
    return cards;
}

// Why the winner cannot be recomputed, or the holders of every number among the cards that
// took part.
std::variant<QString, NumberHolders> holdersAtTheDraw(const QDir& folder, const RecordedDraw& draw,
                                                      const ListDigest& validationsNow)
{
    if (!draw.model || !draw.scope)
        return QStringLiteral("o registro não tem o modelo ou a lista do sorteio");
    // The mixing table and the n, k, m passed on all come from the model's card count alone.
    const ModelShape shape = shapeFromCardCount(draw.model->cards);
    const QString tableName = resolveFileName(folder.filePath(shape.mixingTable.toString()));
    TableData mixing;
    if (!QFileInfo::exists(tableName) || !readCdsFile(tableName, mixing))
        return QStringLiteral("a tabela %1 não está na pasta ou não pôde ser lida")
            .arg(shape.mixingTable.toString());
    std::optional<std::set<int>> taking;
    if (draw.scope->onlyValidated) {
        // The set is read from the folder as it is now, so it stands for the draw only while the
        // digest found now equals the one recorded when the draw was opened.
        if (validationsNow != draw.scope->validated)
            return QStringLiteral("as validações mudaram depois do sorteio");
        taking = validatedCards(folder);
        if (!taking)
            return QStringLiteral("%1 não pôde ser lido").arg(validationsFileName());
    }
    // Left empty when every card takes part. The lambda reads the local set by reference.
    std::function<bool(int)> takesPart;
    if (taking)
        takesPart = [&](int card) { return taking->count(card) > 0; };
    return holdersOfCards(mixingRowsOf(mixing), shape.n, shape.k, shape.m, takesPart);
}

} // namespace

FederalRecheck recheckFederalDraw(const QDir& folder, const RecordedDraw& draw,
                                  const ListDigest& validationsNow)
{
    FederalRecheck check;
    // Precondition: the draw carries a federal result; this dereferences it unchecked.
    const FederalResult& f = *draw.result.federal;
    // Every failure is collected and the later checks still run, so one report can list several
    // mismatches.
    const auto fails = [&](const QString& why) {
        check.holds = false;
        check.lines << QStringLiteral("    NÃO CONFERE: %1.").arg(why);
    };
    QStringList typed;
    for (int prize : f.prizes)
        typed << prizeText(prize);
    check.lines << QStringLiteral("    prêmios %1; regra %2")
                       .arg(typed.join(QStringLiteral(", ")), federalRuleSentence(f.rule));
    if (!draw.federal || draw.federal->rule != f.rule)
        fails(QStringLiteral("a regra usada não é a que estava declarada antes do sorteio"));
    FederalPrizes prizes{};
    // The prizes are re-read from their own printed texts, which also tests them against the
    // number of emitted tickets in the rule.
    if (Status read = readPrizes(typed, f.rule.emitted, prizes); !read)
        fails(read.message());
    for (size_t i = 0; i < f.steps.size(); ++i) {
        const FederalStep& recorded = f.steps[i];
        // Each recorded step is compared with the one the rule forms at the same index from the
        // recorded prizes; only as many steps as were recorded are checked.
        const FederalStep formed = formedNumber(f.rule, f.prizes, int(i));
        if (recorded.formed != formed.formed || recorded.firstPrize != formed.firstPrize ||
            recorded.lastPrize != formed.lastPrize)
            fails(QStringLiteral("o %1º número formado não sai dos prêmios pela regra").arg(i + 1));
    }

    const auto holders = holdersAtTheDraw(folder, draw, validationsNow);
    // Without holders only this line is added and holds keeps whatever the earlier checks left.
    if (const QString* why = std::get_if<QString>(&holders)) {
        check.lines << QStringLiteral("    cartela não recalculada: %1.").arg(*why);
        return check;
    }
    const FederalOutcome outcome = federalDraw(f.rule, f.prizes, std::get<NumberHolders>(holders));
    // A number 0 from federalDraw is compared as the count of holders: with 100 holders, a 0 is
    // checked against a recorded 100.
    const int stored =
        outcome.number == 0 ? int(std::get<NumberHolders>(holders).size()) : outcome.number;
    // When no card wins, only the card (0) is compared, not the number.
    if (outcome.card != draw.result.card || (outcome.card > 0 && stored != draw.result.number))
        fails(QStringLiteral("recalculado, o sorteio dá o número %1 e a cartela %2")
                  .arg(formatNumber(stored, f.rule.digits))
                  .arg(outcome.card));
    else
        check.lines << QStringLiteral("    recalculado com a tabela do modelo: número %1, cartela "
                                      "%2, confere.")
                           .arg(formatNumber(stored, f.rule.digits))
                           .arg(outcome.card);
    return check;
}

} // namespace zelvora
