#pragma once

#include <QPainterPath>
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

// `text` (UTF-8, byte mode) at error correction level M, version 3 at least, so the codes of one
// run have modules of one size.
QrSymbol encodeQrSymbol(const QString& text);

// The dark modules as one path: square modules, as large as `box` allows with the quiet zone
// inside it, centred; each row's runs of dark modules are one rectangle.
QPainterPath qrModulesPath(const QrSymbol& symbol, const QRectF& box);

} // namespace zelvora::report
