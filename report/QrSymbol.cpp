#include "QrSymbol.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace zelvora::report {

namespace {

constexpr int kLeastVersion = 3;

} // namespace

QrSymbol encodeQrSymbol(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), kLeastVersion, QR_ECLEVEL_M), &QRcode_free);
    QrSymbol symbol;
    if (!code)
        return symbol;
    symbol.size = code->width;
    symbol.dark.resize(size_t(code->width) * size_t(code->width));
    // Bit 0 of each byte is the module's colour; the other bits describe its role.
    for (size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = char(code->data[i] & 1);
    return symbol;
}

QPainterPath qrModulesPath(const QrSymbol& symbol, const QRectF& box)
{
    QPainterPath path;
    if (symbol.size == 0)
        return path;
    const int across = symbol.size + 2 * qrQuietZoneModules;
    const double module = std::min(box.width(), box.height()) / across;
    const QPointF origin(box.center().x() - module * symbol.size / 2,
                         box.center().y() - module * symbol.size / 2);
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < symbol.size; ++y) {
        for (int x = 0; x < symbol.size;) {
            if (!symbol.isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < symbol.size && symbol.isDark(x, y))
                ++x;
            path.addRect(QRectF(origin.x() + start * module, origin.y() + y * module,
                                (x - start) * module, module));
        }
    }
    return path;
}

} // namespace zelvora::report
