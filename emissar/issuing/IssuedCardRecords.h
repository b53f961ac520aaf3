#pragma once

#include "Records.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace zelvora {

class TableData;
struct RaffleModel;

// The fields of an issued card's record, as the card sheets bind their parts to them.
namespace cardField {
inline const QString card = QStringLiteral("cartela");
inline const QString numbers = QStringLiteral("texto"); // the numbers line
inline const QString checkCode = QStringLiteral("codigo");
inline const QString qrCode = QStringLiteral("qrcode"); // what the QR code holds
} // namespace cardField

// The issued cards, one record each in printing order, read from the rows of the model's mixing
// table that hold them (their numbers lines written): the card, its numbers line and, when a
// key is given, its check code and QR code, made as each card prints. The table must outlive
// the records and stay unchanged while they are read.
class IssuedCardRecords : public report::Records {
public:
    IssuedCardRecords(const TableData& table, std::vector<int> rows, const RaffleModel& model,
                      QByteArray key, bool qrCodes);
    ~IssuedCardRecords() override;
    IssuedCardRecords(const IssuedCardRecords&) = delete;
    IssuedCardRecords& operator=(const IssuedCardRecords&) = delete;

    int count() const override { return int(m_rows.size()); }
    QString text(int number, QStringView field) const override;

    int cardAt(int number) const;
    // The cards of `records` (1-based, as the report prints them), in that order.
    std::vector<int> cardsOf(const std::vector<int>& records) const;

private:
    QString numbersLine(int number) const;
    void makeCodes(int number) const;

    const TableData& m_table;
    std::vector<int> m_rows; // stored rows of the table, in printing order
    const RaffleModel& m_model;
    QByteArray m_key; // empty: no codes
    bool m_qrCodes;
    int m_cardColumn;
    int m_numbersColumn;
    // The codes of the record drawn last: a card prints its code twice and its QR code once.
    mutable int m_codesOf = 0;
    mutable QString m_code;
    mutable QString m_payload;
};

} // namespace zelvora
