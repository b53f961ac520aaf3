#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <cstddef>

namespace zelvora {

// The boxes of the variable sheet's card, in the order of the settings file (Variaveis.cds):
// the stub's five numbers and its card number, the card's, then the check codes and the QR
// code, which files of the earlier programs do not hold.
namespace cardBox {
inline constexpr size_t count = 15;
inline constexpr size_t inEveryFile = 12;
inline constexpr size_t stubCardNumber = 5;
inline constexpr size_t firstNumber = 6;
inline constexpr size_t cardNumber = 11;
inline constexpr size_t checkCode = 12;
inline constexpr size_t stubCheckCode = 13;
inline constexpr size_t qrCode = 14;
} // namespace cardBox

// Each box's place on the card, in report pixels from the inside of the card's border.
using CardBoxPlaces = std::array<QRect, cardBox::count>;

// A box of `size` as near `wanted` as lies inside a card whose inside is `card`.
QRect placedInside(QSize card, QPoint wanted, QSize size);

// Where the stub's column ends on a card whose inside is `width` wide: a third of the way
// across, at most 190, and clear of the stub's boxes.
int stubColumnEnd(int width);

// Where the boxes stand, and how big they are, until the user places them on a card whose
// inside is `card`: a column for the stub at the left, its check code under its card number,
// and one for the card, its code beside its card number (under it on a narrow card) and the QR
// code beside its numbers. Every box keeps 5 mm from the card's edges, so that nothing prints
// near the paper's edge; a shorter card brings the rows closer, the shortest takes a few pixels
// of the boxes' height, so that every number box lies inside the card and none covers another.
// The codes and the QR code go elsewhere when the card has no room where they belong.
CardBoxPlaces defaultBoxPlaces(QSize card);

// Whether box `box` stands at `place` as the earlier versions placed it before the user moved
// it (those of the earlier programs, and the check codes beside the card numbers): a layout
// file whose boxes stand there takes today's places for them.
bool standsAsEarlierDesigned(size_t box, QPoint place);

// The places of the check codes and the QR code for a layout whose other boxes stand as in
// `places` (a file of the earlier programs holds none): the codes beside their card numbers, the
// QR code where `places` has it, each moved as little as needed to cover no other box and lie
// inside the card.
void placeCodesBesideCardNumbers(QSize card, CardBoxPlaces& places);

} // namespace zelvora
