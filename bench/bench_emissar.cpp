// Budgets (Release, real time): issuing all 100000 cards of "100.000 cartelas com 1 milhar" up to
// the preview being ready (numbers lines rewritten, the table file written, pages counted and
// the first page laid out) 0.5 s; the preview window of those 25000 pages open with its first
// page drawn 1 s, the process under 300 MB meanwhile. Also measured: the card sheet of 2000
// cards (4 per sheet, card text and footer) exported to PDF, in pages per second; in cut-and-
// stack order (stacked=1) within 1.1 times the time of the normal order (stacked=0).
// Variable sheet: the preview of 100000 one-number cards at 4 x 7 per sheet (3572 pages) open
// with its first page drawn in 1 s; its PDF export of 4 cards per sheet (1 x 4) within 1.5 times
// the fixed sheet's time per page. Also measured at 2 x 5 and 4 x 7, where a page holds more
// cards and the fair comparison is cards per second.
// `emissar --pdf` of all 100000 cards (25000 pages): pages per second at least 90 % of the
// raw-QPainter floor bench_report measures in the same run, its peak memory within 1.2 times the
// same job of 2000 cards.

#include "AtomicFile.h"
#include "BatchRun.h"
#include "CardTextEditor.h"
#include "Catalogue.h"
#include "Emissar.h"
#include "EmissarControls.h"
#include "FixedCardSheet.h"
#include "LayoutEditor.h"
#include "MainWindow.h"
#include "PageLayout.h"
#include "PdfExport.h"
#include "PreviewWindow.h"
#include "StackPanel.h"
#include "VariableCardSheet.h"

#include "QuietServices.h"
#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <functional>

namespace {

using namespace zelvora;
using namespace zelvora::bench;

// The preview as far as it gets before the user sees it: pages counted, the first laid out.
// A benchmark may instead run its own measurement while the sheets are selected.
struct ReadyViewer : ReportViewer {
    int pages = 0;
    std::function<void(report::Report&)> whileOpen;
    void preview(report::Report& report) override
    {
        if (whileOpen) {
            whileOpen(report);
            return;
        }
        const report::Pagination p = report::paginate(report);
        benchmark::DoNotOptimize(report::layoutPage(report, p, 0));
        pages = p.pageCount;
    }
};

// Emissar in a folder of its own with services that answer nothing.
class Bench {
public:
    Bench()
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        emissar = std::make_unique<Emissar>(
            Services{dialogs, sounds, viewer, browser, random, clock, waiter});
    }
    ~Bench()
    {
        emissar.reset();
        QDir::setCurrent(m_previous);
    }
    void select(const char* name) { emissar->mainWindow->findChild<QRadioButton*>(name)->click(); }
    // Issues with "4 a 28" and sets the layout editor's grid.
    LayoutEditor& openVariableSheet(int columns, int rows)
    {
        select(emissarControl::variableSheetChoice);
        emissar->mainWindow->issueCards();
        LayoutEditor& editor = *emissar->layoutEditor;
        editor.columnsBox->setText(QString::number(columns));
        editor.applyColumns();
        editor.rowsBox->setText(QString::number(rows));
        editor.applyRows();
        return editor;
    }
    void interval(const QString& first, const QString& last)
    {
        emissar->mainWindow->findChild<QLineEdit*>(emissarControl::firstCardBox)->setText(first);
        emissar->mainWindow->findChild<QLineEdit*>(emissarControl::lastCardBox)->setText(last);
    }

    QTemporaryDir m_folder;
    QString m_previous;
    QuietDialogs dialogs;
    NoSounds sounds;
    ReadyViewer viewer;
    NoBrowser browser;
    NoRandom random;
    StoppedClock clock;
    NoWait waiter;
    std::unique_ptr<Emissar> emissar;
};

void BM_IssueAllCardsOfTheLargestModel(benchmark::State& state)
{
    Bench b;
    b.select("RB1000001");
    // The order alternates, so every issuing really changes all 100000 rows and writes them.
    bool mixed = false;
    for (auto _ : state) {
        state.PauseTiming();
        mixed = !mixed;
        b.select(mixed ? emissarControl::mixedChoice : emissarControl::ascendingChoice);
        state.ResumeTiming();
        b.emissar->mainWindow->issueCards();
    }
    if (b.viewer.pages != 25000)
        state.SkipWithError("the preview did not get 25000 pages");
}
BENCHMARK(BM_IssueAllCardsOfTheLargestModel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewOf25000PagesShowsItsFirstPage(benchmark::State& state)
{
    Bench b;
    b.select("RB1000001");
    b.viewer.whileOpen = [&](report::Report& report) {
        for (auto _ : state) {
            report::PreviewWindow window(report, b.dialogs);
            window.show();
            benchmark::DoNotOptimize(window.grab()); // the first page drawn on screen
            if (window.pageCount() != 25000)
                state.SkipWithError("not 25000 pages");
        }
    };
    b.emissar->mainWindow->issueCards();
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_PreviewOf25000PagesShowsItsFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void setCardText(Bench& b)
{
    b.emissar->cardTextEditor->textBox->setHtml(QStringLiteral(
        "<p style='font-family:Arial;font-size:14pt'><b>Rifa da Paróquia São José</b></p>"
        "<p style='font-family:Arial;font-size:10pt'>Prêmio: uma TV de 50 polegadas. Sorteio "
        "pela Loteria Federal de 20/12/2026. Valor: R$ 10,00.</p>"));
}

// Exports the sheets shown by the next preview, as often as the benchmark asks.
void exportWhileOpen(Bench& b, benchmark::State& state, int& pages)
{
    b.viewer.whileOpen = [&](report::Report& report) {
        pages = report::paginate(report).pageCount;
        for (auto _ : state) {
            if (Status s = report::exportPdf(report, QStringLiteral("cartelas.pdf")); !s)
                state.SkipWithError(qPrintable(s.message()));
        }
    };
}

// Arguments: 1 for the sheets in cut-and-stack order; 1 for a check code on every card and stub
// and a QR code on every card.
void BM_CardSheetPdfOf2000Cards(benchmark::State& state)
{
    Bench b;
    setCardText(b);
    b.emissar->mainWindow->stackSheetOrder->setChecked(state.range(0) == 1);
    b.emissar->mainWindow->checkCodeChoice->setChecked(state.range(1) == 1);
    b.emissar->mainWindow->qrCodeChoice->setChecked(state.range(1) == 1);
    b.emissar->mainWindow->findChild<QLineEdit*>(emissarControl::footerBox)
        ->setText(QStringLiteral("Boa sorte! Guarde o canhoto até o dia do sorteio."));
    b.select("RB20005");
    b.interval(QStringLiteral("1"), QStringLiteral("2000"));
    int pages = 0;
    exportWhileOpen(b, state, pages);
    b.emissar->mainWindow->issueCards();
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_CardSheetPdfOf2000Cards)
    ->ArgNames({"stacked", "codes_qr"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

void BM_VariablePreviewOf3572PagesShowsItsFirstPage(benchmark::State& state)
{
    Bench b;
    b.select("RB1000001");
    LayoutEditor& editor = b.openVariableSheet(4, 7);
    b.viewer.whileOpen = [&](report::Report& report) {
        for (auto _ : state) {
            report::PreviewWindow window(report, b.dialogs);
            window.show();
            benchmark::DoNotOptimize(window.grab());
            if (window.pageCount() != 3572)
                state.SkipWithError("not 3572 pages");
        }
    };
    editor.previewCards();
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_VariablePreviewOf3572PagesShowsItsFirstPage)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: columns, rows.
void BM_VariableSheetPdfOf2000Cards(benchmark::State& state)
{
    Bench b;
    setCardText(b);
    b.select("RB20005");
    b.interval(QStringLiteral("1"), QStringLiteral("2000"));
    LayoutEditor& editor = b.openVariableSheet(int(state.range(0)), int(state.range(1)));
    int pages = 0;
    exportWhileOpen(b, state, pages);
    editor.previewCards();
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cards_per_s"] =
        benchmark::Counter(2000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(BM_VariableSheetPdfOf2000Cards)
    ->Args({1, 4})
    ->Args({2, 5})
    ->Args({4, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// The whole press of "Llista números misturados" on the default range of a five-digit model:
// mixing table read, 20000 numbers listed and sorted, pages counted and the first laid out,
// Lista.cds written when the preview closes.
void BM_NumberListOf20000Numbers(benchmark::State& state)
{
    Bench b;
    b.select("RB200005");
    for (auto _ : state)
        b.emissar->mainWindow->previewNumberList();
    if (b.viewer.pages != 100)
        state.SkipWithError("the list did not get 100 pages");
}
BENCHMARK(BM_NumberListOf20000Numbers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StackTheLargestMergeFile(benchmark::State& state)
{
    Bench b;
    MainWindow& main = *b.emissar->mainWindow;
    b.select("RB1000001");
    main.openStackPanel();
    main.findChild<QLineEdit*>(emissarControl::stackCardsPerSheetBox)->setText(QStringLiteral("4"));
    main.stackPanel->showTarget();
    for (auto _ : state)
        main.stackPanel->makeFile();
    if (QFileInfo(QStringLiteral("RIFA100000P4.CSV")).size() !=
        QFileInfo(QStringLiteral("RIFA100000.CSV")).size())
        state.SkipWithError("the stack file differs in size from its source");
}
BENCHMARK(BM_StackTheLargestMergeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// `emissar --pdf` of "100.000 cartelas com 1 milhar" (4 per sheet, card text file, footer), the
// whole job: the windows made, the tables opened, the numbers lines written and the PDF saved.
// Argument: the cards, 1 to that many. The tables are built before the measuring, and the peak
// memory counts from there.
void BM_BatchPdfOfTheLargestModel(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    (void)writeWholeFile(
        folder.filePath(QStringLiteral("cartela.rtf")),
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs28\\b Rifa da Par\\'f3quia "
        "S\\'e3o Jos\\'e9\\b0\\par\\fs20 Pr\\'eamio: uma TV de 50 polegadas. Sorteio pela "
        "Loteria Federal de 20/12/2026. Valor: R$ 10,00.\\par}");
    BatchJob job;
    job.folder = folder.path();
    job.pdfFile = folder.filePath(QStringLiteral("cartelas.pdf"));
    job.model = modelWithCards(100000, 1);
    job.cardTextFile = folder.filePath(QStringLiteral("cartela.rtf"));
    job.footer = QStringLiteral("Boa sorte! Guarde o canhoto até o dia do sorteio.");
    const auto run = [&](int lastCard) {
        job.cards = std::pair(1, lastCard);
        QString messages;
        QTextStream stream(&messages);
        if (runBatchJob(job, stream, false) != batchExit::written)
            state.SkipWithError(qPrintable(messages));
    };
    run(4); // builds the tables
    resetPeakMemory();
    for (auto _ : state)
        run(int(state.range(0)));
    state.counters["pages_per_s"] = benchmark::Counter(
        double(state.range(0) / 4) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMemoryMb();
    QDir::setCurrent(previous);
}
BENCHMARK(BM_BatchPdfOfTheLargestModel)
    ->ArgName("cards")
    ->Arg(2000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv);
}
