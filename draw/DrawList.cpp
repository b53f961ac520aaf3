/*
 * Builds the draw list, one row per printed number of each participating card together with that
 * card's validation batch and entry. The list is written to Lista.cds and read back by position or
 * by number. ValidationMarks turns the validation table into a per-card lookup that is used while
 * the rows are built. cardsOfDrawList and holdersOfDrawList work from rows already in card order:
 * the first gives the card ranges, the second the first card holding each number.
 */
#include "DrawList.h"

#include <algorithm>

#include "CardList.h"
#include "CardNumbers.h"
#include "FileNames.h"
#include "ValidationTable.h"

namespace zelvora {

QList<FieldDef> drawListFields()
{
    // The field order must match the enum in buildDrawList, which writes by column index.
    return {{QStringLiteral("Numero"), FieldType::Integer, 0},
            {QStringLiteral("Cartela"), FieldType::Integer, 0},
            {QStringLiteral("Validada"), FieldType::String, 1},
            {QStringLiteral("Lote"), FieldType::Integer, 0},
            {QStringLiteral("Lan"), FieldType::Integer, 0}};
}

DrawListColumns DrawListColumns::of(const TableData& rows)
{
    return {rows.fieldIndex(u"Numero"), rows.fieldIndex(u"Cartela"), rows.fieldIndex(u"Validada"),
            rows.fieldIndex(u"Lote"), rows.fieldIndex(u"Lan")};
}

ValidationMarks::ValidationMarks(const ValidationTable& validations, int cards)
    : m_row(size_t(std::max(cards, 0)) + 1, -1)
{
    validations.forEachCard([&](int card, int batch, int entry) {
        if (card < 1 || card > cards || m_row[size_t(card)] >= 0)
            return; // the first record of a card counts
        // The m_row entry holds an index into the parallel m_batch and m_entry vectors.
        m_row[size_t(card)] = int(m_batch.size());
        m_batch.push_back(batch);
        m_entry.push_back(entry);
    });
}

TableData buildDrawList(const MixingRows& rows, int cards, int k, const ValidationMarks& marks,
                        bool onlyValidated, const std::function<void(int)>& progress,
                        NumberOrder order)
{
    TableData list;
    list.define(drawListFields());
    list.reserve(cards * k);
    enum { Numero, Cartela, Validada, Lote, Lan };
    const QByteArray mark("v");
    for (int card = 1; card <= cards; ++card) {
        // Progress is reported for every card, including those skipped below.
        if (progress)
            progress(card);
        const bool validated = marks.validated(card);
        if (onlyValidated && !validated)
            continue;
        const auto numbers = printedNumbers(rows, order, card, cards, k);
        if (!numbers)
            continue;
        for (int number : *numbers) {
            const int row = list.appendRow();
            list.setInt(Numero, row, number);
            list.setInt(Cartela, row, card);
            // The Validada field holds "v" for a validated card and stays empty otherwise.
            // current() reads any non-empty value as validated.
            list.setBytes(Validada, row, validated ? QByteArrayView(mark) : QByteArrayView());
            list.setInt(Lote, row, marks.batch(card));
            list.setInt(Lan, row, marks.entry(card));
        }
    }
    return list;
}

QString cardsOfDrawList(const TableData& drawList)
{
    const int card = DrawListColumns::of(drawList).card;
    std::vector<int> cards;
    // The rows of one card are adjacent, so only changes are kept: cards 1, 1, 2, 2, 5 give 1, 2,
    // 5. Without a Cartela column the list is empty.
    for (int row = 0; card >= 0 && row < drawList.rowCount(); ++row)
        if (cards.empty() || cards.back() != drawList.intAt(card, row))
            cards.push_back(drawList.intAt(card, row));
    return cardListText(cards);
}

NumberHolders holdersOfDrawList(const TableData& drawList, int spaceSize)
{
    NumberHolders holders(size_t(std::max(spaceSize, 1)), 0);
    const DrawListColumns columns = DrawListColumns::of(drawList);
    const int number = columns.number, card = columns.card;
    if (number < 0 || card < 0)
        return holders;
    for (int row = 0; row < drawList.rowCount(); ++row) {
        const int value = drawList.intAt(number, row);
        if (value < 1 || value > spaceSize)
            continue;
        // Example: with spaceSize 10000, number 10000 lands in slot 0 and number 25 in slot 25.
        // Numbers outside 1..spaceSize were skipped above.
        int& holder = holders[size_t(value % spaceSize)];
        if (holder == 0) // the first card in card order, as the search finds it
            holder = drawList.intAt(card, row);
    }
    return holders;
}

DrawListTable::DrawListTable() : m_table(QStringLiteral("Lista.cds"))
{
    (void)m_table.setIndexFieldNames(QStringLiteral("Cartela"));
}

int DrawListTable::count()
{
    return m_table.isOpen() ? m_table.recordCount() : 0;
}

bool DrawListTable::removeFile()
{
    (void)m_table.close(); // unchanged since it was written: nothing to write
    // Returns true when no file remains, whether none existed or the removal succeeded.
    return !fileExistsAnyCase(fileName()) || removeFileAnyCase(fileName());
}

Status DrawListTable::write(TableData rows)
{
    // Each step runs only if the previous one succeeded, and the first failure is returned.
    Status written = m_table.createDataset(std::move(rows));
    if (written)
        written = m_table.close();
    if (written)
        written = m_table.open();
    return written;
}

std::optional<DrawListEntry> DrawListTable::at(int position)
{
    if (!m_table.isOpen() || !m_table.setRecNo(position))
        return std::nullopt;
    return current();
}

std::optional<DrawListEntry> DrawListTable::holding(int number)
{
    // locate returns the first matching record, which in card order is the lowest card holding the
    // number.
    if (!m_table.isOpen() || !m_table.locate(u"Numero", number))
        return std::nullopt;
    return current();
}

DrawListEntry DrawListTable::current() const
{
    return {m_table.intValue(u"Numero"), m_table.intValue(u"Cartela"),
            !m_table.stringValue(u"Validada").isEmpty(), m_table.intValue(u"Lote"),
            m_table.intValue(u"Lan")};
}

} // namespace zelvora
