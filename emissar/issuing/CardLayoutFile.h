#pragma once

#include "IssuingJob.h"
#include "Status.h"

#include <QSize>
#include <QString>

#include <optional>

namespace zelvora {

// Where the layout of the "4 a 28" sheet is kept, in the layout of the earlier programs' file.
inline const QString layoutFileName = QStringLiteral("Variaveis.cds");

// The inside of one card of a grid, at report scale: what the boxes are placed in.
QSize cardInside(int columns, int rows);

// The grid as the layout editor takes typed values: columns 1 to 4 (2 otherwise), rows 2 to 7
// (5 otherwise, 2 for no number at all).
int settledColumns(std::optional<int> typed);
int settledRows(std::optional<int> typed);

// The boxes standing at the defaults of a card whose inside was `from` (none before any
// placing), or where the earlier versions placed them, move to the defaults of a card whose
// inside is `to`; boxes the user placed stay. Every box takes its size for `to`.
void followCard(CardBoxPlaces& boxes, std::optional<QSize> from, QSize to);

// The layout the layout editor starts with: the file's (boxes, grid and stub choice), settled
// as the editor's grid boxes settle it, the check codes placed beside the card numbers when the
// file has no places for them; the defaults without a file. A file that cannot be read gives
// the defaults and a notice saying why (damaged content is set aside; a file that could not be
// read is left as it is).
struct LayoutStart {
    CardLayout layout;
    QString notice; // empty when all went well
};
LayoutStart readLayoutFile();

// Writes the layout's boxes, grid and stub choice. A file that could not be read is never
// replaced: it may be whole.
Status writeLayoutFile(const CardLayout& layout);

// Which boxes print for the cards of `model`: the numbers it has, on the card and (unless the
// stub is suppressed) on the stub, both card numbers, and the codes when asked for.
void choosePrintedBoxes(CardLayout& layout, int numbersPerCard, bool codes, bool qrCodes);

// The printed boxes lying wholly or partly off the card are put back inside it. The notice
// names them for the user; empty when none was moved.
QString bringBoxesInside(CardLayout& layout);

// How the layout editor names each box on its buttons: "Numero 1", "Canh.Cart.", "QR code".
QString cardBoxCaption(size_t box);

} // namespace zelvora
