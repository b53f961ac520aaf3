/*
 * Gives the federal rule's choices their Portuguese names and descriptions, turns names back into
 * choices, checks a rule, and stores and reads it as a one-row table file. The names that
 * ruleKindName and fallbackName return are both the text shown to the organiser and the text the
 * file keeps, so reading depends on them. federalRuleTable writes the rule and readFederalRuleFile
 * reads it back, both going through the same date format. ruleProblem is the one check, used
 * before storing and again after reading.
 */
#include "FederalRule.h"

#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"

#include <QFileInfo>

namespace zelvora {

namespace {

// Shared by writing and reading, so a stored date reads back as the same date only while both use
// this format.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// The choice whose name, as the files and the journal write it, is `name`.
template <class Choice>
std::optional<Choice> choiceNamed(QStringView name, std::initializer_list<Choice> choices,
                                  QString (*nameOf)(Choice))
{
    // The match is exact and the first hit wins, so a name with other case or spacing gives
    // nullopt.
    for (Choice choice : choices)
        if (name == nameOf(choice))
            return choice;
    return std::nullopt;
}

} // namespace

QString ruleKindName(FederalRuleKind kind)
{
    // Any kind other than Traditional is named Uniforme.
    return kind == FederalRuleKind::Traditional ? QStringLiteral("Tradicional")
                                                : QStringLiteral("Uniforme");
}

std::optional<FederalRuleKind> ruleKindNamed(QStringView name)
{
    return choiceNamed(name, {FederalRuleKind::Traditional, FederalRuleKind::Uniform},
                       ruleKindName);
}

QString fallbackName(FederalFallback fallback)
{
    return fallback == FederalFallback::NextPrize ? QStringLiteral("Próximo prêmio")
                                                  : QStringLiteral("Próximo número");
}

std::optional<FederalFallback> fallbackNamed(QStringView name)
{
    return choiceNamed(name, {FederalFallback::NextPrize, FederalFallback::NextNumber},
                       fallbackName);
}

QString federalRuleChoiceCaption()
{
    return QStringLiteral("Imprimir a regra do sorteio");
}

QString prizeName(int prize)
{
    return QStringLiteral("%1º prêmio").arg(prize);
}

QString ruleDescription(FederalRuleKind kind, int digits)
{
    if (kind == FederalRuleKind::Traditional)
        return QStringLiteral("os últimos %1 algarismos do 1º prêmio").arg(digits);
    // With digits 4 this reads "o último algarismo do 1º ao 4º prêmio".
    return QStringLiteral("o último algarismo do 1º ao %1").arg(prizeName(digits));
}

QString fallbackDescription(FederalFallback fallback)
{
    return fallback == FederalFallback::NextPrize
               ? QStringLiteral("vale o próximo prêmio, pela mesma regra; sem mais prêmios, o "
                                "próximo número de uma cartela participante")
               : QStringLiteral("vale o próximo número acima dele que esteja em uma cartela "
                                "participante (depois do maior, o menor)");
}

QString extractionDateText(QDate date)
{
    return date.toString(kDateFormat);
}

QString printedRuleLine(const FederalRule& rule)
{
    // "os últimos 4 algarismos…" reads "últimos 4 algarismos…" on the card.
    QString how = ruleDescription(rule.kind, rule.digits);
    // Drops the first word with its space, so "o último algarismo…" becomes "último algarismo…".
    // Without a space, indexOf gives -1 and the whole text is kept.
    how = how.mid(how.indexOf(QLatin1Char(' ')) + 1);
    return QStringLiteral("Sorteio pela Loteria Federal de %1 — %2")
        .arg(extractionDateText(rule.extraction), how);
}

std::optional<int> usualEmission(QDate extraction)
{
    // Only Wednesday and Saturday have a count here; any other day gives nullopt, so the caller
    // needs the count from elsewhere.
    switch (extraction.dayOfWeek()) {
    case Qt::Wednesday:
        return 92000;
    case Qt::Saturday:
        return 96000;
    default:
        return std::nullopt;
    }
}

std::optional<QString> ruleProblem(const FederalRule& rule)
{
    // Checks run in order and only the first problem is reported.
    if (rule.digits < 2 || rule.digits > federalPrizeCount)
        return QStringLiteral("O modelo da rifa não tem números de 2 a 5 algarismos.");
    if (!rule.extraction.isValid())
        return QStringLiteral("Informe a data da extração da Loteria Federal.");
    if (rule.emitted < fewestEmitted || rule.emitted > mostEmitted)
        return QStringLiteral("A quantidade de bilhetes emitidos deve ser de %1 a %2.")
            .arg(fewestEmitted)
            .arg(mostEmitted);
    return std::nullopt;
}

QString federalRuleFileName()
{
    return QStringLiteral("RegraFederal.cds");
}

TableData federalRuleTable(const FederalRule& rule)
{
    TableData table;
    // The setters below address these fields by position, so this order must match them. The
    // digits are not stored; reading derives them from the card count.
    table.define({{QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                  {QStringLiteral("Regra"), FieldType::String, 12},
                  {QStringLiteral("SeFora"), FieldType::String, 16},
                  {QStringLiteral("Extracao"), FieldType::String, 10},
                  {QStringLiteral("Emitidos"), FieldType::Integer, 0}});
    const int row = table.appendRow();
    table.setInt(0, row, rule.cards);
    table.setString(1, row, ruleKindName(rule.kind));
    table.setString(2, row, fallbackName(rule.fallback));
    table.setString(3, row, extractionDateText(rule.extraction));
    table.setInt(4, row, rule.emitted);
    return table;
}

Status readFederalRuleFile(const QString& name, std::optional<FederalRule>& rule)
{
    // Cleared first so that every early return leaves no rule behind.
    rule.reset();
    std::optional<TableData> found;
    // A failed read passes its failure on. A file that is simply absent returns that same
    // successful status with the rule left empty.
    if (Status read = readFolderTable(name, found); !read || !found)
        return read;
    const TableData& table = *found;
    // Gives the column only when the field exists, has the expected type, and its first row is not
    // null; otherwise -1.
    const auto col = [&](const char* field, FieldType type) {
        const int c = table.fieldIndex(QString::fromLatin1(field));
        return c >= 0 && table.field(c).type == type && table.rowCount() > 0 && !table.isNull(c, 0)
                   ? c
                   : -1;
    };
    const int cards = col("QuantModelo", FieldType::Integer);
    const int kind = col("Regra", FieldType::String);
    const int fallback = col("SeFora", FieldType::String);
    const int date = col("Extracao", FieldType::String);
    const int emitted = col("Emitidos", FieldType::Integer);
    FederalRule read;
    std::optional<FederalRuleKind> readKind;
    std::optional<FederalFallback> readFallback;
    // If any column is unusable, readKind stays empty, so the check below refuses the file.
    if (cards >= 0 && kind >= 0 && fallback >= 0 && date >= 0 && emitted >= 0) {
        read.cards = table.intAt(cards, 0);
        read.digits = shapeFromCardCount(read.cards).d;
        readKind = ruleKindNamed(table.stringAt(kind, 0));
        readFallback = fallbackNamed(table.stringAt(fallback, 0));
        read.extraction = QDate::fromString(table.stringAt(date, 0), kDateFormat);
        read.emitted = table.intAt(emitted, 0);
    }
    // ruleProblem is applied again, so a file whose date does not parse, or whose digits or
    // emitted count are out of range, is refused. The message names only the file, not its folder.
    if (!readKind || !readFallback || read.cards < 1 || ruleProblem(read))
        return Status::fail(QStringLiteral("O arquivo %1 não guarda uma regra de sorteio pela "
                                           "Loteria Federal que o programa entenda.")
                                .arg(QFileInfo(name).fileName()));
    read.kind = *readKind;
    read.fallback = *readFallback;
    rule = read;
    return Status::ok();
}

} // namespace zelvora
