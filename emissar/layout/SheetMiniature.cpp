#include "SheetMiniature.h"

#include "EmissarControls.h"

#include <QPainter>
#include <QWidget>

namespace zelvora {

namespace {

// A rectangle or a line of the miniature sheet.
class MiniatureShape : public QWidget {
public:
    MiniatureShape(QWidget* parent, const QString& name, QRect box, int penWidth = 1)
        : QWidget(parent), m_penWidth(penWidth)
    {
        setObjectName(name);
        setGeometry(box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_penWidth > 1) {
            p.fillRect(rect(), Qt::white);
            p.setPen(QPen(Qt::black, m_penWidth));
            const int half = m_penWidth / 2;
            p.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
        } else {
            p.fillRect(rect(), Qt::black);
        }
    }

private:
    int m_penWidth;
};

constexpr QRect sheetBox(231, 104, 114, 161);

} // namespace

SheetMiniature::SheetMiniature(QWidget* window)
    : m_sheet(new MiniatureShape(window, emissarControl::miniatureSheet, sheetBox, 3))
{
    for (size_t i = 0; i < m_rowLines.size(); ++i)
        m_rowLines[i] = new MiniatureShape(window, emissarControl::rowLine(int(i) + 1),
                                           {sheetBox.topLeft(), QSize(sheetBox.width(), 1)});
    for (size_t i = 0; i < m_columnLines.size(); ++i)
        m_columnLines[i] = new MiniatureShape(window, emissarControl::columnLine(int(i) + 1),
                                              {sheetBox.topLeft(), QSize(1, sheetBox.height())});
}

void SheetMiniature::showColumns(int columns)
{
    const int step = m_sheet->width() / columns;
    // The lines in use are taken in this order; the others rest on the sheet's left edge.
    QWidget* const lines[] = {m_columnLines[1], m_columnLines[2], m_columnLines[0]};
    for (int i = 0; i < 3; ++i) {
        const int steps = i < columns - 1 ? i + 1 : 0;
        lines[i]->move(m_sheet->x() + steps * step, m_sheet->y());
    }
}

void SheetMiniature::showRows(int rows)
{
    const int step = m_sheet->height() / rows;
    // The last rows - 1 lines are in use; the others rest on the sheet's top edge.
    const int idle = 6 - (rows - 1);
    for (int i = 0; i < 6; ++i) {
        const int steps = i < idle ? 0 : i - idle + 1;
        m_rowLines[size_t(i)]->move(m_sheet->x(), m_sheet->y() + steps * step);
    }
}

} // namespace zelvora
