#include "EditorBars.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvora {

namespace {

constexpr int markerWidth = 10;
constexpr int markerHeight = 8;
constexpr int rulerHeight = 26;
constexpr int lineLeft = 4;
constexpr int origin = 6; // the ruler's zero, where the gutter ends

QPixmap blankPicture()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

TRulerMarker::TRulerMarker(QWidget* parent, const char* name, bool pointsDown)
    : QWidget(parent), m_pointsDown(pointsDown)
{
    setObjectName(QString::fromLatin1(name));
    setFixedSize(markerWidth, markerHeight);
    setCursor(Qt::SizeHorCursor);
}

void TRulerMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    QPainterPath triangle;
    if (m_pointsDown) {
        triangle.moveTo(0.5, 0.5);
        triangle.lineTo(w - 0.5, 0.5);
        triangle.lineTo(w / 2, h - 0.5);
    } else {
        triangle.moveTo(w / 2, 0.5);
        triangle.lineTo(w - 0.5, h - 0.5);
        triangle.lineTo(0.5, h - 0.5);
    }
    triangle.closeSubpath();
    p.fillPath(triangle, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawPath(triangle);
}

TRuler::TRuler(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ruler"));
    setAccessibleName(QStringLiteral("Régua"));
    setFixedHeight(rulerHeight);
    RulerLine = new QFrame(this);
    RulerLine->setObjectName(QStringLiteral("RulerLine"));
    RulerLine->setFrameShape(QFrame::HLine);
    RulerLine->setFrameShadow(QFrame::Sunken);
    RulerLine->setGeometry(lineLeft, 11, 100, 4);
    FirstInd = new TRulerMarker(this, "FirstInd", true);
    FirstInd->move(2, 2);
    FirstInd->setToolTip(QStringLiteral("Recuo da primeira linha"));
    LeftInd = new TRulerMarker(this, "LeftInd", false);
    LeftInd->move(2, 16);
    LeftInd->setToolTip(QStringLiteral("Recuo à esquerda"));
    RightInd = new TRulerMarker(this, "RightInd", false);
    RightInd->move(100, 16);
    RightInd->setToolTip(QStringLiteral("Recuo à direita"));
}

void TRuler::setTickDistance(qreal pixels)
{
    if (pixels > 1) {
        m_tickDistance = pixels;
        update();
    }
}

void TRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    for (qreal x = origin + m_tickDistance; x < width() - origin; x += m_tickDistance)
        p.drawLine(QPointF(x, 8), QPointF(x, 18));
}

void TRuler::resizeEvent(QResizeEvent*)
{
    RulerResize();
}

void TRuler::RulerResize()
{
    RulerLine->resize(width() - 2 * RulerLine->x(), RulerLine->height());
    emit resized();
}

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UpDown1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [this, layout](const char* name, Qt::ArrowType type, int step,
                                      const QString& accessible) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setAccessibleName(accessible);
        b->setToolTip(QStringLiteral("Tamanho da fonte"));
        connect(b, &QToolButton::clicked, this, [this, step] { emit stepped(step); });
        layout->addWidget(b);
        return b;
    };
    Up = arrow("UpDown1Up", Qt::UpArrow, 1, QStringLiteral("Aumentar o tamanho da fonte"));
    Down = arrow("UpDown1Down", Qt::DownArrow, -1, QStringLiteral("Diminuir o tamanho da fonte"));
}

QIcon textStyleIcon(const QString& letter, int style)
{
    QPixmap picture = blankPicture();
    QPainter p(&picture);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(14);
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
    p.drawRect(4, 1, 8, 5);   // paper going in
    p.setBrush(Qt::lightGray);
    p.drawRect(1, 6, 14, 6);  // the printer
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 8, 5);  // paper coming out
    return QIcon(picture);
}

} // namespace zelvora
