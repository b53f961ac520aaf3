/*
 * Presents the validation table to a grid view as a read-only Qt table model with four fixed
 * columns. refresh resets the model and caches the table's row count, which rowCount reports until
 * the next refresh. data fetches each row from the table as it is drawn, preferring the printed
 * numbers from the callback over the stored text.
 */
#include "ValidationGrid.h"

#include "ValidationTable.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <array>

namespace zelvora {

namespace {

struct GridColumn {
    const char* title;
    bool right;
};

enum GridColumnIndex { CardColumn, BatchColumn, EntryColumn, NumbersColumn };
// The column order here must match GridColumnIndex; right marks the numeric columns, which are
// aligned right.
constexpr std::array<GridColumn, 4> columns = {{
    {"Cartela", true},
    {"Lote", true},
    {"Lan", true},
    {"Números da cartela", false},
}};

// A missing batch or entry becomes an empty QVariant, shown as a blank cell.
QVariant shown(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

ValidationGridModel::ValidationGridModel(ValidationTable& table,
                                         std::function<QString(int)> numbersShown,
                                         QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_numbersShown(std::move(numbersShown))
{
}

void ValidationGridModel::refresh()
{
    // A full reset is used instead of per-row signals, so any change in the table is picked up at
    // once.
    beginResetModel();
    m_rows = m_table.count();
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
        // A row that the table cannot give shows blank in every column.
        const std::optional<ValidatedCard> card = m_table.at(index.row());
        if (!card)
            return {};
        switch (GridColumnIndex(index.column())) {
        case CardColumn:
            return card->card;
        case BatchColumn:
            return shown(card->batch);
        case EntryColumn:
            return shown(card->entry);
        case NumbersColumn:
            // A card validated before its print order was known keeps its stored numbers, and
            // shows those it was printed with.
            if (m_numbersShown)
                if (QString printed = m_numbersShown(card->card); !printed.isEmpty())
                    return printed;
            return card->numbersText.isEmpty() ? QVariant() : QVariant(card->numbersText);
        }
        return {};
    }
    case Qt::TextAlignmentRole:
        return int((column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Only the card column gets the olive background.
        if (index.column() == 0)
            return QBrush(QColor(0x80, 0x80, 0x00)); // olive
        return {};
    default:
        return {};
    }
}

QVariant ValidationGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(columns[size_t(section)].title);
    return {};
}

Qt::ItemFlags ValidationGridModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace zelvora
