#pragma once

#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

namespace zelvora::report {

// A QR code's modules, as the maintained encoder (libqrencode) lays them out.
struct QrSymbol {
    int size = 0;           // modules per side; 0 when the text could not be encoded
    std::vector<char> dark; // row by row

    bool isDark(int x, int y) const { return dark[size_t(y * size + x)] != 0; }
};

// The light margin readers need around the modules, in modules.
inline constexpr int qrQuietZoneModules = 4;

// `text` (UTF-8) at error correction level M, in the smallest version that holds it. Capitals
// and digits go in the QR code's compact alphanumeric mode, the rest byte for byte, so a card's
// code takes version 2 or 3 (25 or 29 modules a side: large modules for a given size).
QrSymbol encodeQrSymbol(const QString& text);

// Where the symbol's modules go in `box`: square, as large as the box allows with the quiet zone
// inside it, centred.
struct QrPlacement {
    QPointF origin; // the first module's top left
    double module = 0;
};
QrPlacement qrPlacement(const QrSymbol& symbol, const QRectF& box);

// The dark modules as rectangles in modules from the symbol's top left. A run of dark modules
// along a row is one rectangle, and with the same run in the rows below, one taller rectangle:
// few shapes, in small whole numbers, keep the pages of a large run small.
std::vector<QRect> qrModuleRects(const QrSymbol& symbol);

} // namespace zelvora::report
