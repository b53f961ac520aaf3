#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace zelvora {

class ValidationTable;

// A read-only view of the validation table for the grid: card, batch, entry and the card's
// numbers, in card order. The validation panel resets it after every change.
class ValidationGridModel : public QAbstractTableModel {
public:
    // `numbersShown` gives a card's numbers as they were printed; the stored ones are shown
    // where it gives none.
    explicit ValidationGridModel(ValidationTable& table,
                                 std::function<QString(int)> numbersShown = {},
                                 QObject* parent = nullptr);

    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ValidationTable& m_table;
    std::function<QString(int)> m_numbersShown;
    int m_rows = 0;
};

} // namespace zelvora
