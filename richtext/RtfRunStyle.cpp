/*
 * Computes the RunStyle the writer puts in RTF for one QTextCharFormat. The format's font is
 * resolved against the default font so that unset properties take the default's values; size,
 * weight, style and colours are then read out, with fallbacks where neither side sets a value.
 */
#include "RtfRunStyle.h"

#include "RtfText.h"
#include "RtfUnits.h"

#include <QFont>
#include <QTextCharFormat>

namespace zelvora::rtf {
namespace {

qreal pointSize(const QFont& font)
{
    // A font set in pixels has no point size; 16 px then gives 12 pt through kPointsPerPixel, and
    // a font with neither gives 12 pt.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize() * kPointsPerPixel;
    return kDefaultHalfPoints / 2.0;
}

// QFont knows only a single underline; the other styles (wave, dots…) live in the format.
bool underlined(const QTextCharFormat& format, const QFont& font)
{
    // When the format holds no underline style, the font's own underline flag decides.
    if (!format.hasProperty(QTextFormat::TextUnderlineStyle))
        return font.underline();
    const auto style = format.underlineStyle();
    // A spell-check underline is treated as no underline.
    return style != QTextCharFormat::NoUnderline && style != QTextCharFormat::SpellCheckUnderline;
}

std::optional<QRgb> brushColour(const QTextCharFormat& format, QTextFormat::Property property)
{
    if (!format.hasProperty(property))
        return std::nullopt;
    const QBrush brush = format.brushProperty(property);
    // A brush that is set but has no fill counts as no colour, the same as an unset one.
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    return brush.color().rgb();
}

} // namespace

RunStyle runStyle(const QTextCharFormat& format, const QFont& defaultFont)
{
    const QFont font = format.font().resolve(defaultFont);
    RunStyle style;
    style.family = cleanFontName(font.family());
    // Rounded to half points and clamped to the half-point range, e.g. 10.3 pt gives 21.
    style.halfPoints = pointsToHalfPoints(pointSize(font));
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = underlined(format, font);
    style.strike = font.strikeOut();
    style.foreground = brushColour(format, QTextFormat::ForegroundBrush);
    style.background = brushColour(format, QTextFormat::BackgroundBrush);
    return style;
}

} // namespace zelvora::rtf
