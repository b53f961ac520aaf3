#pragma once

#include <QWidget>

class QFrame;

namespace zelvora {

class RulerMarker;
struct RulerIndents;

// The strip above the card text: a line with a tick at every default tab stop, and the three
// indent markers. The user drags the markers; the editor turns a released one into the
// paragraph's indent and has the ruler show the indents of the paragraph at the caret.
class Ruler : public QWidget {
    Q_OBJECT
public:
    explicit Ruler(QWidget* parent);

    // Distance between the ticks, in pixels (the editor's default tab stop).
    void setTickDistance(qreal pixels);
    // The markers where the indents put them, at the ruler's width; none moves while one is held.
    void showIndents(const RulerIndents& indents);

    QFrame* line;
    RulerMarker* firstIndentMarker;
    RulerMarker* leftIndentMarker;
    RulerMarker* rightIndentMarker;

signals:
    // The width changed, and with it the right marker's place.
    void resized();
    // A marker was let go; `grab` is how far from its left edge the mouse held it.
    void markerReleased(RulerMarker* marker, int grab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void grabMarker(QWidget* marker, int x);
    void dragMarker(QWidget* marker, int x);

    qreal m_tickDistance = 48;
    int m_grab = 0;
    bool m_dragging = false;
};

} // namespace zelvora
