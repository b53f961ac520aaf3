/*
 * Provides the Arial substitution and a 96-dpi measuring image that report layouts rely on. The
 * substitution is installed once per process, and text sizes come from laidOutLine, so they are in
 * report pixels.
 */
#include "Fonts.h"

#include "Report.h"
#include "TextLines.h"

#include <QImage>

namespace zelvora::report {

void installFontSubstitutions()
{
    // The static's initializer runs only once, so repeated calls never insert the substitution
    // again.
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
        // 96 / 0.0254 is about 3779.5, rounded to 3780 dots per metre on both axes.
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
    return laidOutLine(font, text)->size();
}

} // namespace zelvora::report
