#pragma once

#include <array>

class QWidget;

namespace zelvora {

// The miniature A4 sheet beside the layout editor's card: its outline and the lines between the
// rows and the columns of cards. Its shapes are placed on the editor window itself.
class SheetMiniature {
public:
    explicit SheetMiniature(QWidget* window);

    void showColumns(int columns); // 1 to 4
    void showRows(int rows);       // 2 to 7

private:
    QWidget* m_sheet;
    std::array<QWidget*, 6> m_rowLines{};    // "ShapeH1" ... "ShapeH6"
    std::array<QWidget*, 3> m_columnLines{}; // "ShapeV1", "ShapeV2", "Shapev3"
};

} // namespace zelvora
