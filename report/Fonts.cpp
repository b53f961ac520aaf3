#include "Fonts.h"

#include "Report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace zelvora::report {

void installFontSubstitutions()
{
    static const bool installed = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)installed;
}

QPaintDevice& reportPixelDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(pixelsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFont arialFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QSizeF textSizePx(const QFont& font, const QString& text)
{
    // Sheets measure the same captions on every card: each is measured once. The numbers lines
    // differ from card to card, so the memory is emptied now and then.
    constexpr qsizetype kept = 4096;
    thread_local QHash<std::pair<QString, QString>, QSizeF> measured;
    const std::pair<QString, QString> key(font.key(), text);
    if (const auto found = measured.constFind(key); found != measured.constEnd())
        return *found;
    if (measured.size() >= kept)
        measured.clear();
    installFontSubstitutions();
    const QSizeF size = QFontMetricsF(font, &reportPixelDevice()).size(Qt::TextSingleLine, text);
    measured.insert(key, size);
    return size;
}

QFont fontForDevice(const QFont& font, double deviceDpi)
{
    if (font.pointSizeF() <= 0 || deviceDpi <= 0)
        return font; // a pixel size is already in report pixels
    QFont scaled(font);
    scaled.setPointSizeF(font.pointSizeF() * pixelsPerInch / deviceDpi);
    return scaled;
}

} // namespace zelvora::report
