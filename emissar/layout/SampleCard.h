#pragma once

#include <QWidget>

namespace zelvora {

// The sample card under the layout editor's boxes, drawn at report scale like the printed card:
// a stub at the left behind a cut line, the raffle's text on the right.
class SampleCard : public QWidget {
public:
    explicit SampleCard(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zelvora
