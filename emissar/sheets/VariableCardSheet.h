#pragma once

#include "Report.h"

#include <QStringView>

#include <array>
#include <optional>

namespace zelvora {

struct IssuingJob;

// The five numbers of a card as its label boxes show them; empty where the card has fewer.
using NumberSlots = std::array<QString, 5>;

// Splits a numbers line into its words, at runs of spaces of any length, over the first 50
// character positions; a sixth word is dropped.
NumberSlots numberSlots(QStringView numbersLine);

// The variable card sheet: 1 to 4 columns and 2 to 7 rows of cards per A4 sheet, each card with
// up to five number boxes, its card number and an optional stub, all where the job's layout
// places them, printing its records (IssuedCardRecords).
class VariableCardSheet {
public:
    explicit VariableCardSheet(const IssuingJob& job, const report::Records* cards = nullptr);

    report::Report printout;

    report::Element& element(const QString& name) const; // a part of the band by its name
    static QString numberPart(int j);                    // "number1" ... "number5"
    static QString stubNumberPart(int j);                // "stubNumber1" ... "stubNumber5"
    // The part of the sheet the layout's box `box` places (cardBox order).
    static QString partOfBox(size_t box);

    // What the cards cannot show whole as the sheet is set up now (a card text taller than the
    // card), said once to the user at issuing.
    std::optional<QString> cardTextWarning() const;

private:
    void buildBand();
    void placeBoxes(const IssuingJob& job);
    // Frames on all four sides of the number boxes (card and stub), or on none.
    void setNumberFrames(bool on);
    // Columns, band height 1120 div rows, and the text or the picture filling the band.
    void setGrid(int columns, int rows, bool textMode);
    // The card of a grid, which its text or picture fills.
    QSize cardFilling(int columns, int rows) const;

    int m_rows = 5;
};

} // namespace zelvora
