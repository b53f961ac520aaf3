#pragma once

#include <QWidget>

class QToolButton;

namespace zelvora {

// The up/down arrows beside the font size box.
class FontSizeArrows : public QWidget {
    Q_OBJECT
public:
    explicit FontSizeArrows(QWidget* parent);

    QToolButton* up;
    QToolButton* down;

signals:
    // +1 for up, -1 for down.
    void stepped(int step);
};

} // namespace zelvora
