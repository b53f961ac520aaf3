// Apurix's window and the order the cards were printed in: Emissar records it for each card
// (OrdemCartelas.cds); a folder without that record (the earlier programs', or printed before
// the record began) gets the organiser's answer. Either is recorded in the journal, and the
// validation and the draw find each card's numbers by it.
#include "ApurixWindow.h"

#include "JournalRecording.h"
#include "PrintOrders.h"

#include <QLabel>
#include <QPushButton>

namespace zelvora {

namespace {

const QString kOrderCaption = QStringLiteral("Ordem de impressão das cartelas");
const QStringList kOrderChoices = {QStringLiteral("Números misturados"),
                                   QStringLiteral("Ordem crescente")};

} // namespace

// When the model is opened: Emissar's record is recorded when the journal does not hold it
// yet; without a record, and without an earlier answer, the organiser is asked.
void ApurixWindow::checkPrintOrder()
{
    const RaffleTables::PrintOrderReading reading = tables.takeEmissarPrintOrder();
    if (!reading.read)
        m_services.dialogs.warn(apurixCaption(),
                                reading.read.message() +
                                    QStringLiteral("\nO arquivo foi mantido como está; o Apurix "
                                                   "usa a ordem que o registro de auditoria tem."));
    (void)tellIfNotRecorded(m_services.dialogs, reading.recorded);
    if (reading.needsAnswer)
        (void)askPrintOrder();
    showPrintOrder();
}

// The organiser says how the cards were printed; false when the question was closed or the
// answer could not be recorded.
bool ApurixWindow::askPrintOrder()
{
    const int choice = m_services.dialogs.choose(
        kOrderCaption,
        QStringLiteral("Em que ordem os números das cartelas desta rifa (%1) foram impressos?\n\n"
                       "Esta pasta não tem o registro que o Emissar faz ao imprimir (%2). O "
                       "Apurix precisa saber a ordem para achar a cartela que tem cada número: "
                       "confira uma cartela impressa (na ordem crescente, a cartela 1 tem os "
                       "números 1, 1 + o número de cartelas, e assim por diante). A resposta fica "
                       "no registro de auditoria.")
            .arg(modelName->text(), PrintOrders::fileName()),
        kOrderChoices, 0);
    if (choice < 0)
        return false;
    const bool recorded = tellIfNotRecorded(
        m_services.dialogs,
        tables.recordAnsweredPrintOrder(choice == 0 ? NumberOrder::Mixed
                                                    : NumberOrder::Ascending),
        QStringLiteral("A ordem de impressão não foi registrada."));
    showPrintOrder();
    return recorded;
}

// Before the validation and the draw: the order must be known, asked now if it is not.
bool ApurixWindow::printOrderKnown()
{
    if (tables.printOrder() || askPrintOrder())
        return true;
    m_services.dialogs.inform(kOrderCaption,
                              QStringLiteral("Sem saber em que ordem as cartelas foram impressas, "
                                             "o Apurix não acha a cartela de cada número. "
                                             "Informe a ordem no botão \"Ordem…\" do quadro do "
                                             "modelo."));
    return false;
}

void ApurixWindow::showPrintOrder()
{
    const ModelPrintOrder* order = tables.printOrder();
    QString text = QStringLiteral("Impressão: ordem não informada");
    if (order) {
        const std::optional<NumberOrder> single = order->single();
        text = (order->answered ? QStringLiteral("Impressão informada: ")
                                : QStringLiteral("Impressão registrada pelo Emissar: ")) +
               (!single ? QStringLiteral("nas duas ordens (%1)").arg(printedRunsText(order->runs))
                : *single == NumberOrder::Mixed ? QStringLiteral("números misturados")
                                                : QStringLiteral("ordem crescente"));
    }
    // Emissar's record is what was printed; only an answer can be given again.
    printOrderButton->setVisible(!order || order->answered);
    const int width = printOrderButton->isVisibleTo(modelBox) ? 300 : 384;
    printOrderName->resize(width, printOrderName->height());
    printOrderName->setText(printOrderName->fontMetrics().elidedText(text, Qt::ElideRight, width));
    printOrderName->setToolTip(text);
    printOrderName->setAccessibleDescription(text);
}

} // namespace zelvora
