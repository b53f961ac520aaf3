// Stack printing: a model's merge file reordered for sheets that are stacked and cut.
#include "MainWindow.h"

#include "Catalogue.h"
#include "FileNames.h"
#include "MergeFiles.h"
#include "StackFile.h"
#include "WholeNumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace zelvora {

namespace {

// Cards per sheet as typed; nothing outside 2 to 50 or when the text is not a number.
std::optional<int> cardsPerSheet(const QString& text)
{
    const int k = wholeNumber(text).value_or(0);
    return k >= kMinCardsPerSheet && k <= kMaxCardsPerSheet ? std::optional<int>(k)
                                                             : std::nullopt;
}

QString counted(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n),
                                       QString::fromUtf8(n == 1 ? one : many));
}

// "RIFA200P4.CSV gravado: 200 cartelas em 50 folhas."
QString stackFileWritten(const QString& file, int cards, int perSheet)
{
    const int sheets = (cards + perSheet - 1) / perSheet;
    return QStringLiteral("%1 gravado: %2 em %3.")
        .arg(file, counted(cards, "cartela", "cartelas"), counted(sheets, "folha", "folhas"));
}

} // namespace

void MainWindow::openStackPanel()
{
    const RaffleModel* model = currentModel();
    if (!model)
        return;
    stackSourceFile = model->mergeFile.toString();
    stackSourceLabel->setText(stackSourceFile);
    stackTargetLabel->clear();
    stackResult->clear();
    stackCardsPerSheetBox->clear();
    stackPanel->show();
    stackPanel->raise();
    stackCardsPerSheetBox->setFocus();
}

// The file a count in the box makes; a count that is not one leaves the last name shown.
void MainWindow::showStackTarget()
{
    if (const auto k = cardsPerSheet(stackCardsPerSheetBox->text())) {
        stackTargetFile = stackFileName(stackSourceFile, *k);
        stackTargetLabel->setText(stackTargetFile);
    }
}

// Enter in the box: the count is taken as when leaving the box, then the file made as the
// button does.
void MainWindow::makeStackFileFromBox()
{
    showStackTarget();
    makeStackFile();
}

void MainWindow::makeStackFile()
{
    if (stackTargetLabel->text().isEmpty())
        return;
    stackResult->clear();
    // The name and the order both follow the box as it is now, so they always agree.
    const auto k = cardsPerSheet(stackCardsPerSheetBox->text());
    if (!k) {
        fail(QStringLiteral("Informe de 2 a 50 cartelas por folha."));
        return;
    }
    stackTargetFile = stackFileName(stackSourceFile, *k);
    stackTargetLabel->setText(stackTargetFile);
    Status s = ensureMergeFile(stackSourceFile);
    int cards = 0;
    if (s)
        s = writeStackFile(stackSourceFile, stackTargetFile, *k, &cards);
    if (!s) {
        fail(s.message());
        return;
    }
    // The panel stays open to say what was written; "Sai" closes it.
    stackResult->setText(stackFileWritten(stackTargetFile, cards, *k));
}

// The 50- and 100-card models have no merge file while their table is the built-in one; any
// missing merge file is written from the mixing table in use, as its build would have.
Status MainWindow::ensureMergeFile(const QString& name)
{
    if (fileExistsAnyCase(name))
        return Status::ok();
    for (const MergeFile& file : mergeFiles()) {
        if (file.fileName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        Dataset& table = mixingTable(file.m);
        const bool wasOpen = table.isOpen();
        Status s = table.open();
        if (s)
            s = writeMergeFile(file, mixingRowsOf(table.data()));
        if (!wasOpen) {
            const Status closed = table.close();
            if (s)
                s = closed;
        }
        return s;
    }
    return Status::fail(QStringLiteral("Arquivo não encontrado: %1").arg(name));
}

} // namespace zelvora
