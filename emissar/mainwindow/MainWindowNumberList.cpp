// The number list: it answers for the mixed order of the model's mixing table, whatever the main
// window is set to print.
#include "MainWindow.h"

#include "Catalogue.h"
#include "FileNames.h"
#include "NumberList.h"
#include "NumberListReport.h"
#include "WholeNumber.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace zelvora {

namespace {

constexpr long long listLimit = 20000;

} // namespace

void MainWindow::previewNumberList()
{
    const RaffleModel* model = currentModel();
    if (!model)
        return;
    const auto range = typedInterval(QStringLiteral("Intervalo a emitir"), firstNumberBox,
                                     lastNumberBox, 0, model->m - 1);
    if (!range)
        return;
    const auto [first, last] = *range;
    const long long count = static_cast<long long>(last) - first + 1;
    if (count > listLimit) {
        m_services.dialogs.inform(
            QStringLiteral("Limite de 20.000 números ultrapassado"),
            QStringLiteral("Numeros de rifa solicitadas = ") + QString::number(count) +
                QStringLiteral(". Liste no máximo 20.000 números de rifa por vez."));
        return;
    }
    variableCardFilling = false;
    NumberListReport* listReport = m_windows.numberList;
    if (!listReport)
        return;

    Dataset& list = listReport->table;
    Status s = list.close();
    if (s) {
        (void)removeFileAnyCase(list.fileName());
        s = list.createDataset(numberListFields(*model));
    }
    std::vector<ListedNumber> numbers;
    if (s)
        s = readListNumbers(*model, first, last, numbers);
    if (s)
        s = list.createDataset(numberListTable(*model, numbers));
    if (!s) {
        fail(s.message());
        return;
    }
    listReport->setTitle(model->listTitle.toString());
    listReport->printout.fileName = QStringLiteral("Lista %1 de %2 a %3")
                                        .arg(modelShortName(*model), formatNumber(first, model->d),
                                             formatNumber(last, model->d));
    m_services.viewer.preview(listReport->printout);
    if (Status written = list.close(); !written)
        fail(written.message());
}

// Walks the model's cards in the mixing table through `sheetCards`, which ends closed and still
// bound to that file. While the layout editor is open `sheetCards` holds the cards it is about to
// print: that selection is opened again afterwards, or its "Emite" would print nothing.
Status MainWindow::readListNumbers(const RaffleModel& model, int first, int last,
                                   std::vector<ListedNumber>& numbers)
{
    struct Selection {
        QString file, filter;
        bool filtered;
    };
    std::optional<Selection> held;
    if (sheetCards.isOpen())
        held = Selection{sheetCards.fileName(), sheetCards.filter(), sheetCards.isFiltered()};
    Status s = walkMixingTable(model, first, last, numbers);
    if (held) {
        sheetCards.setFileName(held->file);
        Status reopened = sheetCards.setFilter(held->filter);
        if (reopened)
            reopened = sheetCards.setFiltered(held->filtered);
        if (reopened)
            reopened = sheetCards.open();
        if (s)
            s = reopened;
    }
    return s;
}

Status MainWindow::walkMixingTable(const RaffleModel& model, int first, int last,
                                   std::vector<ListedNumber>& numbers)
{
    Status s = sheetCards.close();
    // The 100-number table may still live only in memory (its built-in rows): closing its own
    // component puts it on disk for `sheetCards` to read.
    Dataset& own = mixingTable(model.m);
    if (s && !fileExistsAnyCase(own.fileName())) {
        s = own.open();
        if (s)
            s = own.close();
    }
    if (s) {
        sheetCards.setFileName(model.mixingTable.toString());
        s = sheetCards.setFiltered(false);
    }
    if (s)
        s = sheetCards.open();
    if (s)
        numbers = listNumbers(mixingRowsOf(sheetCards.data()), model, first, last);
    const Status closed = sheetCards.close();
    return s ? closed : s;
}

} // namespace zelvora
