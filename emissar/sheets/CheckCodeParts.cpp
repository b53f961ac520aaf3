#include "CheckCodeParts.h"

#include "CheckCode.h"
#include "Dataset.h"
#include "Report.h"
#include "SheetParts.h"

namespace zelvora {

void CheckCodeParts::start(QByteArray key, const RaffleModel& model, bool qrCodes)
{
    m_key = std::move(key);
    m_model = &model;
    m_qrCodes = qrCodes;
}

void CheckCodeParts::stop()
{
    m_key.fill('\0'); // the secret does not linger in memory longer than it prints
    m_key.clear();
    m_model = nullptr;
    m_qrCodes = false;
}

void CheckCodeParts::show(report::Band& card, const Dataset& cards) const
{
    QString caption, payload;
    if (m_model && cards.hasCurrent()) {
        const int number = cards.intValue(u"Cartela");
        // The numbers exactly as the sheet prints them.
        const QString code = checkCode(m_key, *m_model, number, cards.stringValue(u"Texto"));
        caption = checkCodeCaption(code);
        if (m_qrCodes)
            payload = checkCodePayload(*m_model, number, code);
    }
    card.part(sheetPart::checkCode).caption = caption;
    card.part(sheetPart::stubCheckCode).caption = caption;
    card.part(sheetPart::qrCode).caption = payload;
}

} // namespace zelvora
