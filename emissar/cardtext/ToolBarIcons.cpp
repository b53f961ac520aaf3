/*
 * Paints each tool bar picture with QPainter on a 16-by-16 transparent pixmap and wraps it in an
 * icon.
 */
#include "ToolBarIcons.h"

#include <QPainter>
#include <QPixmap>

namespace zelvora {

namespace {

QPixmap blankPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QIcon textStyleIcon(const QString& letter, int style)
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(14);
    // Exactly one of bold, italic or underline is set, from style 0, 1 or 2.
    font.setBold(style == 0);
    font.setItalic(style == 1);
    font.setUnderline(style == 2);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, letter);
    return QIcon(picture);
}

QIcon textColourIcon(const QColor& colour)
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    // The letter takes the top 12 rows, which leaves rows 12 to 15 for the colour bar.
    p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    p.fillRect(1, 12, 14, 4, colour);
    return QIcon(picture);
}

QIcon alignmentIcon(Qt::Alignment alignment)
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 5; ++i) {
        const int length = (i % 2 == 0) ? 14 : 9;
        int left = 1;
        if (alignment & Qt::AlignHCenter)
            left = (16 - length) / 2;
        else if (alignment & Qt::AlignRight)
            left = 15 - length;
        const int y = 2 + i * 3;
        p.drawLine(left, y, left + length - 1, y);
    }
    return QIcon(picture);
}

QIcon bulletsIcon()
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const int y = 3 + i * 5;
        p.setBrush(Qt::black);
        // The dot is drawn with no pen so it has no outline, and the pen comes back for the line
        // beside it.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(3, y), 1.6, 1.6);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(7, y, 15, y);
    }
    return QIcon(picture);
}

QIcon printIcon()
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 8, 5); // paper going in
    p.setBrush(Qt::lightGray);
    p.drawRect(1, 6, 14, 6); // the printer
    p.setBrush(Qt::white);
    // Because it is drawn last, the outgoing sheet covers the printer's lower rows.
    p.drawRect(4, 10, 8, 5); // paper coming out
    return QIcon(picture);
}

} // namespace zelvora
