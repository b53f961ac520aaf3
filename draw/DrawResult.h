#pragma once

#include "FederalDraw.h"
#include "ListDigest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zelvora {

// The cards taking part in a draw, when its list was written.
struct DrawScope {
    bool onlyValidated = false;
    ListDigest list;      // the draw list's rows
    ListDigest validated; // the validations then
};

// What a draw by the Loteria Federal took from the extraction.
struct FederalResult {
    FederalRule rule;
    FederalPrizes prizes{};
    std::vector<FederalStep> steps;
    bool nextNumber = false; // the winner holds the next number after the first one formed
    QStringList fairness;    // chances of the cards taking part, shown before the result
};

struct DrawResult {
    bool bySystem = false;
    std::optional<FederalResult> federal; // drawn by the Loteria Federal
    int row = 0;                          // system: the list's row drawn, 1 up
    int listSize = 0;                     // system: rows of the list
    QString digits;                       // manual: as typed, ten-thousands first
    int number = 0;
    int card = 0;    // 0: no card holds the number ("Fora")
    QString numbers; // the card's numbers as the window shows them
    bool validated = false;
    int batch = 0;
    int entry = 0;
    bool codeChecked = false; // the card's check code was checked when it was validated
    QByteArray codeMac;       // then: the raffle key's HMAC of the code typed (hex)
    // The cards that took part (in the list the number was drawn from), as ranges.
    QString takingPart;
};

// "Todas" or "Somente as validadas", as the draw options name them.
QString scopeName(bool onlyValidated);

// A Federal draw's steps as the window, the certificate and the check show them: each number
// formed, then the next number when the fallback went to it.
QStringList federalStepLines(const DrawResult& result);

} // namespace zelvora
