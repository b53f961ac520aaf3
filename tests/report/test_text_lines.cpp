// Captions drawn from their kept layouts look exactly as QPainter::drawText draws them.
#include "Fonts.h"
#include "TextLines.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace zelvora::report;

namespace {

// The text drawn into `box` of a white image, by QPainter::drawText or from a kept layout
// (drawn twice, so the second time comes from what the first kept).
QImage drawn(bool kept, const QFont& font, const QRectF& box, Qt::Alignment alignment,
             const QString& text)
{
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (!kept) {
        painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
        return image;
    }
    TextLines lines;
    lines.draw(painter, box, alignment, text);
    image.fill(Qt::white);
    lines.draw(painter, box, alignment, text);
    return image;
}

} // namespace

TEST(TextLinesTest, DrawExactlyAsDrawTextForEveryAlignmentFitOrClip)
{
    installFontSubstitutions();
    const struct {
        QRectF box;
        Qt::Alignment alignment;
        const char* text;
    } cases[] = {
        {{10, 10, 200, 20}, Qt::AlignLeft | Qt::AlignTop, "Controle da rifa"},
        {{10, 10, 200, 20}, Qt::AlignHCenter | Qt::AlignTop, "0001     2001     4001"},
        {{10, 10, 200, 20}, Qt::AlignRight | Qt::AlignTop, "Controle venda:"},
        {{10, 5, 200, 40}, Qt::AlignHCenter | Qt::AlignVCenter, "Ct.17"},
        {{10, 5, 200, 40}, Qt::AlignLeft | Qt::AlignBottom, "Nome:____"},
        {{10, 10, 60, 12}, Qt::AlignLeft | Qt::AlignTop, "Boa sorte! Guarde o canhoto até o dia"},
        {{10, 10, 60, 12}, Qt::AlignRight | Qt::AlignTop, "cut on the left side, clipped"},
        {{10, 10, 200, 20}, Qt::AlignLeft | Qt::AlignTop, "tab\tand\nbreak read as blanks"},
    };
    for (const bool bold : {false, true}) {
        const QFont font = arialFont(bold ? 14 : 9, bold);
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            EXPECT_EQ(drawn(true, font, c.box, c.alignment, text),
                      drawn(false, font, c.box, c.alignment, text))
                << c.text << (bold ? " bold" : "");
        }
    }
}
