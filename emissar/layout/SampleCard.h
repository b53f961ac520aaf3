#pragma once

#include <QWidget>

namespace zelvora {

// The sample card under the layout editor's boxes, drawn at report scale like the printed card:
// a stub at the left behind a cut line, the raffle's text on the right.
class SampleCard : public QWidget {
public:
    // `leastCut`: the cut line stands at least this far right, clear of the stub's boxes.
    SampleCard(QWidget* parent, int leastCut);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int cutLine() const;

    int m_leastCut;
};

} // namespace zelvora
