// Stack printing: a model's merge file reordered for sheets that are stacked and cut.
#include "UnitMenu.h"

#include "Catalogue.h"
#include "FileNames.h"
#include "MergeFiles.h"
#include "StackFile.h"
#include "WholeNumber.h"

#include <QLabel>
#include <QLineEdit>

namespace zelvora {

namespace {

// Cards per sheet as typed; nothing outside 2 to 50 or when the text is not a number.
std::optional<int> cardsPerSheet(const QString& text)
{
    const int k = wholeNumber(text).value_or(0);
    return k >= kMinCardsPerSheet && k <= kMaxCardsPerSheet ? std::optional<int>(k)
                                                             : std::nullopt;
}

} // namespace

void TMainForm::RB502DblClick()
{
    const RaffleModel* model = currentModel();
    if (!model)
        return;
    StackSourceFile = model->mergeFile.toString();
    LabelOrigem->setText(StackSourceFile);
    LabelDestino->clear();
    EditNCF->clear();
    PanelPilha->show();
    PanelPilha->raise();
    EditNCF->setFocus();
}

void TMainForm::EditNCFExit()
{
    if (const auto k = cardsPerSheet(EditNCF->text())) {
        StackTargetFile = stackFileName(StackSourceFile, *k);
        LabelDestino->setText(StackTargetFile);
    }
}

void TMainForm::ButtonOKGeraClick()
{
    if (LabelDestino->text().isEmpty())
        return;
    // The name and the order both follow the box as it is now, so they always agree.
    const auto k = cardsPerSheet(EditNCF->text());
    if (!k) {
        fail(QStringLiteral("Informe de 2 a 50 cartelas por folha."));
        return;
    }
    StackTargetFile = stackFileName(StackSourceFile, *k);
    LabelDestino->setText(StackTargetFile);
    Status s = ensureMergeFile(StackSourceFile);
    if (s)
        s = writeStackFile(StackSourceFile, StackTargetFile, *k);
    if (!s) {
        fail(s.message());
        return;
    }
    PanelPilha->hide();
}

// The 50- and 100-card models have no merge file while their table is the built-in one; any
// missing merge file is written from the mixing table in use, as its build would have.
Status TMainForm::ensureMergeFile(const QString& name)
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
