#pragma once

#include "CardNumbers.h"
#include "Status.h"
#include "TableData.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace zelvora {

// "crescente", "misturada": as the table file and the journal write an order.
QString numberOrderName(NumberOrder order);
std::optional<NumberOrder> numberOrderNamed(QStringView name);

// Consecutive cards of one model printed in one order.
struct PrintedRun {
    int first = 0;
    int last = 0;
    NumberOrder order = NumberOrder::Mixed;

    friend bool operator==(const PrintedRun&, const PrintedRun&) = default;
};

// The order each card of each model was printed in, as Emissar records it when cards reach the
// printer or a PDF, so that Apurix finds the card that holds a number as it was printed. The
// last order printed for a card wins.
class PrintOrders {
public:
    static QString fileName(); // "OrdemCartelas.cds"

    // Nothing recorded, and no failure, when there is no such file; a file that does not read
    // or holds rows the programs never write fails naming it.
    static Status readFile(const QString& name, PrintOrders& orders);
    // Through the one whole-file writer.
    Status writeFile(const QString& name) const;

    // QuantModelo, Primeira, Ultima, Ordem: one row per run, by model and first card.
    TableData table() const;
    static Status fromTable(const TableData& table, PrintOrders& orders);

    void record(int modelCards, int first, int last, NumberOrder order);
    void record(int modelCards, const std::vector<int>& cards, NumberOrder order);

    // The runs of a model in card order, neighbours of one order joined; empty when none.
    const std::vector<PrintedRun>& runsOf(int modelCards) const;
    std::optional<NumberOrder> orderOf(int modelCards, int card) const;
    bool empty() const { return m_runs.empty(); }

    friend bool operator==(const PrintOrders&, const PrintOrders&) = default;

private:
    std::map<int, std::vector<PrintedRun>> m_runs; // by the model's card count
};

// Every card 1..cards in a run: the cards no run names take the one order the runs have (the
// cards printed before the record began, or never printed), or the mixed order when the runs
// have both.
std::vector<PrintedRun> coveringRuns(const std::vector<PrintedRun>& recorded, int cards);

// Adds cards of a model of `modelCards` cards, printed in `order`, to the working folder's record
// (PrintOrders::fileName()), through the one whole-file writer. A record whose content is
// damaged is set aside and a new one begun, which `notice` says; one that cannot be read at all
// is never replaced. The failure says so, or why the record could not be written.
struct PrintRecording {
    Status status = Status::ok();
    QString notice;
};
PrintRecording recordPrintedCards(int modelCards, const std::vector<int>& cards, NumberOrder order);

// The runs as one line, "1-500 crescente; 501-2000 misturada", and back; nothing when the text
// is not such a line for a model of `modelCards` cards.
QString printedRunsText(const std::vector<PrintedRun>& runs);
std::optional<std::vector<PrintedRun>> printedRunsOf(QStringView text, int modelCards);

} // namespace zelvora
