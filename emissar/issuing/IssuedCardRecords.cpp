/*
 * Serves each issued card's fields to the report by 1-based record number, mapping it through
 * m_rows to a stored row and reading the card and numbers columns found once in the constructor.
 * Check codes and QR payloads are made lazily and cached for the last record asked, so a card's
 * repeated requests compute once. The key is zeroed when the records are destroyed.
 */
#include "IssuedCardRecords.h"

#include "CheckCode.h"
#include "TableData.h"
#include "MixingTable.h"

namespace zelvora {

IssuedCardRecords::IssuedCardRecords(const TableData& table, std::vector<int> rows,
                                     const RaffleModel& model, QByteArray key, bool qrCodes)
    : m_table(table), m_rows(std::move(rows)), m_model(model), m_key(std::move(key)),
      m_qrCodes(qrCodes), m_cardColumn(table.fieldIndex(mixingCardField())),
      m_numbersColumn(table.fieldIndex(u"Texto"))
{
}

IssuedCardRecords::~IssuedCardRecords()
{
    m_key.fill('\0'); // the secret does not linger in memory longer than it prints
}

int IssuedCardRecords::cardAt(int number) const
{
    // Record 1 reads m_rows[0]; callers must keep `number` within 1..count(), as text and cardsOf
    // do.
    return m_table.intAt(m_cardColumn, m_rows[size_t(number - 1)]);
}

QString IssuedCardRecords::numbersLine(int number) const
{
    return m_table.textAt(m_numbersColumn, m_rows[size_t(number - 1)]);
}

void IssuedCardRecords::makeCodes(int number) const
{
    // m_codesOf starts at 0, which no 1-based record matches, so the first request always
    // computes.
    if (m_codesOf == number)
        return;
    m_codesOf = number;
    m_code.clear();
    m_payload.clear();
    // With no key the number is still cached, so later requests return the cleared, empty strings
    // at once.
    if (m_key.isEmpty())
        return;
    const int card = cardAt(number);
    // The numbers exactly as the sheet prints them.
    const QString code = checkCode(m_key, m_model, card, numbersLine(number));
    m_code = checkCodeCaption(code);
    if (m_qrCodes)
        m_payload = checkCodePayload(m_model, card, code);
}

QString IssuedCardRecords::text(int number, QStringView field) const
{
    if (number < 1 || number > count())
        return QString();
    // Card and numbers fields match in any letter case; the two code fields must match exactly.
    if (field.compare(cardField::card, Qt::CaseInsensitive) == 0)
        return QString::number(cardAt(number));
    if (field.compare(cardField::numbers, Qt::CaseInsensitive) == 0)
        return numbersLine(number);
    if (field == cardField::checkCode) {
        makeCodes(number);
        return m_code;
    }
    if (field == cardField::qrCode) {
        makeCodes(number);
        return m_payload;
    }
    return QString();
}

std::vector<int> IssuedCardRecords::cardsOf(const std::vector<int>& records) const
{
    std::vector<int> cards;
    cards.reserve(records.size());
    for (int record : records) {
        if (record >= 1 && record <= count())
            cards.push_back(cardAt(record));
    }
    return cards;
}

} // namespace zelvora
