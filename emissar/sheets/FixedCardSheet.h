#pragma once

#include "Report.h"

#include <QStringList>

#include <optional>

namespace zelvora {

struct IssuingJob;

// The fixed card sheet: one card per band across the A4 width, with the stub at its left behind
// a dotted cut line; 4, 5 or 6 cards per sheet, set up as a job asks and printing its records
// (IssuedCardRecords).
class FixedCardSheet {
public:
    explicit FixedCardSheet(const IssuingJob& job, const report::Records* cards = nullptr);

    report::Report printout;

    report::Element& element(const QString& name) const; // a part of the band by its name

    // What the cards cannot show whole as the sheet is set up now (a card text taller than its
    // box, a footer shortened to fit), each said once to the user at issuing.
    QStringList fitWarnings() const;

private:
    void buildBand();
    void setCardsPerSheet(int cards); // 4, 5 or 6
    // The card text or the card picture as chosen; until then the text as designed.
    void showTextOrPicture(bool text);
    // The check code on the card beside its number and on the stub, and the QR code at the
    // card's top right, where the footer and the card text give way to them.
    void setCheckCodes(bool codes, bool qrCodes);
    // The line of the Federal draw rule printed just above the card's numbers, the card text
    // and picture giving it room; without a line, none prints.
    void setFederalRuleLine(const std::optional<QString>& line);
    void applyTextWidth();
    std::optional<QString> cardTextWarning() const;
    std::optional<QString> footerWarning() const;

    int m_cardsPerSheet = 4;
    bool m_ruleLine = false; // the Federal draw rule prints
    int m_textWidth = 0; // as chosen; narrower on the sheet beside a QR code
    bool m_qrCodes = false;
    report::Element* m_footerLine = nullptr; // part of the band
};

// The footer line the sheets carry until the user or Rodape.txt sets another.
QString designedFooterText();

} // namespace zelvora
