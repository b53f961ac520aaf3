// Budgets (Release, real time): first start building the three larger tables and writing their
// seventeen merge files 300 ms; loading Cart100000.cds 30 ms; writing it 30 ms; rewriting the
// `Texto` of all its rows and writing it 100 ms.

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "MixingTable.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zelvora;

// A relative name, so it resolves against the working directory, which is the same folder that
// clearFolder empties and openOrBuildMixingTable writes into.
const QString kLargest = QStringLiteral("Cart100000.cds");

void clearFolder()
{
    // A default QDir is the current directory, and the Files filter removes only plain files,
    // leaving subfolders alone, so every table and merge file is gone and the next open has to
    // build from scratch.
    QDir dir;
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// Builds only when the file is absent, so benchmarks that run after a fresh build reuse it; a
// failed build ends the process with qFatal because nothing could be measured without the table.
void ensureLargestTable()
{
    if (QFile::exists(kLargest))
        return;
    Dataset table;
    const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(100000));
    if (!r.status)
        qFatal("%s", qPrintable(r.status.message()));
}

void openLargest(Dataset& table)
{
    table.setFileName(kLargest);
    // Opening failure is fatal here for the same reason: every caller needs the loaded rows to
    // time anything.
    if (Status s = table.open(); !s)
        qFatal("%s", qPrintable(s.message()));
}

void BM_FirstStartBuildsLargerTables(benchmark::State& state)
{
    for (auto _ : state) {
        // Clearing runs with timing paused, so each iteration times only the build of the three
        // tables.
        state.PauseTiming();
        clearFolder();
        state.ResumeTiming();
        // Each size gets its own Dataset, which is destroyed at the end of its pass; a failure
        // marks the run as skipped but the remaining sizes are still built.
        for (int m : {1000, 10000, 100000}) {
            Dataset table;
            const MixingStartResult r = openOrBuildMixingTable(table, *numberSpaceOfSize(m));
            if (!r.status)
                state.SkipWithError(qPrintable(r.status.message()));
        }
    }
}

void BM_LoadLargestTable(benchmark::State& state)
{
    ensureLargestTable();
    for (auto _ : state) {
        Dataset table;
        openLargest(table);
        // DoNotOptimize keeps the row count, so the open cannot be optimised away; the close is
        // paused, so only loading is timed.
        benchmark::DoNotOptimize(table.data().rowCount());
        state.PauseTiming();
        (void)table.close();
        state.ResumeTiming();
    }
}

void BM_WriteLargestTable(benchmark::State& state)
{
    ensureLargestTable();
    for (auto _ : state) {
        // Open and edit run untimed, so the measured part is just the close that writes the file.
        state.PauseTiming();
        Dataset table;
        openLargest(table);
        // One changed row makes the close write the whole file.
        table.first();
        (void)table.edit();
        // Setting the field to null counts as the one change.
        table.setNull(u"Texto");
        (void)table.post();
        state.ResumeTiming();
        if (Status s = table.close(); !s)
            state.SkipWithError(qPrintable(s.message()));
    }
}

// Issuing every row of the largest table, as the 20.000-card model's ascending numbers do.
void BM_RewriteAllTextsAndWrite(benchmark::State& state)
{
    ensureLargestTable();
    // The model supplies n and k for ascendingNumbers; it is looked up once, outside the timed
    // loop.
    const RaffleModel& model = *modelByControlName(u"RB200005");
    for (auto _ : state) {
        state.PauseTiming();
        Dataset table;
        openLargest(table);
        (void)table.setIndexFieldNames(QStringLiteral("Cartela"));
        state.ResumeTiming();
        // Every row is edited and posted in the timed part, and the close that writes the file is
        // timed as well.
        for (table.first(); !table.eof(); table.next()) {
            const int card = table.intValue(u"Cartela");
            (void)table.edit();
            table.setString(u"Texto", numbersLine(ascendingNumbers(card, model.n, model.k), 5));
            (void)table.post();
        }
        if (Status s = table.close(); !s)
            state.SkipWithError(qPrintable(s.message()));
    }
}

// Real time is reported because file writing spends time outside the CPU.
BENCHMARK(BM_FirstStartBuildsLargerTables)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadLargestTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteLargestTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RewriteAllTextsAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInTempFolder(argc, argv);
}
