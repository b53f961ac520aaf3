/*
 * Keeps, for each model card count, a sorted list of disjoint card runs, each tagged with the
 * order its numbers were printed in, and stores it as a four-column table file. record() paints
 * each new run over the old ones with paint(), so a later print of a card replaces its earlier
 * order and touching runs of one order join; orderOf() binary-searches those runs. readFile() and
 * fromTable() check the columns and every row before recording, and writeFile() saves what table()
 * builds. recordPrintedCards() reads, adds to and rewrites the file. printedRunsText() and
 * printedRunsOf() turn runs into one line of text and back.
 */
#include "PrintOrders.h"

#include "AtomicFile.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace zelvora {

namespace {

// Positions as table() defines the fields. fromTable() uses them only as indexes into its own cols
// array, since a file it reads may hold the fields in another place.
enum Column { Model, First, Last, Order };

// runsOf() returns a reference, so the empty answer for an unrecorded model must outlive every
// caller; a namespace-level vector does.
const std::vector<PrintedRun> kNoRuns;

// A count is accepted only when a model with that many cards exists for the shape taken from the
// count; zero and negative counts are refused whatever the lookup gives.
bool isModelCardCount(int cards)
{
    const ModelShape shape = shapeFromCardCount(cards);
    return cards > 0 && modelWithCards(cards, shape.k) != nullptr;
}

// `run` painted over `runs` (sorted, disjoint): what it covers takes its order.
void paint(std::vector<PrintedRun>& runs, const PrintedRun& run)
{
    // An old run that overlaps the new one keeps only its parts outside it, which are at most a
    // left and a right piece. Example: painting 4-6 misturada over 1-10 crescente leaves 1-3 and
    // 7-10 crescente, plus 4-6 misturada.
    std::vector<PrintedRun> result;
    result.reserve(runs.size() + 2);
    for (const PrintedRun& r : runs) {
        if (r.last < run.first || r.first > run.last) {
            result.push_back(r);
            continue;
        }
        if (r.first < run.first)
            result.push_back({r.first, run.first - 1, r.order});
        if (r.last > run.last)
            result.push_back({run.last + 1, r.last, r.order});
    }
    result.push_back(run);
    // The pieces and the new run never overlap, so sorting by first card alone puts them in card
    // order.
    std::sort(result.begin(), result.end(),
              [](const PrintedRun& a, const PrintedRun& b) { return a.first < b.first; });
    runs.clear();
    for (const PrintedRun& r : result) {
        // Touching runs of one order merge. Example: painting 4-6 crescente over 1-3 and 7-10
        // crescente gives one run 1-10 crescente. This keeps the joined form that runsOf()
        // promises and table() writes.
        if (!runs.empty() && runs.back().order == r.order && runs.back().last + 1 == r.first)
            runs.back().last = r.last;
        else
            runs.push_back(r);
    }
}

} // namespace

QString numberOrderName(NumberOrder order)
{
    return order == NumberOrder::Ascending ? QStringLiteral("crescente")
                                           : QStringLiteral("misturada");
}

std::optional<NumberOrder> numberOrderNamed(QStringView name)
{
    // Only the exact name matches, case included. Any other text gives nothing.
    for (NumberOrder order : {NumberOrder::Ascending, NumberOrder::Mixed})
        if (name == numberOrderName(order))
            return order;
    return std::nullopt;
}

QString PrintOrders::fileName()
{
    return QStringLiteral("OrdemCartelas.cds");
}

Status PrintOrders::readFile(const QString& name, PrintOrders& orders)
{
    // Reset first, so a failure or an absent file leaves nothing recorded.
    orders = PrintOrders();
    std::optional<TableData> found;
    // A read that fails, or finds no table, returns its own status unchanged.
    if (Status read = readFolderTable(name, found); !read || !found)
        return read;
    const TableData& table = *found;
    // A table that was read but does not fit is reported as damage. That lets recordPrintedCards()
    // set it aside instead of refusing to record.
    if (Status read = fromTable(table, orders); !read)
        return Status::damaged(
            QStringLiteral("O arquivo %1 %2").arg(QFileInfo(name).fileName(), read.message()));
    return Status::ok();
}

Status PrintOrders::writeFile(const QString& name) const
{
    return replaceFile(name, writeCds(table()));
}

TableData PrintOrders::table() const
{
    TableData table;
    table.define({{QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                  {QStringLiteral("Primeira"), FieldType::Integer, 0},
                  {QStringLiteral("Ultima"), FieldType::Integer, 0},
                  {QStringLiteral("Ordem"), FieldType::String, 10}});
    // m_runs is a std::map and each vector is kept sorted, so rows come out by model card count,
    // then by first card.
    for (const auto& [cards, runs] : m_runs)
        for (const PrintedRun& run : runs) {
            const int row = table.appendRow();
            table.setInt(Model, row, cards);
            table.setInt(First, row, run.first);
            table.setInt(Last, row, run.last);
            table.setString(Order, row, numberOrderName(run.order));
        }
    return table;
}

// The message says what is wrong without naming the file: the caller does.
Status PrintOrders::fromTable(const TableData& table, PrintOrders& orders)
{
    orders = PrintOrders();
    // Fields are found by name and checked for type, not taken by position.
    const int cols[] = {table.fieldIndex(u"QuantModelo"), table.fieldIndex(u"Primeira"),
                        table.fieldIndex(u"Ultima"), table.fieldIndex(u"Ordem")};
    const FieldType types[] = {FieldType::Integer, FieldType::Integer, FieldType::Integer,
                               FieldType::String};
    for (int c = 0; c < 4; ++c)
        if (cols[c] < 0 || table.field(cols[c]).type != types[c])
            return Status::fail(QStringLiteral("não tem os campos QuantModelo, Primeira, Ultima "
                                               "e Ordem como o Emissar os grava."));
    // The first bad row stops the reading and is named by its 1-based number.
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto isNull = [&](int c) { return table.isNull(cols[c], row); };
        const int cards = table.intAt(cols[Model], row);
        const int first = table.intAt(cols[First], row);
        const int last = table.intAt(cols[Last], row);
        const std::optional<NumberOrder> order = numberOrderNamed(table.stringAt(cols[Order], row));
        // Each row must be a whole range inside a known model. Example: 1501-2500 for a model of
        // 2000 cards fails because last > cards. Overlapping rows are allowed and are painted in
        // file order, so the later row wins.
        if (isNull(Model) || isNull(First) || isNull(Last) || !order || !isModelCardCount(cards) ||
            first < 1 || last < first || last > cards)
            return Status::fail(QStringLiteral("tem na linha %1 um intervalo de cartelas que "
                                               "nenhum modelo tem.")
                                    .arg(row + 1));
        orders.record(cards, first, last, *order);
    }
    return Status::ok();
}

void PrintOrders::record(int modelCards, int first, int last, NumberOrder order)
{
    if (first > last)
        return;
    paint(m_runs[modelCards], {first, last, order});
}

void PrintOrders::record(int modelCards, const std::vector<int>& cards, NumberOrder order)
{
    // The cards are copied, sorted and deduplicated, then split into maximal consecutive runs.
    // Example: {7,3,4,5,9,4} records 3-5, 7-7 and 9-9.
    std::vector<int> sorted = cards;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        record(modelCards, sorted[i], sorted[j], order);
        i = j + 1;
    }
}

const std::vector<PrintedRun>& PrintOrders::runsOf(int modelCards) const
{
    const auto found = m_runs.find(modelCards);
    return found == m_runs.end() ? kNoRuns : found->second;
}

std::optional<NumberOrder> PrintOrders::orderOf(int modelCards, int card) const
{
    const std::vector<PrintedRun>& runs = runsOf(modelCards);
    // upper_bound finds the first run starting after the card, so only the run before it can hold
    // the card. Example: with runs 1-500 and 501-2000, card 501 lands in 501-2000. Card 0 has no
    // run before it and gives nothing.
    const auto after = std::upper_bound(runs.begin(), runs.end(), card,
                                        [](int c, const PrintedRun& r) { return c < r.first; });
    if (after == runs.begin() || std::prev(after)->last < card)
        return std::nullopt;
    return std::prev(after)->order;
}

std::vector<PrintedRun> coveringRuns(const std::vector<PrintedRun>& recorded, int cards)
{
    // Gaps take the single order shared by every recorded run. If there are no runs, or the runs
    // have both orders, gaps are mixed.
    NumberOrder gaps = recorded.empty() ? NumberOrder::Mixed : recorded.front().order;
    for (const PrintedRun& run : recorded)
        if (run.order != gaps)
            gaps = NumberOrder::Mixed;
    // Start from one run covering 1..cards, then paint each recorded run over it, cut to the
    // model's size. Example: 1-500 crescente and 501-600 misturada, with 2000 cards, gives 1-500
    // crescente and 501-2000 misturada. Runs starting past `cards` are dropped.
    std::vector<PrintedRun> runs{{1, cards, gaps}};
    for (const PrintedRun& run : recorded)
        if (run.first <= cards)
            paint(runs, {run.first, std::min(run.last, cards), run.order});
    return runs;
}

PrintRecording recordPrintedCards(int modelCards, const std::vector<int>& cards, NumberOrder order)
{
    const QString name = PrintOrders::fileName();
    const QString notRecorded = QStringLiteral(
        "As cartelas foram emitidas, mas a ordem dos seus números (%1) não foi registrada em "
        "%2, onde o Apurix a procura para achar a cartela de cada número: %3");
    PrintRecording recording;
    PrintOrders orders;
    const Status read = PrintOrders::readFile(name, orders);
    // A file that could not be read at all is left as it is, and nothing is written.
    if (!read && !read.isDamage()) {
        recording.status = Status::fail(
            notRecorded.arg(numberOrderName(order), name,
                            read.message() + QStringLiteral(" O arquivo não foi substituído.")));
        return recording;
    }
    // Damaged content is replaced by an empty record, and the notice reports it. The notice is
    // still returned if the write below fails.
    if (!read) {
        orders = PrintOrders();
        recording.notice = QStringLiteral("%1\n\n%2 Um novo registro da ordem das cartelas foi "
                                          "começado com as cartelas emitidas agora.")
                               .arg(read.message(), setAsideDamagedSaying(name));
    }
    orders.record(modelCards, cards, order);
    if (Status written = orders.writeFile(name); !written)
        recording.status =
            Status::fail(notRecorded.arg(numberOrderName(order), name, written.message()));
    return recording;
}

QString printedRunsText(const std::vector<PrintedRun>& runs)
{
    QStringList parts;
    // A single card is written without a range, as "7 crescente".
    for (const PrintedRun& run : runs)
        parts << (run.first == run.last ? QString::number(run.first)
                                        : QStringLiteral("%1-%2").arg(run.first).arg(run.last)) +
                     QLatin1Char(' ') + numberOrderName(run.order);
    return parts.join(QStringLiteral("; "));
}

std::optional<std::vector<PrintedRun>> printedRunsOf(QStringView text, int modelCards)
{
    PrintOrders orders;
    // Blank text gives no runs, not a failure.
    if (!text.trimmed().isEmpty())
        for (QStringView part : text.split(u';')) {
            const QStringView trimmed = part.trimmed();
            // The range is split from the order at the first space, so the order name must follow
            // exactly one space and match whole.
            const qsizetype blank = trimmed.indexOf(u' ');
            if (blank < 0)
                return std::nullopt;
            const std::optional<NumberOrder> order = numberOrderNamed(trimmed.sliced(blank + 1));
            const QStringView range = trimmed.first(blank);
            const qsizetype hyphen = range.indexOf(u'-');
            bool firstOk = false, lastOk = false;
            const int first = (hyphen < 0 ? range : range.first(hyphen)).toInt(&firstOk);
            const int last = hyphen < 0 ? first : range.sliced(hyphen + 1).toInt(&lastOk);
            if (!order || !firstOk || (hyphen >= 0 && !lastOk) || first < 1 || last < first ||
                last > modelCards)
                return std::nullopt;
            // Parts go through record(), so overlapping parts paint in text order and touching
            // ones join. Example: "1-10 crescente; 11-20 crescente" gives 1-20 crescente.
            orders.record(modelCards, first, last, *order);
        }
    return orders.runsOf(modelCards);
}

} // namespace zelvora
