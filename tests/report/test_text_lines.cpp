// Single lines kept as layouts measure as QFontMetricsF and draw exactly as QPainter::drawText.
#include "Fonts.h"
#include "TextLines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

using namespace zelvora::report;

namespace {

// Report coordinates are pixels at this many per inch; an image of another dpi is drawn through a
// painter scaled by dpi / reportDpi.
constexpr double reportDpi = 96;

// The text drawn into `box` of a white image of `dpi` whose painter maps report pixels onto
// it, by QPainter::drawText in the font scaled to the image, or from a kept line (drawn
// twice, so that the second time comes from what the first kept).
QImage drawn(bool kept, double dpi, const QFont& font, const QRectF& box,
             Qt::Alignment alignment, const QString& text)
{
    // At 300 dpi the scale is 3.125, so the 300 × 60 report area becomes a 938 × 188 image (qCeil
    // of 937.5 and 187.5).
    const double scale = dpi / reportDpi;
    QImage image(qCeil(300 * scale), qCeil(60 * scale), QImage::Format_RGB32);
    // Dots per meter from dots per inch (one inch is 0.0254 m); at 300 dpi this is about 11811,
    // and it sets the logical dpi that the reference path reads back.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    if (!kept) {
        QFont onImage(font);
        // The painter already scales by dpi / 96, so the point size is multiplied by 96 / the
        // image's logical dpi to cancel the device's own dpi; the reference text then comes out at
        // the size it has on the 96-dpi report device.
        onImage.setPointSizeF(font.pointSizeF() * reportDpi / image.logicalDpiY());
        painter.setFont(onImage);
        // TextSingleLine keeps the tab and newline of the last case from breaking the line.
        painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
        return image;
    }
    // Drawn once, wiped, then drawn again, so the compared image comes from the second call and
    // must match what the first one produced.
    laidOutLine(font, text)->draw(painter, box, alignment);
    image.fill(Qt::white);
    laidOutLine(font, text)->draw(painter, box, alignment);
    return image;
}

// Fitting text in wide boxes, vertical alignment in a taller box, and text far longer than a
// 60-wide box, where the alignment decides which side overflows.
const struct {
    QRectF box;
    Qt::Alignment alignment;
    const char* text;
} lineCases[] = {
    {{10, 10, 200, 20}, Qt::AlignLeft | Qt::AlignTop, "Controle da rifa"},
    {{10, 10, 200, 20}, Qt::AlignHCenter | Qt::AlignTop, "0001     2001     4001"},
    {{10, 10, 200, 20}, Qt::AlignRight | Qt::AlignTop, "Controle venda:"},
    {{10, 5, 200, 40}, Qt::AlignHCenter | Qt::AlignVCenter, "Ct.17"},
    {{10, 5, 200, 40}, Qt::AlignLeft | Qt::AlignBottom, "Nome:____"},
    {{10, 10, 60, 12}, Qt::AlignLeft | Qt::AlignTop, "Boa sorte! Guarde o canhoto até o dia"},
    {{10, 10, 60, 12}, Qt::AlignRight | Qt::AlignTop, "cut on the left side, clipped"},
    {{10, 10, 200, 20}, Qt::AlignLeft | Qt::AlignTop, "tab\tand\nbreak read as blanks"},
};

} // namespace

// Each case is compared pixel for pixel at 96 and 300 dpi, in a regular 9 pt and a bold 14 pt
// font, so any shift of a glyph or of the line fails.
TEST(TextLinesTest, DrawExactlyAsDrawTextForEveryAlignmentFitOrClipOnScreenAndPrinter)
{
    installFontSubstitutions();
    for (const double dpi : {reportDpi, 300.0}) {
        for (const bool bold : {false, true}) {
            const QFont font = arialFont(bold ? 14 : 9, bold);
            for (const auto& c : lineCases) {
                const QString text = QString::fromUtf8(c.text);
                EXPECT_EQ(drawn(true, dpi, font, c.box, c.alignment, text),
                          drawn(false, dpi, font, c.box, c.alignment, text))
                    << c.text << (bold ? " bold" : "") << " at " << dpi << " dpi";
            }
        }
    }
}

TEST(TextLinesTest, MeasureAsFontMetricsAgainstTheReportDevice)
{
    installFontSubstitutions();
    for (const double points : {6.0, 8.0, 8.25, 26.0}) {
        for (const bool bold : {false, true}) {
            const QFont font = arialFont(points, bold);
            const QFontMetricsF metrics(font, &reportPixelDevice());
            for (const auto& c : lineCases) {
                const QString text = QString::fromUtf8(c.text);
                EXPECT_EQ(textSizePx(font, text), metrics.size(Qt::TextSingleLine, text))
                    << c.text << " at " << points << (bold ? " bold" : "");
            }
        }
    }
}

TEST(TextLinesTest, KeptLinesOutliveTheirPlaceInTheMemory)
{
    installFontSubstitutions();
    const QFont font = arialFont(8);
    const auto first = laidOutLine(font, QStringLiteral("0001"));
    // Asking again for the same font and text gives the very same pointer.
    EXPECT_EQ(first, laidOutLine(font, QStringLiteral("0001")));
    // A sheet of numbers lines empties the memory many times over.
    for (int card = 0; card < 10000; ++card)
        laidOutLine(font, QString::number(card).rightJustified(6, u'0'));
    // After the 10000 other lines, the first one still reports the size it was measured with.
    EXPECT_EQ(first->size(), textSizePx(font, QStringLiteral("0001")));
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    first->draw(painter, QRectF(0, 0, 100, 30), Qt::AlignLeft | Qt::AlignTop);
    painter.end();
    // The scan stops at the first pixel that is not white.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y) {
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != QColor(Qt::white).rgb();
    }
    EXPECT_TRUE(inked) << "nothing drawn";
}
