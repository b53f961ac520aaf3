#include "ValidationGrid.h"

#include "Dataset.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <array>

namespace zelvora {

namespace {

struct GridColumn {
    const char16_t* field;
    const char* title;
    bool right;
};

constexpr int kNumbersColumn = 3;
constexpr std::array<GridColumn, 4> columns = {{
    {u"Cartela", "Cartela", true},
    {u"Lote", "Lote", true},
    {u"Lan", "Lan", true},
    {u"Texto", "Números da cartela", false},
}};

} // namespace

ValidationGridModel::ValidationGridModel(Dataset& table, std::function<QString(int)> numbersShown,
                                         QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_numbersShown(std::move(numbersShown))
{
}

void ValidationGridModel::refresh()
{
    beginResetModel();
    m_rows = m_table.isOpen() ? m_table.recordCount() : 0;
    endResetModel();
}

int ValidationGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ValidationGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns.size());
}

QVariant ValidationGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(columns.size()))
        return {};
    const GridColumn& column = columns[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const int row = m_table.storedRowAt(index.row());
        const int col = m_table.fieldIndex(column.field);
        if (row < 0 || col < 0)
            return {};
        // A card validated before its print order was known keeps its stored numbers, and
        // shows those it was printed with.
        if (index.column() == kNumbersColumn && m_numbersShown)
            if (const int card = m_table.fieldIndex(u"Cartela");
                card >= 0 && !m_table.data().isNull(card, row))
                if (QString shown = m_numbersShown(m_table.data().intAt(card, row));
                    !shown.isEmpty())
                    return shown;
        if (m_table.data().isNull(col, row))
            return {};
        if (m_table.data().field(col).type == FieldType::String)
            return m_table.data().stringAt(col, row);
        return m_table.data().intAt(col, row);
    }
    case Qt::TextAlignmentRole:
        return int((column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (index.column() == 0)
            return QBrush(QColor(0x80, 0x80, 0x00)); // olive
        return {};
    default:
        return {};
    }
}

QVariant ValidationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[size_t(section)].title);
    return {};
}

Qt::ItemFlags ValidationGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zelvora
