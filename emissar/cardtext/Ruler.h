#pragma once

#include <QWidget>

class QFrame;
class QToolButton;

namespace zelvora {

// A ruler marker: a small triangle the user drags to set an indent.
class TRulerMarker : public QWidget {
    Q_OBJECT
public:
    TRulerMarker(QWidget* parent, const char* name, bool pointsDown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pointsDown;
};

// The strip above the card text: a line with a tick at every default tab stop, and the three
// indent markers. The editor moves the markers; the ruler only draws and keeps its line sized.
class TRuler : public QWidget {
    Q_OBJECT
public:
    explicit TRuler(QWidget* parent);

    // Distance between the ticks, in pixels (the editor's default tab stop).
    void setTickDistance(qreal pixels);

    QFrame* RulerLine;
    TRulerMarker* FirstInd;
    TRulerMarker* LeftInd;
    TRulerMarker* RightInd;

signals:
    // The width changed, and with it the right marker's place.
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RulerResize();

    qreal m_tickDistance = 48;
};

// The up/down arrows beside the font size box.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent);

    QToolButton* Up;
    QToolButton* Down;

signals:
    // +1 for up, -1 for down.
    void stepped(int step);
};

// Tool bar pictures drawn at run time, so the program carries no image files for them.
QIcon textStyleIcon(const QString& letter, int style); // style: 0 bold, 1 italic, 2 underline
QIcon textColourIcon(const QColor& colour); // an "A" over a bar of the colour
QIcon alignmentIcon(Qt::Alignment alignment);
QIcon bulletsIcon();
QIcon printIcon();

} // namespace zelvora
