// Budgets (Release, real time): opening the draw on "100.000 cartelas com 1 milhar" with 50000
// cards validated (the list of 100000 numbers built, Lista.cds deleted, written and opened
// again) 150 ms, with the window hidden so the progress bar paints nothing; writing ValRifa.cds
// with 100000 records 30 ms. Also measured: one validation entry in a table of 100000 records,
// as the organiser types it (lookups, the record, the journal line, the file written, the grid
// refreshed), and a group entry of all 100000 cards.
//
// The journal: an entry with its line may take at most twice an entry without it. What the
// line adds (the validated list hashed, the line appended and synced) is measured alone in the
// same run, so the entry without it is the difference. Checking a folder whose journal has
// 100000 entries: 1 s.
//
// The Loteria Federal: the exact chance of every card of "100.000 cartelas com 1 milhar" under
// a rule, forecast with every card and with half of them taking part and the other choices of
// rule and fallback weighed for a suggestion, is what the declaration window recomputes at each
// change the organiser makes: 100 ms, so the figures follow the typing. Opening a draw by the
// Loteria Federal computes the chances of the cards taking part: at most 20 ms more than
// opening a draw by the system.

#include "QuietServices.h"
#include "WindowBenchMain.h"

#include "ApurixControls.h"
#include "ApurixWindow.h"
#include "AtomicFile.h"
#include "AuditJournal.h"
#include "CdsFormat.h"
#include "DrawPanel.h"
#include "FederalOdds.h"
#include "FileNames.h"
#include "JournalVerification.h"
#include "MixingTable.h"
#include "PrintOrders.h"
#include "Validation.h"
#include "ValidationTable.h"
#include "ValidationPanel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace zelvora;
using namespace zelvora::bench;

void writeTable(const QString& name, const TableData& data)
{
    if (!writeWholeFile(name, writeCds(data)))
        qFatal("cannot write %s", qPrintable(name));
}

// A folder with the largest model chosen, its mixing table, and every `step`-th card validated.
void prepareFolder(int step, bool onlyValidated)
{
    TableData cart;
    storeMixingTable(computeMixingTable(100000, 11), cart);
    writeTable(QStringLiteral("Cart100000.cds"), cart);

    TableData model;
    model.define({{QStringLiteral("Modelo"), FieldType::String, 50},
                  {QStringLiteral("QuantModelo"), FieldType::Integer, 0},
                  {QStringLiteral("Sortear"), FieldType::Boolean, 0},
                  {QStringLiteral("Soval"), FieldType::Boolean, 0}});
    model.appendRow();
    model.setString(0, 0, u"100.000 cartelas com 1 milhar");
    model.setInt(1, 0, 100000);
    model.setBool(2, 0, true);
    model.setBool(3, 0, onlyValidated);
    writeTable(QStringLiteral("Modelo.cds"), model);

    TableData val;
    val.define(validationFields());
    const MixingRows rows = mixingRowsOf(cart);
    for (int card = step; card <= 100000; card += step) {
        const int r = val.appendRow();
        val.setInt(0, r, card);
        val.setInt(1, r, card / 100 + 1);
        val.setInt(2, r, card % 100 + 1);
        const int number[] = {rows.value(card, 0)};
        val.setString(3, r, cardNumbersText(number, 5));
        val.setString(4, r, formatNumber(number[0], 5));
    }
    writeTable(QStringLiteral("ValRifa.cds"), val);
    PrintOrders printed;
    printed.record(100000, 1, 100000, NumberOrder::Mixed);
    if (!printed.writeFile(PrintOrders::fileName()))
        qFatal("cannot write the print orders");
}

// Apurix in a folder of its own.
class Bench {
public:
    Bench(int step, bool onlyValidated)
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        prepareFolder(step, onlyValidated);
        form = std::make_unique<ApurixWindow>(
            Services{dialogs, sounds, viewer, browser, random, clock, waiter});
    }
    ~Bench()
    {
        form.reset();
        QDir::setCurrent(m_previous);
    }

    QuietDialogs dialogs;
    NoSounds sounds;
    struct : ReportViewer {
        void preview(report::Report&) override {}
    } viewer;
    NoBrowser browser;
    NoRandom random;
    StoppedClock clock;
    NoWait waiter;
    std::unique_ptr<ApurixWindow> form;

private:
    QTemporaryDir m_folder;
    QString m_previous;
};

void BM_OpenTheDrawOn100000CardsWith50000Validated(benchmark::State& state)
{
    const bool onlyValidated = state.range(0) != 0;
    Bench bench(2, onlyValidated);
    for (auto _ : state) {
        bench.form->openDraw();
        state.PauseTiming();
        if (bench.form->tables.drawList.count() != (onlyValidated ? 50000 : 100000))
            qFatal("the draw list has %d rows", bench.form->tables.drawList.count());
        bench.form->drawPanel->leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheDrawOn100000CardsWith50000Validated)
    ->ArgName("onlyValidated")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A Loteria Federal rule for the largest model, as the benchmark's arguments choose it.
FederalRule ruleOfTheLargestModel(const benchmark::State& state)
{
    FederalRule rule;
    rule.cards = 100000;
    rule.digits = 5;
    rule.kind = state.range(0) == 0 ? FederalRuleKind::Traditional : FederalRuleKind::Uniform;
    rule.fallback = state.range(1) == 0 ? FederalFallback::NextPrize : FederalFallback::NextNumber;
    rule.extraction = QDate(2026, 12, 16);
    rule.emitted = 92000;
    return rule;
}

void everyRuleAndFallback(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"uniform", "nextNumber"})
        ->Args({0, 0})
        ->Args({0, 1})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

// The same draw by the Loteria Federal, with the chances of the 50000 cards taking part.
void BM_OpenTheFederalDrawOn100000CardsWith50000Validated(benchmark::State& state)
{
    Bench bench(2, true);
    const FederalRule rule = ruleOfTheLargestModel(state);
    if (!bench.form->tables.journal.append(
            JournalEvent::FederalRuleDeclared,
            journalData::federalRuleDeclared(rule, QStringLiteral("100.000 cartelas"), {})))
        qFatal("rule not declared");
    auto* chances = bench.form->findChild<QLabel*>(apurixControl::drawChances);
    for (auto _ : state) {
        bench.form->openDraw();
        state.PauseTiming();
        if (!chances || !chances->text().startsWith(QStringLiteral("Entre as 50.000 cartelas")))
            qFatal("no chances shown");
        bench.form->drawPanel->leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheFederalDrawOn100000CardsWith50000Validated)->Apply(everyRuleAndFallback);

void BM_WriteValidationsOf100000Records(benchmark::State& state)
{
    Bench bench(1, true);
    ValidationTable& val = bench.form->tables.validations;
    if (!val.open() || val.count() != 100000)
        qFatal("validations not loaded");
    for (auto _ : state) {
        state.PauseTiming();
        // A change, so the write is not skipped.
        const std::optional<ValidationTable::Removed> card = val.remove(1);
        if (!card || !val.putBack(*card))
            qFatal("card 1 not taken out and put back");
        state.ResumeTiming();
        if (!val.flush())
            qFatal("write failed");
    }
    state.counters["MB"] = double(QFileInfo(QStringLiteral("ValRifa.cds")).size()) / 1e6;
}
BENCHMARK(BM_WriteValidationsOf100000Records)->Unit(benchmark::kMillisecond)->UseRealTime();

// One card validated and taken out again, each entry written at once: two entries per round.
void BM_ValidationEntryAmong100000Records(benchmark::State& state)
{
    Bench bench(
        1, true); // every card validated: the first entry takes 50001 out, the second puts it back
    bench.form->openValidation();
    bench.dialogs.yes = true; // take the card out again
    auto* box = bench.form->findChild<QLineEdit*>(apurixControl::cardBox);
    for (auto _ : state) {
        for (int twice = 0; twice < 2; ++twice) {
            box->setText(QStringLiteral("50001"));
            bench.form->validationPanel->recordTypedCards();
        }
    }
    state.counters["entries"] =
        benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValidationEntryAmong100000Records)->Unit(benchmark::kMillisecond)->UseRealTime();

// The journal's part of each of those entries: the whole validated list hashed and one line
// appended to the disk.
void BM_JournalLineOfAnEntryAmong100000Records(benchmark::State& state)
{
    Bench bench(1, true);
    bench.form->openValidation();
    const TableData& validations = bench.form->tables.validations.data();
    AuditJournal& journal = bench.form->tables.journal;
    for (auto _ : state) {
        const ValidationRecord entry{QStringLiteral("50001"), QString(), 501, 2,
                                     validatedListDigest(validations)};
        if (!journal.append(JournalEvent::Validation, journalData::validation(entry)))
            qFatal("journal not written");
    }
    state.counters["records"] = double(validations.rowCount());
}
BENCHMARK(BM_JournalLineOfAnEntryAmong100000Records)->Unit(benchmark::kMillisecond)->UseRealTime();

// verify on a folder whose journal holds 100000 validation entries and 100000 cards.
void BM_VerifyJournalOf100000Entries(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    TableData val;
    val.define(validationFields());
    QByteArray journal;
    QByteArray hash;
    int seq = 0;
    const QString time = QStringLiteral("2026-12-20T15:00:00Z");
    journal += journalLine(++seq, time, JournalEvent::Started,
                           journalData::started(validatedListDigest(val), {}), hash, &hash);
    for (int card = 1; card <= 100000; ++card) {
        const int r = val.appendRow();
        val.setInt(0, r, card);
        val.setInt(1, r, card / 100 + 1);
        val.setInt(2, r, card % 100 + 1);
        val.setString(4, r, formatNumber(card % 100000, 5));
        // The list's hash after each entry is the same text growing: only the last one is
        // computed, the others stand in with the right length.
        const ListDigest after =
            card == 100000 ? validatedListDigest(val) : ListDigest{card, QByteArray(64, 'a')};
        journal += journalLine(++seq, time, JournalEvent::Validation,
                               journalData::validation({QString::number(card), QString(),
                                                        card / 100 + 1, card % 100 + 1, after}),
                               hash, &hash);
    }
    writeTable(QStringLiteral("ValRifa.cds"), val);
    if (!writeWholeFile(journalFileName(), journal))
        qFatal("cannot write the journal");
    for (auto _ : state) {
        const FolderVerification v = verifyFolder(QStringLiteral("."));
        if (v.result != FolderVerification::Holds)
            qFatal("%s", qPrintable(v.report.join('\n')));
    }
    state.counters["MB"] = double(journal.size()) / 1e6;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_VerifyJournalOf100000Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

// A group entry of every card of the largest model into an empty validation, written once.
void BM_GroupEntryOfEveryCard(benchmark::State& state)
{
    Bench bench(100001, true); // no card validated
    bench.form->openValidation();
    auto* box = bench.form->findChild<QLineEdit*>(apurixControl::cardBox);
    for (auto _ : state) {
        box->setText(QStringLiteral("1-100000"));
        bench.form->validationPanel->recordTypedCards();
        state.PauseTiming();
        if (bench.form->tables.validations.count() != 100000)
            qFatal("the group recorded %d cards", bench.form->tables.validations.count());
        (void)bench.form->tables.validations.close(); // written by the entry already
        QFile::remove(QStringLiteral("ValRifa.cds"));
        bench.form->openValidation();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupEntryOfEveryCard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every number of the largest model on a card of its own, in a mixed order.
void BM_FederalChancesOfTheLargestModel(benchmark::State& state)
{
    const FederalRule rule = ruleOfTheLargestModel(state);
    NumberHolders holders(100000);
    for (int x = 0; x < 100000; ++x)
        holders[size_t(x)] = int((std::int64_t(x) * 7919 % 100000) + 1);
    FederalForecast forecast(holders, true); // as the window keeps it while it is open
    for (auto _ : state) {
        const QStringList figures = forecast.fairness(rule);
        benchmark::DoNotOptimize(figures);
        if (figures.isEmpty())
            qFatal("no figures");
    }
}
BENCHMARK(BM_FederalChancesOfTheLargestModel)->Apply(everyRuleAndFallback);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
