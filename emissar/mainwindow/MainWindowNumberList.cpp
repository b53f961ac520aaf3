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

Status MainWindow::readListNumbers(const RaffleModel& model, int first, int last,
                                   std::vector<ListedNumber>& numbers)
{
    // The 100-number table may still live only in memory (its built-in rows): the list is read
    // from the file the earlier programs read too, so it is written first.
    if (Status s = m_tables.ready(model.m); !s)
        return s;
    Dataset& table = mixingTable(model.m);
    if (!fileExistsAnyCase(table.fileName())) {
        if (Status s = table.flush(); !s)
            return s;
    }
    numbers = listNumbers(mixingRowsOf(table.data()), model, first, last);
    return Status::ok();
}

} // namespace zelvora
