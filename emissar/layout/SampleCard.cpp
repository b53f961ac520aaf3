/*
 * Paints the card behind the layout editor's boxes: a cream card, a grey stub up to stubColumnEnd
 * of the width with a dashed cut line, and sample raffle text right-aligned in the rest. Each line
 * is shortened with an ellipsis when it does not fit.
 */
#include "SampleCard.h"

#include "CardBoxPlaces.h"
#include "EmissarControls.h"

#include <QPainter>

namespace zelvora {

SampleCard::SampleCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(emissarControl::sampleCard);
    // Mouse events pass through the drawing, so it never takes presses meant for what lies
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SampleCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfd, 0xfa, 0xf0));
    // The cut comes from the current width, so the stub follows the card size the grid sets.
    const int cut = stubColumnEnd(width());
    p.fillRect(QRect(0, 0, cut, height()), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(cut, 0, cut, height());
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    // The raffle's text at the right, where the default boxes leave room on a wide card.
    const QRect text(cut + 8, 8, width() - cut - 16, height() - 16);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 13, QFont::Bold));
    const QFontMetrics headingMetrics(p.font());
    p.drawText(text, Qt::AlignRight | Qt::AlignTop,
               headingMetrics.elidedText(QStringLiteral("RIFA BENEFICENTE"), Qt::ElideRight,
                                         text.width()));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    const QFontMetrics metrics(p.font());
    const QString lines[] = {
        QStringLiteral("1º prêmio: uma bicicleta"),
        QStringLiteral("2º prêmio: um vale-compras"),
        QStringLiteral("Sorteio pela Loteria Federal"),
        QStringLiteral("Valor: R$ 10,00"),
    };
    // The detail lines start 6 pixels under the heading, and each one steps down by the line
    // height plus 4.
    int top = text.top() + headingMetrics.height() + 6;
    for (const QString& line : lines) {
        p.drawText(QRect(text.left(), top, text.width(), metrics.height()),
                   Qt::AlignRight | Qt::AlignTop,
                   metrics.elidedText(line, Qt::ElideRight, text.width()));
        top += metrics.height() + 4;
    }
}

} // namespace zelvora
