#pragma once

#include <QWidget>

namespace zelvora {

// A ruler marker: a small triangle the user drags to set an indent.
class RulerMarker : public QWidget {
    Q_OBJECT
public:
    RulerMarker(QWidget* parent, const char* name, bool pointsDown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pointsDown;
};

} // namespace zelvora
