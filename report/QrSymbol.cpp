#include "QrSymbol.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace zelvora::report {

namespace {

constexpr int kSmallestThatHoldsIt = 0;

} // namespace

QrSymbol encodeQrSymbol(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(bytes.constData(), kSmallestThatHoldsIt, QR_ECLEVEL_M, QR_MODE_8, 1),
        &QRcode_free);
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

QrPlacement qrPlacement(const QrSymbol& symbol, const QRectF& box)
{
    const int across = symbol.size + 2 * qrQuietZoneModules;
    const double module = std::min(box.width(), box.height()) / across;
    return {QPointF(box.center().x() - module * symbol.size / 2,
                    box.center().y() - module * symbol.size / 2),
            module};
}

std::vector<QRect> qrModuleRects(const QrSymbol& symbol)
{
    std::vector<QRect> rects;
    // Runs of the row above still growing downwards: first module, end, top row.
    struct Run {
        int start, end, top;
        bool sameColumns(const Run& other) const
        {
            return start == other.start && end == other.end;
        }
    };
    std::vector<Run> open, next;
    for (int y = 0; y <= symbol.size; ++y) {
        next.clear();
        for (int x = 0; y < symbol.size && x < symbol.size;) {
            if (!symbol.isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < symbol.size && symbol.isDark(x, y))
                ++x;
            next.push_back({start, x, y});
        }
        // A run the row above had too carries on; the others of the row above end here.
        for (const Run& above : open) {
            const auto same = std::find_if(next.begin(), next.end(),
                                           [&](const Run& r) { return r.sameColumns(above); });
            if (same != next.end())
                same->top = above.top;
            else
                rects.emplace_back(above.start, above.top, above.end - above.start, y - above.top);
        }
        std::swap(open, next);
    }
    return rects;
}

} // namespace zelvora::report
