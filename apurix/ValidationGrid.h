#pragma once

#include <QAbstractTableModel>

namespace zelvora {

class Dataset;

// A read-only view of the validation table for the grid: Cartela, Lote, Lan and the card's
// numbers, in the table's order. The validation panel resets it after every change.
class ValidationGridModel : public QAbstractTableModel {
public:
    explicit ValidationGridModel(Dataset& table, QObject* parent = nullptr);

    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Dataset& m_table;
    int m_rows = 0;
};

} // namespace zelvora
