/*
 * Runs a raffle's draw over the draw list held in RaffleTables. open removes the old list file,
 * builds the new one, records its scope in the journal, and only then writes the file.
 * prepareFederal must come before byFederal: it keeps the rule, the list's holders and the chances
 * that byFederal uses. Each draw fills a DrawResult through cardHolding or describe and ends in
 * record, which passes it to RaffleTables::recordDraw.
 */
#include "CardDraw.h"

#include "DrawList.h"
#include "FederalOdds.h"
#include "RaffleTables.h"
#include "Random.h"

namespace zelvora {

CardDraw::CardDraw(RaffleTables& tables) : m_tables(tables) {}

CardDraw::Opening CardDraw::open(bool onlyValidated, const ValidationMarks& marks,
                                 NumberOrder order, const std::function<void(int)>& progress)
{
    using Problem = Opening::Problem;
    DrawListTable& drawList = m_tables.drawList;
    // The old list goes first; if it cannot be removed, nothing else happens and the old file
    // stays.
    if (!drawList.removeFile())
        return {Problem::OldListStays,
                Status::fail(QStringLiteral("Não foi possível apagar o arquivo %1.")
                                 .arg(drawList.fileName()))};
    TableData list = buildDrawList(m_tables.mixingRows, m_tables.cardCount,
                                   m_tables.numbersPerCard, marks, onlyValidated, progress, order);
    // takingPart is set from the new list before the journal or the file is written, and it stays
    // set even when either of them fails.
    m_tables.takingPart = cardsOfDrawList(list);
    const DrawScope scope{onlyValidated, drawListDigest(list),
                          m_tables.storedValidations().value_or(validatedListDigest({}))};
    // The journal comes before the file: when the journal refuses the entry, no new list is
    // written, and the old one is already gone.
    if (Status recorded =
            m_tables.journal.append(JournalEvent::DrawOpened, journalData::drawOpened(scope));
        !recorded)
        return {Problem::NotRecorded, recorded};
    if (Status written = drawList.write(std::move(list)); !written)
        return {Problem::NotWritten, written};
    return {};
}

const QStringList& CardDraw::prepareFederal(const FederalRule& rule)
{
    m_federalRule = rule;
    m_federalHolders = holdersOfDrawList(m_tables.drawList.data(), m_tables.spaceSize);
    m_federalChances = participantsFairness(rule, m_federalHolders);
    return m_federalChances;
}

CardDraw::Drawn CardDraw::bySystem(Random& random)
{
    const int rows = m_tables.drawList.count();
    // An empty list returns noCards and makes no journal entry.
    if (rows == 0)
        return {true, {}, Status::ok()};
    DrawResult result;
    result.bySystem = true;
    result.listSize = rows;
    result.row = random.between(1, rows);
    // If the chosen row cannot be read, the result keeps number 0 and card 0 and is still
    // recorded.
    if (const std::optional<DrawListEntry> entry = m_tables.drawList.at(result.row)) {
        result.number = entry->number;
        describe(result, *entry);
    }
    return record(result);
}

CardDraw::Drawn CardDraw::byDigits(const QString& digits)
{
    bool fits = false;
    // Non-numeric or overflowing text leaves fits false and becomes -1, which no card holds.
    const int typed = digits.toInt(&fits);
    // All zeros is stored as the space's size; too many digits for any card is found on none.
    DrawResult result = cardHolding(!fits ? -1 : typed == 0 ? m_tables.spaceSize : typed);
    result.digits = digits;
    return record(result);
}

CardDraw::Drawn CardDraw::byFederal(const FederalPrizes& prizes)
{
    // Without a prepared rule, or with an empty list, nothing is drawn or recorded.
    if (m_tables.drawList.count() == 0 || !m_federalRule)
        return {true, {}, Status::ok()};
    const FederalOutcome outcome = federalDraw(*m_federalRule, prizes, m_federalHolders);
    // Stored as the tables store numbers: all zeros is the space's size.
    DrawResult result = cardHolding(outcome.number == 0 ? m_tables.spaceSize : outcome.number);
    result.federal =
        FederalResult{*m_federalRule, prizes, outcome.steps, outcome.nextNumber, m_federalChances};
    return record(result);
}

// The card of the draw list holding the number; card 0 when none does.
DrawResult CardDraw::cardHolding(int number)
{
    DrawResult result;
    result.number = number;
    if (const std::optional<DrawListEntry> entry = m_tables.drawList.holding(number))
        describe(result, *entry);
    return result;
}

// The card, its validation (and whether its check code was checked then) and its numbers.
void CardDraw::describe(DrawResult& result, const DrawListEntry& entry) const
{
    result.card = entry.card;
    result.validated = entry.validated;
    result.batch = entry.batch;
    result.entry = entry.entry;
    const JournalState& state = m_tables.journal.state();
    // Only a validated card can count as code-checked, and only then is its MAC copied.
    result.codeChecked = result.validated && state.codeChecked(result.card);
    if (result.codeChecked)
        result.codeMac = state.codeMacs.at(result.card);
    if (const auto numbers = m_tables.printedNumbersOf(result.card))
        result.numbers = cardNumbersText(*numbers, m_tables.digits);
}

CardDraw::Drawn CardDraw::record(DrawResult result)
{
    Status recorded = m_tables.recordDraw(result);
    // noCards is false here, so shown() depends on the recorded status alone.
    return {false, std::move(result), std::move(recorded)};
}

} // namespace zelvora
