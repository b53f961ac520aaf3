#pragma once

#include "CardBoxPlaces.h"
#include "Issuing.h"
#include "Report.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

class QTextDocument;

namespace zelvora {

// What fills the card beside its numbers. Until the user chooses, the card text prints as wide
// as the card allows.
enum class CardFilling { Designed, Text, Picture };

// The "4 a 28" sheet as the layout editor leaves it: the grid of cards and, on the card, where
// each box stands and whether it prints.
struct CardLayout {
    int columns = 2; // 1 to 4
    int rows = 5;    // 2 to 7
    bool stubSuppressed = false;
    bool numberFrames = true;
    CardBoxPlaces boxes{};                        // from the inside of the card's border
    std::array<bool, cardBox::count> printed{}; // the boxes that print; the others print nothing
};

// One issuing, everything the card sheet needs to print it: which cards and how, and how the
// card looks. The windows fill one from their controls, the batch from its command line.
struct IssuingJob {
    IssuedCards cards;      // the model, the interval or the chosen cards, their order
    int cardsPerSheet = 4;  // 4, 5 or 6; 0 for the "4 a 28" sheet
    QString footer;         // the fixed sheets' footer line
    bool checkCodes = false;
    bool qrCodes = false;   // with the check codes only
    bool federalRule = false;               // the declared Federal draw rule is asked for
    std::optional<QString> federalRuleLine; // its line, once read from the folder
    CardFilling filling = CardFilling::Designed;
    const QTextDocument* cardText = nullptr; // not owned; nullptr prints no text
    QImage picture;
    QColor numberColour = Qt::black;
    CardLayout layout; // the "4 a 28" sheet
    report::PrintOffset printOffset;

    bool variableSheet() const { return cardsPerSheet == 0; }
};

} // namespace zelvora
