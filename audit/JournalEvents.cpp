#include "JournalEvents.h"

#include "CardList.h"
#include "Catalogue.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <utility>

namespace zelvora {

namespace {

const std::array<std::pair<JournalEvent, const char*>, 15> kEventNames = {{
    {JournalEvent::Started, "journal_started"},
    {JournalEvent::ModelChosen, "model_chosen"},
    {JournalEvent::OptionsChanged, "options_changed"},
    {JournalEvent::Reset, "reset"},
    {JournalEvent::Validation, "validation"},
    {JournalEvent::ValidationRefused, "validation_refused"},
    {JournalEvent::DrawOpened, "draw_opened"},
    {JournalEvent::SystemDraw, "system_draw"},
    {JournalEvent::ManualDraw, "manual_draw"},
    {JournalEvent::Break, "journal_break"},
    {JournalEvent::PartialLine, "partial_line"},
    {JournalEvent::FilesDiffer, "files_differ"},
    {JournalEvent::FederalRuleDeclared, "federal_rule_declared"},
    {JournalEvent::FederalRuleWithdrawn, "federal_rule_withdrawn"},
    {JournalEvent::FederalDraw, "federal_draw"},
}};

const QString kSystemSource = QStringLiteral("sistema operacional");
const QString kNoCard = QStringLiteral("Fora");
const QString kValidationsFile = validationsFileName();
const QString kModelFile = QStringLiteral("Modelo.cds");
constexpr int kRefusedCodeChars = 20; // a scanner's stray text is not kept whole

QString shortHash(const QByteArray& hash)
{
    return QString::fromLatin1(hash.left(16)) + QStringLiteral("…");
}

void putDigest(QJsonObject& data, const char* prefix, const ListDigest& digest)
{
    const QString p = QLatin1String(prefix);
    data.insert(p + QStringLiteral("_count"), digest.count);
    data.insert(p + QStringLiteral("_hash"), QString::fromLatin1(digest.hash));
}

ListDigest digestOf(const QJsonObject& data, const char* prefix)
{
    const QString p = QLatin1String(prefix);
    return {data.value(p + QStringLiteral("_count")).toInt(),
            data.value(p + QStringLiteral("_hash")).toString().toLatin1()};
}

void putModel(QJsonObject& data, const ModelState& model)
{
    data.insert(QStringLiteral("model"), model.caption);
    data.insert(QStringLiteral("cards"), model.cards);
    data.insert(QStringLiteral("numbers_per_card"), model.numbersPerCard);
    data.insert(QStringLiteral("system_draw"), model.systemDraw);
    data.insert(QStringLiteral("only_validated"), model.onlyValidated);
}

ModelState modelOf(const QJsonObject& data)
{
    return {data.value(QStringLiteral("model")).toString(),
            data.value(QStringLiteral("cards")).toInt(),
            data.value(QStringLiteral("numbers_per_card")).toInt(),
            data.value(QStringLiteral("system_draw")).toBool(),
            data.value(QStringLiteral("only_validated")).toBool(true)};
}

// The cards of a list the journal wrote ("30-47, 57"); none when it does not read as one.
std::vector<int> cardsOf(const QJsonValue& list)
{
    static const int mostCards = [] {
        int most = 0;
        for (const RaffleModel& model : allModels())
            most = std::max(most, model.n);
        return most;
    }();
    std::vector<int> cards;
    if (const QString text = list.toString(); !text.isEmpty())
        (void)readCardList(text, mostCards, cards);
    return cards;
}

QString describe(const ListDigest& digest)
{
    return QStringLiteral("%1 cartelas, hash %2").arg(digest.count).arg(shortHash(digest.hash));
}

void putFederalRule(QJsonObject& data, const FederalRule& rule)
{
    data.insert(QStringLiteral("cards"), rule.cards);
    data.insert(QStringLiteral("digits"), rule.digits);
    data.insert(QStringLiteral("rule"), ruleKindName(rule.kind));
    data.insert(QStringLiteral("fallback"), fallbackName(rule.fallback));
    data.insert(QStringLiteral("extraction"), rule.extraction.toString(Qt::ISODate));
    data.insert(QStringLiteral("emitted"), rule.emitted);
}

FederalRule federalRuleOf(const QJsonObject& data)
{
    FederalRule rule;
    rule.cards = data.value(QStringLiteral("cards")).toInt();
    rule.digits = data.value(QStringLiteral("digits")).toInt();
    rule.kind = ruleKindNamed(data.value(QStringLiteral("rule")).toString())
                    .value_or(FederalRuleKind::Uniform);
    rule.fallback = fallbackNamed(data.value(QStringLiteral("fallback")).toString())
                        .value_or(FederalFallback::NextPrize);
    rule.extraction =
        QDate::fromString(data.value(QStringLiteral("extraction")).toString(), Qt::ISODate);
    rule.emitted = data.value(QStringLiteral("emitted")).toInt();
    return rule;
}

QJsonValue cardValue(int card)
{
    return card > 0 ? QJsonValue(card) : QJsonValue(kNoCard);
}

FederalResult federalResultOf(const QJsonObject& data)
{
    FederalResult f;
    f.rule = federalRuleOf(data);
    const QJsonArray prizes = data.value(QStringLiteral("prizes")).toArray();
    for (int i = 0; i < federalPrizeCount && i < prizes.size(); ++i)
        f.prizes[size_t(i)] = prizes[i].toString().toInt();
    for (const QJsonValue& value : data.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject step = value.toObject();
        f.steps.push_back({step.value(QStringLiteral("first_prize")).toInt(),
                           step.value(QStringLiteral("last_prize")).toInt(),
                           step.value(QStringLiteral("formed")).toString().toInt(),
                           step.value(QStringLiteral("card")).toInt()});
    }
    f.nextNumber = data.value(QStringLiteral("next_number")).toBool();
    f.fairness = data.value(QStringLiteral("fairness")).toVariant().toStringList();
    return f;
}

DrawResult drawOf(JournalEvent event, const QJsonObject& data)
{
    DrawResult r;
    r.bySystem = event == JournalEvent::SystemDraw;
    if (event == JournalEvent::FederalDraw)
        r.federal = federalResultOf(data);
    r.row = data.value(QStringLiteral("row")).toInt();
    r.listSize = data.value(QStringLiteral("list_size")).toInt();
    r.digits = data.value(QStringLiteral("digits")).toString();
    r.number = data.value(QStringLiteral("number")).toInt();
    r.card = data.value(QStringLiteral("card")).toInt(); // "Fora" reads as 0
    r.numbers = data.value(QStringLiteral("numbers")).toString();
    r.validated = data.value(QStringLiteral("validated")).toBool();
    r.batch = data.value(QStringLiteral("batch")).toInt();
    r.entry = data.value(QStringLiteral("entry")).toInt();
    r.codeChecked = data.value(QStringLiteral("code_checked")).toBool();
    return r;
}

} // namespace

QString eventName(JournalEvent event)
{
    for (const auto& [e, name] : kEventNames)
        if (e == event)
            return QString::fromLatin1(name);
    return {};
}

std::optional<JournalEvent> eventNamed(QStringView name)
{
    for (const auto& [e, n] : kEventNames)
        if (name == QLatin1String(n))
            return e;
    return std::nullopt;
}

JournalState::JournalState() : validated(validatedListDigest(TableData())) {}

void JournalState::apply(int line, const QString& time, const QByteArray& hash, JournalEvent event,
                         const QJsonObject& data)
{
    const auto notice = [&](const QString& text) { notices.push_back({line, event, text}); };
    const auto setValidated = [&](const ListDigest& digest) {
        validated = digest;
        validatedLine = line;
    };
    switch (event) {
    case JournalEvent::Started:
        setValidated(digestOf(data, "validated"));
        if (data.contains(QStringLiteral("model")))
            model = modelOf(data);
        break;
    case JournalEvent::ModelChosen:
        model = modelOf(data);
        scope.reset();
        forgetFederal();
        break;
    case JournalEvent::OptionsChanged:
        if (model) {
            model->systemDraw = data.value(QStringLiteral("system_draw")).toBool();
            model->onlyValidated = data.value(QStringLiteral("only_validated")).toBool(true);
        }
        break;
    case JournalEvent::Reset:
        setValidated(validatedListDigest(TableData()));
        model.reset();
        scope.reset();
        codeCheckedCards.clear();
        forgetFederal();
        break;
    case JournalEvent::Validation:
        setValidated(digestOf(data, "validated"));
        for (int card : cardsOf(data.value(QStringLiteral("taken_out"))))
            codeCheckedCards.erase(card);
        for (int card : cardsOf(data.value(QStringLiteral("code_checked"))))
            codeCheckedCards.insert(card);
        break;
    case JournalEvent::ValidationRefused:
        notice(QStringLiteral("A cartela %1 foi recusada na validação: o código digitado (%2) "
                              "%3.")
                   .arg(data.value(QStringLiteral("card")).toInt())
                   .arg(data.value(QStringLiteral("code")).toString(),
                        data.value(QStringLiteral("reason")).toString()));
        break;
    case JournalEvent::DrawOpened:
        scope = DrawScope{data.value(QStringLiteral("scope")).toString() == scopeName(true),
                          digestOf(data, "list"), digestOf(data, "validated")};
        setValidated(scope->validated);
        break;
    case JournalEvent::SystemDraw:
    case JournalEvent::ManualDraw:
        draws.push_back({line, time, hash, drawOf(event, data), scope, model, std::nullopt});
        break;
    case JournalEvent::FederalDraw:
        draws.push_back({line, time, hash, drawOf(event, data), scope, model, federal});
        federalResultTyped = true;
        break;
    case JournalEvent::FederalRuleDeclared:
    case JournalEvent::FederalRuleWithdrawn: {
        FederalDeclaration declared{line, time, federalRuleOf(data), {}, false, federalResultTyped};
        for (const QJsonValue& paragraph : data.value(QStringLiteral("fairness")).toArray())
            declared.fairness << paragraph.toString();
        declared.withdrawn = event == JournalEvent::FederalRuleWithdrawn;
        if (declared.afterResult)
            notice(declared.withdrawn
                       ? QStringLiteral("O sorteio pela Loteria Federal foi desmarcado depois de "
                                        "um resultado da extração ter sido digitado.")
                       : QStringLiteral("A regra do sorteio pela Loteria Federal foi alterada "
                                        "depois de um resultado da extração ter sido digitado; "
                                        "a nova regra é: %1.")
                             .arg(federalRuleSentence(declared.rule)));
        federal = declared.withdrawn ? std::nullopt : std::optional(declared);
        break;
    }
    case JournalEvent::Break: {
        const int first = data.value(QStringLiteral("first_bad_line")).toInt();
        breaksRecordedUpTo =
            std::max(breaksRecordedUpTo, data.value(QStringLiteral("last_line")).toInt());
        notice(QStringLiteral("O registro estava alterado a partir da linha %1 (%2); o Apurix "
                              "registrou a quebra e continuou depois dela.")
                   .arg(first)
                   .arg(data.value(QStringLiteral("reason")).toString()));
        break;
    }
    case JournalEvent::PartialLine:
        notice(QStringLiteral("Uma linha incompleta (%1 bytes, de uma gravação interrompida) foi "
                              "guardada em %2.")
                   .arg(data.value(QStringLiteral("bytes")).toInt())
                   .arg(data.value(QStringLiteral("kept_in")).toString()));
        break;
    case JournalEvent::FilesDiffer: {
        const QString file = data.value(QStringLiteral("file")).toString();
        if (file == kValidationsFile) {
            const ListDigest found = digestOf(data, "found");
            notice(QStringLiteral("%1 não conferia com o registro (registrado: %2; encontrado: "
                                  "%3).")
                       .arg(file, describe(digestOf(data, "recorded")), describe(found)));
            setValidated(found);
        } else {
            const ModelState found = modelOf(data);
            notice(QStringLiteral("%1 não conferia com o registro (encontrado: %2).")
                       .arg(file, found.caption));
            model = found;
        }
        break;
    }
    }
}

void JournalState::forgetFederal()
{
    federal.reset();
    federalResultTyped = false;
}

namespace journalData {

QJsonObject started(const ListDigest& validated, const std::optional<ModelState>& model)
{
    QJsonObject data;
    putDigest(data, "validated", validated);
    if (model)
        putModel(data, *model);
    return data;
}

QJsonObject modelChosen(const ModelState& model)
{
    QJsonObject data;
    putModel(data, model);
    return data;
}

QJsonObject optionsChanged(bool systemDraw, bool onlyValidated)
{
    return {{QStringLiteral("system_draw"), systemDraw},
            {QStringLiteral("only_validated"), onlyValidated}};
}

QJsonObject reset(const ListDigest& discarded)
{
    QJsonObject data;
    putDigest(data, "discarded", discarded);
    return data;
}

QJsonObject validation(const ValidationRecord& entry)
{
    QJsonObject data{{QStringLiteral("recorded"), entry.recorded},
                     {QStringLiteral("taken_out"), entry.takenOut},
                     {QStringLiteral("batch"), entry.batch},
                     {QStringLiteral("entry"), entry.entry}};
    putDigest(data, "validated", entry.validated);
    // Lines of entries without a checked code stay as they were before codes.
    if (!entry.codeChecked.isEmpty())
        data.insert(QStringLiteral("code_checked"), entry.codeChecked);
    return data;
}

QJsonObject validationRefused(int card, const QString& code, const QString& reason)
{
    return {{QStringLiteral("card"), card},
            {QStringLiteral("code"), code.trimmed().left(kRefusedCodeChars)},
            {QStringLiteral("reason"), reason}};
}

QJsonObject drawOpened(const DrawScope& scope)
{
    QJsonObject data{{QStringLiteral("scope"), scopeName(scope.onlyValidated)}};
    putDigest(data, "list", scope.list);
    putDigest(data, "validated", scope.validated);
    return data;
}

QJsonObject draw(const DrawResult& r)
{
    QJsonObject data{{QStringLiteral("number"), r.number},
                     {QStringLiteral("card"), cardValue(r.card)},
                     {QStringLiteral("numbers"), r.numbers},
                     {QStringLiteral("validated"), r.validated},
                     {QStringLiteral("batch"), r.batch},
                     {QStringLiteral("entry"), r.entry},
                     {QStringLiteral("code_checked"), r.codeChecked}};
    if (r.federal) {
        const FederalResult& f = *r.federal;
        putFederalRule(data, f.rule);
        QJsonArray prizes, steps;
        for (int prize : f.prizes)
            prizes.append(prizeText(prize));
        for (const FederalStep& step : f.steps)
            steps.append(
                QJsonObject{{QStringLiteral("first_prize"), step.firstPrize},
                            {QStringLiteral("last_prize"), step.lastPrize},
                            {QStringLiteral("formed"), formatNumber(step.formed, f.rule.digits)},
                            {QStringLiteral("card"), cardValue(step.card)}});
        data.insert(QStringLiteral("prizes"), prizes);
        data.insert(QStringLiteral("steps"), steps);
        data.insert(QStringLiteral("next_number"), f.nextNumber);
        data.insert(QStringLiteral("fairness"), QJsonArray::fromStringList(f.fairness));
    } else if (r.bySystem) {
        data.insert(QStringLiteral("row"), r.row);
        data.insert(QStringLiteral("list_size"), r.listSize);
        data.insert(QStringLiteral("source"), kSystemSource);
    } else {
        data.insert(QStringLiteral("digits"), r.digits);
    }
    return data;
}

QJsonObject federalRuleDeclared(const FederalRule& rule, const QString& model,
                                const QStringList& fairness)
{
    QJsonObject data{{QStringLiteral("model"), model}};
    putFederalRule(data, rule);
    data.insert(QStringLiteral("fairness"), QJsonArray::fromStringList(fairness));
    return data;
}

QJsonObject journalBreak(int firstBadLine, int lastLine, const QString& reason)
{
    return {{QStringLiteral("first_bad_line"), firstBadLine},
            {QStringLiteral("last_line"), lastLine},
            {QStringLiteral("reason"), reason}};
}

QJsonObject partialLine(int bytes, const QByteArray& hash, const QString& keptIn)
{
    return {{QStringLiteral("bytes"), bytes},
            {QStringLiteral("partial_hash"), QString::fromLatin1(hash)},
            {QStringLiteral("kept_in"), keptIn}};
}

QJsonObject validationsDiffer(const ListDigest& recorded, const ListDigest& found)
{
    QJsonObject data{{QStringLiteral("file"), kValidationsFile}};
    putDigest(data, "recorded", recorded);
    putDigest(data, "found", found);
    return data;
}

QJsonObject modelDiffers(const std::optional<ModelState>& recorded, const ModelState& found)
{
    QJsonObject data{{QStringLiteral("file"), kModelFile},
                     {QStringLiteral("recorded_model"), recorded ? recorded->caption : QString()}};
    putModel(data, found);
    return data;
}

} // namespace journalData

QString scopeName(bool onlyValidated)
{
    return onlyValidated ? QStringLiteral("Somente as validadas") : QStringLiteral("Todas");
}

QStringList federalStepLines(const DrawResult& result)
{
    const FederalResult& f = *result.federal;
    QStringList lines;
    for (const FederalStep& step : f.steps)
        lines << describeStep(f.rule, f.prizes, step);
    if (f.nextNumber)
        lines << describeNextNumber(result.number, result.card, f.rule.digits);
    return lines;
}

JournalEvent drawEvent(const DrawResult& result)
{
    if (result.federal)
        return JournalEvent::FederalDraw;
    return result.bySystem ? JournalEvent::SystemDraw : JournalEvent::ManualDraw;
}

QString federalRuleSentence(const FederalRule& rule)
{
    return QStringLiteral("%1 (%2) da extração de %3, com %4 bilhetes emitidos (00000 a %5); "
                          "se o número formado não estiver em uma cartela participante, %6")
        .arg(ruleKindName(rule.kind), ruleDescription(rule.kind, rule.digits),
             extractionDateText(rule.extraction), QString::number(rule.emitted),
             prizeText(rule.emitted - 1), fallbackDescription(rule.fallback));
}

} // namespace zelvora
