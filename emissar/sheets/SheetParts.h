#pragma once

#include <QString>

// The parts of the card sheets by role: the names the sheets give their report elements, by
// which the windows reach them and the tests find them on the printed page.
namespace zelvora::sheetPart {

// The stub of the fixed sheet, left of its cut line.
inline const QString stubTitle = QStringLiteral("stubTitle");
inline const QString stubName = QStringLiteral("stubName");
inline const QString stubNameLine = QStringLiteral("stubNameLine");
inline const QString stubPhone = QStringLiteral("stubPhone");
inline const QString stubNumbers = QStringLiteral("stubNumbers");
inline const QString stubCardCaption = QStringLiteral("stubCardCaption");
inline const QString stubCardNumber = QStringLiteral("stubCardNumber"); // both sheets
inline const QString cutLine = QStringLiteral("cutLine");
inline const QString stubCutMark = QStringLiteral("stubCutMark");

// The card, in both sheets where the name says so.
inline const QString card = QStringLiteral("card");               // the band: one card
inline const QString cardText = QStringLiteral("cardText");       // both sheets
inline const QString cardPicture = QStringLiteral("cardPicture"); // both sheets
inline const QString cardNumbers = QStringLiteral("cardNumbers"); // the fixed sheet's line
// The fixed sheet's line of the draw rule declared in Apurix, above the card's numbers.
inline const QString federalRule = QStringLiteral("federalRule");
inline const QString footer = QStringLiteral("footer");
inline const QString cardNumberCaption = QStringLiteral("cardNumberCaption");
inline const QString cardNumber = QStringLiteral("cardNumber"); // both sheets
inline const QString cardCutMark = QStringLiteral("cardCutMark");
// How wide the card text or picture prints once the main window chose one of them.
inline constexpr int chosenTextWidth = 392;

// No word, code or QR code the sheets place by themselves comes closer than this to the paper's
// edge: printers leave the edge blank, and the guillotine takes a little of it. Cut marks and
// frame lines stay where the cuts are.
inline constexpr double edgeClearanceMm = 5;

// What proves a card came from this run, in both sheets: its check code on the card and on the
// stub, and the QR code holding it.
inline const QString checkCode = QStringLiteral("checkCode");
inline const QString stubCheckCode = QStringLiteral("stubCheckCode");
inline const QString qrCode = QStringLiteral("qrCode");

} // namespace zelvora::sheetPart
