/*
 * Turns journal events into JSON lines and back, and replays them into a JournalState. The
 * journalData builders write each event's fields, the event names map to the enum, and apply reads
 * the same fields back to update the model, the validated list, the draw scope, the federal
 * declaration, the print order and the code MACs. Draws are snapshotted with the state as it stood
 * just before them. toJson and fromJson save and restore the whole replayed state under a version
 * number, so a later run can resume without reading the journal again.
 */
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

// The size, 20, must equal the number of pairs listed. eventName and eventNamed search this table
// in order, so each event and each name should appear once.
const std::array<std::pair<JournalEvent, const char*>, 20> kEventNames = {{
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
    {JournalEvent::PrintOrder, "print_order"},
    {JournalEvent::CodeRequirement, "code_requirement"},
    {JournalEvent::HeadDiffers, "head_differs"},
    {JournalEvent::ValidationsRecovered, "validations_recovered"},
    {JournalEvent::ValidationsDiscarded, "validations_discarded"},
}};

const QString kSystemSource = QStringLiteral("sistema operacional");
const QString kNoCard = QStringLiteral("Fora");
const QString kValidationsFile = validationsFileName();
const QString kModelFile = QStringLiteral("Modelo.cds");
// Used by validationRefused: the code is trimmed, then cut to its first 20 characters.
constexpr int kRefusedCodeChars = 20; // a scanner's stray text is not kept whole
const QString kAnsweredOrder = QStringLiteral("informada pelo organizador");

QString shortHash(const QByteArray& hash)
{
    // Keeps the first 16 bytes of the hash text, with an ellipsis to show it was cut.
    return QString::fromLatin1(hash.left(16)) + QStringLiteral("…");
}

void putDigest(QJsonObject& data, const char* prefix, const ListDigest& digest)
{
    // Writes prefix_count and prefix_hash; digestOf reads the same two keys, and missing keys give
    // count 0 and an empty hash.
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
    // A missing only_validated reads as true, the same default OptionsChanged uses.
    return {data.value(QStringLiteral("model")).toString(),
            data.value(QStringLiteral("cards")).toInt(),
            data.value(QStringLiteral("numbers_per_card")).toInt(),
            data.value(QStringLiteral("system_draw")).toBool(),
            data.value(QStringLiteral("only_validated")).toBool(true)};
}

// The cards of a list the journal wrote ("30-47, 57"); none when it does not read as one.
std::vector<int> cardsOf(const QJsonValue& list)
{
    // Computed once, on first call, as the largest n among all models, so a list is bounded by the
    // biggest model rather than the current one.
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
    // An unknown or missing rule name falls back to Uniform, and an unknown fallback name to
    // NextPrize.
    rule.kind = ruleKindNamed(data.value(QStringLiteral("rule")).toString())
                    .value_or(FederalRuleKind::Uniform);
    rule.fallback = fallbackNamed(data.value(QStringLiteral("fallback")).toString())
                        .value_or(FederalFallback::NextPrize);
    // A missing or malformed date gives an invalid QDate.
    rule.extraction =
        QDate::fromString(data.value(QStringLiteral("extraction")).toString(), Qt::ISODate);
    rule.emitted = data.value(QStringLiteral("emitted")).toInt();
    return rule;
}

QJsonValue cardValue(int card)
{
    // Zero or negative cards are written as "Fora"; reading that back with toInt gives 0.
    return card > 0 ? QJsonValue(card) : QJsonValue(kNoCard);
}

FederalResult federalResultOf(const QJsonObject& data)
{
    FederalResult f;
    f.rule = federalRuleOf(data);
    const QJsonArray prizes = data.value(QStringLiteral("prizes")).toArray();
    // Prizes are stored as texts and read back with toInt. Entries beyond federalPrizeCount are
    // ignored, and if fewer are stored the remaining prizes are left untouched.
    for (int i = 0; i < federalPrizeCount && i < prizes.size(); ++i)
        f.prizes[size_t(i)] = prizes[i].toString().toInt();
    for (const QJsonValue& value : data.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject step = value.toObject();
        // The formed number is stored zero-padded to the rule's digits; toInt drops the padding,
        // so "0042" reads back as 42.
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
    // Every field below is read whatever the event is, and keys the line does not have read as 0,
    // false or empty.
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
    r.codeMac = data.value(QStringLiteral("code_mac")).toString().toLatin1();
    r.takingPart = data.value(QStringLiteral("taking_part")).toString();
    return r;
}

// The cards an entry recorded and took out, as a notice names them.
QString entryCardsText(const QJsonObject& data)
{
    // Both lists stay as the text the journal wrote; describeEntryCards leaves out whichever one
    // is empty.
    return describeEntryCards({data.value(QStringLiteral("recorded")).toString(),
                               data.value(QStringLiteral("taken_out")).toString()});
}

QString headDiffersText(const QJsonObject& data)
{
    const QString found = data.value(QStringLiteral("found")).toString();
    const QString kept =
        QStringLiteral("a linha %1 (hash %2, gravada em %3)")
            .arg(data.value(QStringLiteral("kept_lines")).toInt())
            .arg(shortHash(data.value(QStringLiteral("kept_hash")).toString().toLatin1()),
                 data.value(QStringLiteral("kept_time")).toString());
    const int lines = data.value(QStringLiteral("found_lines")).toInt();
    // found names what the head check saw: "gone" when the journal had vanished, "shorter" when
    // lines were cut from its end, and anything else when the last kept line no longer matched.
    if (found == QLatin1String("gone"))
        return QStringLiteral("O registro desta pasta tinha sumido: o Apurix tinha gravado nele "
                              "até %1, e começou um registro novo.")
            .arg(kept);
    if (found == QLatin1String("shorter"))
        return QStringLiteral("O registro estava mais curto do que o Apurix o deixou: ele tinha "
                              "gravado até %1, e o registro terminava na linha %2 (linhas "
                              "apagadas do fim).")
            .arg(kept)
            .arg(lines);
    return QStringLiteral("O registro não tinha mais a última linha que o Apurix gravou: %1 "
                          "(linhas trocadas ou o registro substituído).")
        .arg(kept);
}

} // namespace

QString eventName(JournalEvent event)
{
    // Linear search; an event missing from the table gives an empty name.
    for (const auto& [e, name] : kEventNames)
        if (e == event)
            return QString::fromLatin1(name);
    return {};
}

std::optional<JournalEvent> eventNamed(QStringView name)
{
    // An unknown name gives nothing; fromJson treats that as an unreadable state.
    for (const auto& [e, n] : kEventNames)
        if (name == QLatin1String(n))
            return e;
    return std::nullopt;
}

// The validated list starts as the digest of an empty table, the same value Reset returns to.
JournalState::JournalState() : validated(validatedListDigest(TableData())) {}

void JournalState::notice(int line, JournalEvent event, const QString& text, bool fault)
{
    // noticeCount and faultCount count every call, but only the first keptNotices of each are
    // kept. A fault is stored in both lists.
    if (++noticeCount <= keptNotices)
        notices.push_back({line, event, text});
    if (fault && ++faultCount <= keptNotices)
        faults.push_back({line, event, text});
}

// A list set another way than by an entry: the entries before it can no longer be redone.
void JournalState::setValidated(int line, const ListDigest& digest)
{
    // Entries are dropped only when the list actually changes; setting the same digest again keeps
    // them.
    if (digest != validated)
        entries.clear();
    validated = digest;
    validatedLine = line;
}

void JournalState::apply(int line, const QString& time, const QByteArray& hash, JournalEvent event,
                         const QJsonObject& data)
{
    const auto text = [&](const char* member) {
        return data.value(QLatin1String(member)).toString();
    };
    switch (event) {
    case JournalEvent::Started:
        // The model is set only when the start line carries one; otherwise the model already
        // replayed is kept.
        setValidated(line, digestOf(data, "validated"));
        if (data.contains(QStringLiteral("model")))
            model = modelOf(data);
        break;
    case JournalEvent::ModelChosen:
        model = modelOf(data);
        // A new model invalidates the print order, the draw scope and any federal declaration made
        // for the previous one.
        printOrder.reset();
        scope.reset();
        forgetFederal();
        break;
    case JournalEvent::OptionsChanged:
        // Options without a chosen model are ignored.
        if (model) {
            model->systemDraw = data.value(QStringLiteral("system_draw")).toBool();
            model->onlyValidated = data.value(QStringLiteral("only_validated")).toBool(true);
        }
        break;
    case JournalEvent::Reset:
        setValidated(line, validatedListDigest(TableData()));
        model.reset();
        printOrder.reset();
        codeRequired = false;
        scope.reset();
        codeMacs.clear();
        forgetFederal();
        break;
    case JournalEvent::Validation: {
        // The entry's before digest is the list as replay had it, and after is what the line
        // recorded. validated is then set directly, not through setValidated, so earlier entries
        // are kept.
        JournalEntry entry{line,
                           text("recorded"),
                           text("taken_out"),
                           data.value(QStringLiteral("batch")).toInt(),
                           data.value(QStringLiteral("entry")).toInt(),
                           validated,
                           digestOf(data, "validated")};
        validated = entry.after;
        validatedLine = line;
        entries.push_back(std::move(entry));
        // Trimming waits until 2 × keptEntries and then keeps the newest keptEntries. With
        // keptEntries 50, the 100th entry cuts the list back to 50.
        if (int(entries.size()) >= 2 * keptEntries)
            entries.erase(entries.begin(), entries.end() - keptEntries);
        // MACs of removed cards are erased before checked cards get theirs, so a card in both
        // lists ends with the new MAC.
        for (int card : cardsOf(data.value(QStringLiteral("taken_out"))))
            codeMacs.erase(card);
        for (int card : cardsOf(data.value(QStringLiteral("code_checked"))))
            codeMacs[card] = text("code_mac").toLatin1();
        break;
    }
    case JournalEvent::ValidationRefused:
        notice(line, event,
               QStringLiteral("A cartela %1 foi recusada na validação: o código digitado (%2) %3.")
                   .arg(data.value(QStringLiteral("card")).toInt())
                   .arg(text("code"), text("reason")));
        break;
    case JournalEvent::DrawOpened:
        // onlyValidated is true only when the scope text equals scopeName(true); any other text
        // reads as all cards.
        scope = DrawScope{text("scope") == scopeName(true), digestOf(data, "list"),
                          digestOf(data, "validated")};
        setValidated(line, scope->validated);
        break;
    case JournalEvent::SystemDraw:
    case JournalEvent::ManualDraw:
    case JournalEvent::FederalDraw: {
        const bool byFederal = event == JournalEvent::FederalDraw;
        // The draw is snapshotted from the state before this line changes anything; only the count
        // and federalResultTyped are updated after.
        draws.push_back(recordedDraw(line, time, hash, event, data, *this));
        // Only the newest keptDraws draws are kept, the oldest dropped one at a time, while
        // drawCount keeps counting all of them.
        if (int(draws.size()) > keptDraws)
            draws.erase(draws.begin());
        ++drawCount;
        // Stays set once any federal draw is replayed, until forgetFederal clears it on a new
        // model or a reset.
        federalResultTyped = federalResultTyped || byFederal;
        break;
    }
    case JournalEvent::FederalRuleDeclared:
    case JournalEvent::FederalRuleWithdrawn: {
        // afterResult records whether a federal result had already been typed when this
        // declaration was made.
        FederalDeclaration declared{line, time, federalRuleOf(data), {}, false, federalResultTyped};
        for (const QJsonValue& paragraph : data.value(QStringLiteral("fairness")).toArray())
            declared.fairness << paragraph.toString();
        declared.withdrawn = event == JournalEvent::FederalRuleWithdrawn;
        // Declaring or withdrawing after a typed result is noticed, though not as a fault.
        if (declared.afterResult)
            notice(line, event,
                   declared.withdrawn
                       ? QStringLiteral("O sorteio pela Loteria Federal foi desmarcado depois de "
                                        "um resultado da extração ter sido digitado.")
                       : QStringLiteral("A regra do sorteio pela Loteria Federal foi alterada "
                                        "depois de um resultado da extração ter sido digitado; "
                                        "a nova regra é: %1.")
                             .arg(federalRuleSentence(declared.rule)));
        // A withdrawal leaves no declaration. Either way, any earlier rule-file mismatch is
        // forgotten, since it referred to the previous declaration.
        federal = declared.withdrawn ? std::nullopt : std::optional(declared);
        federalFileFound.reset();
        break;
    }
    case JournalEvent::Break:
        // Keeps the highest last_line reported by any break, so an earlier break never lowers it.
        breaksRecordedUpTo =
            std::max(breaksRecordedUpTo, data.value(QStringLiteral("last_line")).toInt());
        notice(line, event,
               QStringLiteral("O registro estava alterado a partir da linha %1 (%2); o Apurix "
                              "registrou a quebra e continuou depois dela.")
                   .arg(data.value(QStringLiteral("first_bad_line")).toInt())
                   .arg(text("reason")));
        break;
    case JournalEvent::PartialLine:
        notice(line, event,
               QStringLiteral("Uma linha incompleta (%1 bytes, de uma gravação interrompida) foi "
                              "guardada em %2.")
                   .arg(data.value(QStringLiteral("bytes")).toInt())
                   .arg(text("kept_in")));
        break;
    case JournalEvent::FilesDiffer:
        applyFilesDiffer(line, data);
        break;
    case JournalEvent::PrintOrder:
        applyPrintOrder(line, data);
        break;
    case JournalEvent::CodeRequirement:
        codeRequired = data.value(QStringLiteral("required")).toBool();
        break;
    case JournalEvent::HeadDiffers:
        notice(line, event, headDiffersText(data), true);
        break;
    case JournalEvent::ValidationsRecovered:
    case JournalEvent::ValidationsDiscarded: {
        const bool recovered = event == JournalEvent::ValidationsRecovered;
        const QString lines = QStringLiteral("%1 a %2")
                                  .arg(data.value(QStringLiteral("first_line")).toInt())
                                  .arg(data.value(QStringLiteral("last_line")).toInt());
        notice(line, event,
               (recovered ? QStringLiteral("O programa parou depois de registrar as entradas das "
                                           "linhas %1 e antes de gravá-las em %2; ao ser aberto, "
                                           "o Apurix as refez a partir do registro (%3).")
                          : QStringLiteral("As entradas das linhas %1 não foram gravadas em %2 "
                                           "(o arquivo não pôde ser gravado) e o usuário saiu "
                                           "sem gravá-las: elas não valem (%3)."))
                   .arg(lines, kValidationsFile, entryCardsText(data)));
        // Entries before this point can no longer be redone, so they are cleared even when the
        // recorded digest equals the current one.
        entries.clear();
        setValidated(line, digestOf(data, "validated"));
        break;
    }
    }
}

void JournalState::applyFilesDiffer(int line, const QJsonObject& data)
{
    const QString file = data.value(QStringLiteral("file")).toString();
    // The file name picks the case: the validations file, the federal rule file, and any other
    // name is treated as the model file.
    if (file == kValidationsFile) {
        const ListDigest found = digestOf(data, "found");
        notice(line, JournalEvent::FilesDiffer,
               QStringLiteral("%1 não conferia com o registro (registrado: %2; encontrado: %3).")
                   .arg(file, describe(digestOf(data, "recorded")), describe(found)),
               true);
        // Replay goes on from the list that was found, not the one recorded.
        setValidated(line, found);
    } else if (file == federalRuleFileName()) {
        notice(line, JournalEvent::FilesDiffer,
               QStringLiteral("%1 não conferia com a regra declarada no registro (encontrado: "
                              "%2).")
                   .arg(file, data.value(QStringLiteral("found")).toString()));
        // A rule-file mismatch is noticed but not as a fault; the text found is kept until the
        // next declaration or withdrawal.
        federalFileFound = data.value(QStringLiteral("found")).toString();
    } else {
        const ModelState found = modelOf(data);
        notice(line, JournalEvent::FilesDiffer,
               QStringLiteral("%1 não conferia com o registro (encontrado: %2).")
                   .arg(file, found.caption),
               true);
        // The model read from the folder replaces the recorded one for the rest of the replay.
        model = found;
    }
}

void JournalState::applyPrintOrder(int line, const QJsonObject& data)
{
    const int cards = data.value(QStringLiteral("cards")).toInt();
    const std::optional<std::vector<PrintedRun>> runs =
        printedRunsOf(data.value(QStringLiteral("order")).toString(), cards);
    // An order that does not read for this card count is dropped with no notice, and the previous
    // order stays.
    if (!runs)
        return;
    ModelPrintOrder order{cards, *runs,
                          data.value(QStringLiteral("source")).toString() == kAnsweredOrder};
    // A change is noticed only after at least one draw, and only when the runs differ; the same
    // runs from a different source pass silently.
    if (printOrder && printOrder->runs != order.runs && drawCount > 0)
        notice(line, JournalEvent::PrintOrder,
               QStringLiteral("A ordem de impressão das cartelas mudou depois de um sorteio: "
                              "agora %1.")
                   .arg(printedRunsText(order.runs)));
    printOrder = std::move(order);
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
    if (!entry.codeMac.isEmpty())
        data.insert(QStringLiteral("code_mac"), QString::fromLatin1(entry.codeMac));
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
    // Keys common to every draw. A zero card is written as "Fora", and cardValue does the same for
    // each federal step.
    QJsonObject data{{QStringLiteral("number"), r.number},
                     {QStringLiteral("card"), cardValue(r.card)},
                     {QStringLiteral("numbers"), r.numbers},
                     {QStringLiteral("validated"), r.validated},
                     {QStringLiteral("batch"), r.batch},
                     {QStringLiteral("entry"), r.entry},
                     {QStringLiteral("code_checked"), r.codeChecked}};
    if (!r.codeMac.isEmpty())
        data.insert(QStringLiteral("code_mac"), QString::fromLatin1(r.codeMac));
    if (!r.takingPart.isNull())
        data.insert(QStringLiteral("taking_part"), r.takingPart);
    // A federal result takes precedence over bySystem. Only system draws get row, list_size and
    // source, and only manual draws get the typed digits.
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

QJsonObject federalRuleDiffers(const QString& recorded, const QString& found)
{
    return {{QStringLiteral("file"), federalRuleFileName()},
            {QStringLiteral("recorded"), recorded},
            {QStringLiteral("found"), found}};
}

QJsonObject printOrder(const ModelPrintOrder& order, const QString& source)
{
    return {{QStringLiteral("cards"), order.cards},
            {QStringLiteral("order"), printedRunsText(order.runs)},
            {QStringLiteral("source"), source}};
}

QJsonObject codeRequirement(bool required)
{
    return {{QStringLiteral("required"), required}};
}

QJsonObject headDiffers(const QString& found, int keptLines, const QByteArray& keptHash,
                        const QString& keptTime, int foundLines)
{
    return {{QStringLiteral("found"), found},
            {QStringLiteral("found_lines"), foundLines},
            {QStringLiteral("kept_hash"), QString::fromLatin1(keptHash)},
            {QStringLiteral("kept_lines"), keptLines},
            {QStringLiteral("kept_time"), keptTime}};
}

QJsonObject entriesRedone(int firstLine, int lastLine, const QString& recorded,
                          const QString& takenOut, const ListDigest& validated)
{
    QJsonObject data{{QStringLiteral("first_line"), firstLine},
                     {QStringLiteral("last_line"), lastLine},
                     {QStringLiteral("recorded"), recorded},
                     {QStringLiteral("taken_out"), takenOut}};
    putDigest(data, "validated", validated);
    return data;
}

} // namespace journalData

QString federalRuleFileText(const std::optional<FederalRule>& rule, const Status& read)
{
    if (!read)
        return QStringLiteral("arquivo ilegível: %1").arg(read.message());
    // A read failure is reported first, whatever the rule holds; a readable file with no rule
    // reads as "nenhuma regra".
    return rule ? federalRuleSentence(*rule) : QStringLiteral("nenhuma regra");
}

QString describeEntryCards(const EntryCards& cards)
{
    QStringList parts;
    if (!cards.recorded.isEmpty())
        parts << QStringLiteral("validadas: %1").arg(cards.recorded);
    if (!cards.takenOut.isEmpty())
        parts << QStringLiteral("excluídas: %1").arg(cards.takenOut);
    // With neither list set the text is "nenhuma cartela".
    return parts.isEmpty() ? QStringLiteral("nenhuma cartela") : parts.join(QStringLiteral("; "));
}

QString answeredPrintOrderSource()
{
    return kAnsweredOrder;
}

std::optional<NumberOrder> ModelPrintOrder::single() const
{
    // Gives an order only when every run shares the first run's order; no runs gives none.
    if (runs.empty())
        return std::nullopt;
    for (const PrintedRun& run : runs)
        if (run.order != runs.front().order)
            return std::nullopt;
    return runs.front().order;
}

NumberOrder ModelPrintOrder::of(int card) const
{
    // The first run containing the card wins; a card in no run counts as Mixed.
    for (const PrintedRun& run : runs)
        if (card >= run.first && card <= run.last)
            return run.order;
    return NumberOrder::Mixed;
}

RecordedDraw recordedDraw(int line, const QString& time, const QByteArray& hash, JournalEvent event,
                          const QJsonObject& data, const JournalState& before)
{
    // before is the state prior to this draw's line. Only a federal draw carries the federal
    // declaration; other draws get none even when one is in force.
    return {line,
            time,
            hash,
            drawOf(event, data),
            before.scope,
            before.model,
            event == JournalEvent::FederalDraw ? before.federal : std::nullopt,
            before.printOrder};
}

bool isDrawEvent(JournalEvent event)
{
    return event == JournalEvent::SystemDraw || event == JournalEvent::ManualDraw ||
           event == JournalEvent::FederalDraw;
}

JournalEvent drawEvent(const DrawResult& result)
{
    // A federal result decides the event first, then bySystem separates system from manual draws.
    if (result.federal)
        return JournalEvent::FederalDraw;
    return result.bySystem ? JournalEvent::SystemDraw : JournalEvent::ManualDraw;
}

// ---------------------------------------------------------------- the state as JSON

namespace {

// fromJson accepts only this exact version; any other value, including a missing one, makes the
// saved state unreadable.
constexpr int kStateVersion = 1;

QJsonObject digestJson(const ListDigest& digest)
{
    QJsonObject o;
    // A digest is nested as its own object under the "list" prefix, so digestFromJson reads
    // list_count and list_hash from it.
    putDigest(o, "list", digest);
    return o;
}

ListDigest digestFromJson(const QJsonValue& value)
{
    return digestOf(value.toObject(), "list");
}

QJsonObject scopeJson(const DrawScope& scope)
{
    return {{QStringLiteral("only_validated"), scope.onlyValidated},
            {QStringLiteral("list"), digestJson(scope.list)},
            {QStringLiteral("validated"), digestJson(scope.validated)}};
}

DrawScope scopeFromJson(const QJsonObject& o)
{
    return {o.value(QStringLiteral("only_validated")).toBool(),
            digestFromJson(o.value(QStringLiteral("list"))),
            digestFromJson(o.value(QStringLiteral("validated")))};
}

QJsonObject declarationJson(const FederalDeclaration& d)
{
    QJsonObject o{{QStringLiteral("line"), d.line},
                  {QStringLiteral("time"), d.time},
                  {QStringLiteral("fairness"), QJsonArray::fromStringList(d.fairness)},
                  {QStringLiteral("withdrawn"), d.withdrawn},
                  {QStringLiteral("after_result"), d.afterResult}};
    putFederalRule(o, d.rule);
    return o;
}

FederalDeclaration declarationFromJson(const QJsonObject& o)
{
    FederalDeclaration d{o.value(QStringLiteral("line")).toInt(),
                         o.value(QStringLiteral("time")).toString(),
                         federalRuleOf(o),
                         {},
                         o.value(QStringLiteral("withdrawn")).toBool(),
                         o.value(QStringLiteral("after_result")).toBool()};
    for (const QJsonValue& paragraph : o.value(QStringLiteral("fairness")).toArray())
        d.fairness << paragraph.toString();
    return d;
}

QJsonObject printOrderJson(const ModelPrintOrder& order)
{
    // An order not answered by the organiser is saved with an empty source, which
    // printOrderFromJson reads back as not answered.
    QJsonObject o = journalData::printOrder(order, order.answered ? kAnsweredOrder : QString());
    return o;
}

std::optional<ModelPrintOrder> printOrderFromJson(const QJsonObject& o)
{
    const int cards = o.value(QStringLiteral("cards")).toInt();
    // A saved order that no longer reads for its card count gives nothing.
    const auto runs = printedRunsOf(o.value(QStringLiteral("order")).toString(), cards);
    if (!runs)
        return std::nullopt;
    return ModelPrintOrder{cards, *runs,
                           o.value(QStringLiteral("source")).toString() == kAnsweredOrder};
}

template <class T, class Write>
void putOptional(QJsonObject& o, const char* name, const std::optional<T>& value, Write write)
{
    if (value)
        o.insert(QLatin1String(name), write(*value));
}

template <class Read>
auto optionalOf(const QJsonObject& o, const char* name, Read read)
    -> std::optional<std::decay_t<decltype(read(QJsonObject()))>>
{
    const QJsonValue value = o.value(QLatin1String(name));
    // Anything but a JSON object, including a missing key, reads as absent.
    if (!value.isObject())
        return std::nullopt;
    // For printOrderFromJson this makes an optional of an optional; callers unwrap the outer level
    // and keep the inner one.
    return read(value.toObject());
}

QJsonObject drawJson(const RecordedDraw& draw)
{
    QJsonObject o{{QStringLiteral("line"), draw.line},
                  {QStringLiteral("time"), draw.time},
                  {QStringLiteral("hash"), QString::fromLatin1(draw.hash)},
                  {QStringLiteral("event"), eventName(drawEvent(draw.result))},
                  {QStringLiteral("data"), journalData::draw(draw.result)}};
    putOptional(o, "scope", draw.scope, scopeJson);
    putOptional(o, "model", draw.model, [](const ModelState& m) {
        QJsonObject model;
        putModel(model, m);
        return model;
    });
    putOptional(o, "federal", draw.federal, declarationJson);
    putOptional(o, "order", draw.order, printOrderJson);
    return o;
}

std::optional<RecordedDraw> drawFromJson(const QJsonObject& o)
{
    const std::optional<JournalEvent> event =
        eventNamed(o.value(QStringLiteral("event")).toString());
    if (!event)
        return std::nullopt;
    RecordedDraw draw{o.value(QStringLiteral("line")).toInt(),
                      o.value(QStringLiteral("time")).toString(),
                      o.value(QStringLiteral("hash")).toString().toLatin1(),
                      drawOf(*event, o.value(QStringLiteral("data")).toObject()),
                      optionalOf(o, "scope", scopeFromJson),
                      optionalOf(o, "model", modelOf),
                      optionalOf(o, "federal", declarationFromJson),
                      std::nullopt};
    if (auto order = optionalOf(o, "order", printOrderFromJson))
        draw.order = *order;
    return draw;
}

QJsonArray noticesJson(const std::vector<JournalNotice>& notices)
{
    QJsonArray array;
    for (const JournalNotice& n : notices)
        array.append(QJsonObject{{QStringLiteral("line"), n.line},
                                 {QStringLiteral("event"), eventName(n.event)},
                                 {QStringLiteral("text"), n.text}});
    return array;
}

std::optional<std::vector<JournalNotice>> noticesFromJson(const QJsonValue& value)
{
    std::vector<JournalNotice> notices;
    // A missing or non-array value gives no notices; a single unknown event name makes the whole
    // list unreadable.
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject n = item.toObject();
        const std::optional<JournalEvent> event =
            eventNamed(n.value(QStringLiteral("event")).toString());
        if (!event)
            return std::nullopt;
        notices.push_back({n.value(QStringLiteral("line")).toInt(), *event,
                           n.value(QStringLiteral("text")).toString()});
    }
    return notices;
}

QJsonObject entryJson(const JournalEntry& e)
{
    return {{QStringLiteral("line"), e.line},
            {QStringLiteral("recorded"), e.recorded},
            {QStringLiteral("taken_out"), e.takenOut},
            {QStringLiteral("batch"), e.batch},
            {QStringLiteral("entry"), e.entry},
            {QStringLiteral("before"), digestJson(e.before)},
            {QStringLiteral("after"), digestJson(e.after)}};
}

JournalEntry entryFromJson(const QJsonObject& o)
{
    return {o.value(QStringLiteral("line")).toInt(),
            o.value(QStringLiteral("recorded")).toString(),
            o.value(QStringLiteral("taken_out")).toString(),
            o.value(QStringLiteral("batch")).toInt(),
            o.value(QStringLiteral("entry")).toInt(),
            digestFromJson(o.value(QStringLiteral("before"))),
            digestFromJson(o.value(QStringLiteral("after")))};
}

} // namespace

QJsonObject JournalState::toJson() const
{
    QJsonObject o{{QStringLiteral("version"), kStateVersion},
                  {QStringLiteral("code_required"), codeRequired},
                  {QStringLiteral("validated"), digestJson(validated)},
                  {QStringLiteral("validated_line"), validatedLine},
                  {QStringLiteral("draw_count"), drawCount},
                  {QStringLiteral("breaks_recorded_up_to"), breaksRecordedUpTo},
                  {QStringLiteral("notices"), noticesJson(notices)},
                  {QStringLiteral("notice_count"), noticeCount},
                  {QStringLiteral("faults"), noticesJson(faults)},
                  {QStringLiteral("fault_count"), faultCount},
                  {QStringLiteral("federal_result_typed"), federalResultTyped}};
    putOptional(o, "model", model, [](const ModelState& m) {
        QJsonObject model;
        putModel(model, m);
        return model;
    });
    putOptional(o, "print_order", printOrder, printOrderJson);
    putOptional(o, "scope", scope, scopeJson);
    putOptional(o, "federal", federal, declarationJson);
    if (federalFileFound)
        o.insert(QStringLiteral("federal_file_found"), *federalFileFound);
    QJsonArray entryArray, drawArray;
    for (const JournalEntry& e : entries)
        entryArray.append(entryJson(e));
    for (const RecordedDraw& d : draws)
        drawArray.append(drawJson(d));
    o.insert(QStringLiteral("entries"), entryArray);
    o.insert(QStringLiteral("draws"), drawArray);
    QJsonObject macs;
    // Cards become decimal text keys, as JSON object keys must be strings; fromJson turns them
    // back with toInt.
    for (const auto& [card, mac] : codeMacs)
        macs.insert(QString::number(card), QString::fromLatin1(mac));
    o.insert(QStringLiteral("code_macs"), macs);
    return o;
}

std::optional<JournalState> JournalState::fromJson(const QJsonObject& o)
{
    if (o.value(QStringLiteral("version")).toInt() != kStateVersion)
        return std::nullopt;
    // Starts from a default state, so any key left out keeps the constructor's values.
    JournalState s;
    s.model = optionalOf(o, "model", modelOf);
    if (auto order = optionalOf(o, "print_order", printOrderFromJson))
        s.printOrder = *order;
    s.codeRequired = o.value(QStringLiteral("code_required")).toBool();
    s.validated = digestFromJson(o.value(QStringLiteral("validated")));
    s.validatedLine = o.value(QStringLiteral("validated_line")).toInt();
    for (const QJsonValue& e : o.value(QStringLiteral("entries")).toArray())
        s.entries.push_back(entryFromJson(e.toObject()));
    s.scope = optionalOf(o, "scope", scopeFromJson);
    for (const QJsonValue& d : o.value(QStringLiteral("draws")).toArray()) {
        std::optional<RecordedDraw> draw = drawFromJson(d.toObject());
        // One draw with an unknown event rejects the whole saved state rather than dropping that
        // draw.
        if (!draw)
            return std::nullopt;
        s.draws.push_back(std::move(*draw));
    }
    s.drawCount = o.value(QStringLiteral("draw_count")).toInt();
    s.breaksRecordedUpTo = o.value(QStringLiteral("breaks_recorded_up_to")).toInt();
    const auto notices = noticesFromJson(o.value(QStringLiteral("notices")));
    const auto faults = noticesFromJson(o.value(QStringLiteral("faults")));
    if (!notices || !faults)
        return std::nullopt;
    s.notices = *notices;
    s.faults = *faults;
    s.noticeCount = o.value(QStringLiteral("notice_count")).toInt();
    s.faultCount = o.value(QStringLiteral("fault_count")).toInt();
    const QJsonObject macs = o.value(QStringLiteral("code_macs")).toObject();
    for (auto it = macs.begin(); it != macs.end(); ++it)
        s.codeMacs[it.key().toInt()] = it.value().toString().toLatin1();
    s.federal = optionalOf(o, "federal", declarationFromJson);
    s.federalResultTyped = o.value(QStringLiteral("federal_result_typed")).toBool();
    // Set only when the saved value is a string; otherwise it stays unset.
    if (const QJsonValue found = o.value(QStringLiteral("federal_file_found")); found.isString())
        s.federalFileFound = found.toString();
    return s;
}

} // namespace zelvora
