// Apurix's window and the order the cards were printed in: Emissar records it for each card
// (OrdemCartelas.cds); a folder without that record (the earlier programs', or printed before
// the record began) gets the organiser's answer. Either is recorded in the journal, and the
// validation and the draw find each card's numbers by it.
#include "ApurixWindow.h"

#include "Catalogue.h"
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
    if (!tables.journal.isOpen() ||
        !modelWithCards(tables.cardCount, shapeFromCardCount(tables.cardCount).k))
        return showPrintOrder();
    PrintOrders orders;
    if (Status read = PrintOrders::readFile(PrintOrders::fileName(), orders); !read)
        m_services.dialogs.warn(apurixCaption(),
                                read.message() + QStringLiteral("\nO arquivo foi mantido como "
                                                                "está; o Apurix usa a ordem que o "
                                                                "registro de auditoria tem."));
    const std::vector<PrintedRun>& recorded = orders.runsOf(tables.cardCount);
    const ModelPrintOrder* known = tables.printOrder();
    if (!recorded.empty()) {
        const ModelPrintOrder fromFile{tables.cardCount, coveringRuns(recorded, tables.cardCount),
                                       false};
        if (!known || *known != fromFile)
            (void)recordInJournal(m_services.dialogs, tables.journal, JournalEvent::PrintOrder,
                                  journalData::printOrder(fromFile, PrintOrders::fileName()),
                                  QString());
    } else if (!known) {
        (void)askPrintOrder();
    }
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
    const NumberOrder order = choice == 0 ? NumberOrder::Mixed : NumberOrder::Ascending;
    const ModelPrintOrder answered{tables.cardCount, {{1, tables.cardCount, order}}, true};
    const bool recorded =
        recordInJournal(m_services.dialogs, tables.journal, JournalEvent::PrintOrder,
                        journalData::printOrder(answered, answeredPrintOrderSource()),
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
