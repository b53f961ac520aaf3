// Budgets (Release, real time): a PDF of 500 card pages through the report layer within 1.5x
// the same pages drawn straight onto a QPdfWriter (the "floor", measured in the same run);
// opening a 25000-page report (paginate, lay out and draw page 1) well under 1 s.

#include "Dataset.h"
#include "Fonts.h"
#include "PageLayout.h"
#include "PdfExport.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <vector>

namespace {

using namespace zelvora;
using namespace zelvora::report;
using Kind = Element::Kind;

// ---------------------------------------------------------------- the card

// One part of the card: a label (`text`), a field of the table (`field`), the rich text, or the
// dotted cut line.
struct Part {
    // Chooses how drawCard paints the part; in the report it becomes the element's kind.
    Kind kind;
    // In report pixels, relative to the card's top-left corner.
    QRect box;
    // Null for parts that draw no label.
    const char* text;
    // Null for parts that show no table field; FloorCards stores -1 for such parts.
    const char* field;
    // Zero for the line and the rich text; buildCardReport uses 8 instead.
    double points;
    bool bold;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;

// The thirteen parts are shared by the report and the floor, so both draw the same card;
// FloorCards relies on this order matching its m_columns index by index.
const std::vector<Part> kCard{
    {Kind::Label, {16, 8, 75, 18}, "Controle da rifa", nullptr, 8, false, kLeft},
    {Kind::Label, {4, 35, 151, 18}, "Nome:____________________", nullptr, 8, false, kLeft},
    {Kind::Label, {6, 62, 151, 18}, "_________________________", nullptr, 8, false, kLeft},
    {Kind::Label, {6, 86, 148, 18}, "Fone:____________________", nullptr, 8, false, kLeft},
    {Kind::DataField, {1, 110, 188, 18}, nullptr, "Texto", 8, false, kCentre},
    {Kind::Label, {23, 130, 77, 18}, "Controle venda:", nullptr, 8, false, kLeft},
    {Kind::DataField, {104, 130, 34, 17}, nullptr, "Cartela", 8, false, kLeft},
    {Kind::VerticalLine, {186, 1, 7, 260}, nullptr, nullptr, 0, false, kLeft},
    {Kind::RichText, {192, 3, 560, 214}, nullptr, nullptr, 0, false, kLeft},
    {Kind::DataField, {197, 218, 550, 33}, nullptr, "Texto", 20, true, kCentre},
    {Kind::Label, {197, 247, 444, 15}, "Boa sorte! Guarde o canhoto até o dia do sorteio.",
     nullptr, 8, false, kLeft},
    {Kind::Label, {659, 250, 53, 12}, "Controle venda:", nullptr, 6, false, kLeft},
    {Kind::DataField, {716, 250, 24, 12}, nullptr, "Cartela", 6, false, kLeft},
};

// Card pitch in report pixels; FloorCards places slot s at 7 mm plus s times this.
constexpr int kCardHeight = 264; // 4 cards per A4 sheet
// 2000 cards at four per page gives 500 pages, the count that reportPages receives.
constexpr int kCards = 2000;     // 500 pages

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// One document holds the card text for all cards; the report elements point at it and the floor
// clones it.
void setCardText(QTextDocument& doc)
{
    doc.setHtml(QStringLiteral(
        "<p align=\"center\" style=\"font-family: Arial; font-size: 16pt\"><b>Grande Rifa da "
        "Escola</b></p>"
        "<p style=\"font-family: Arial; font-size: 10pt\">Concorra a uma bicicleta, a um "
        "televisor e a uma cesta de produtos da região. Sorteio pela Loteria Federal no "
        "último sábado do mês; vale o primeiro prêmio.</p>"
        "<p style=\"font-family: Arial; font-size: 10pt\">Valor da cartela: <b>R$ 10,00</b>. "
        "A renda será usada na reforma da biblioteca.</p>"
        "<p style=\"font-family: Arial; font-size: 8pt\"><i>Prêmios entregues em até 30 dias "
        "após o sorteio.</i></p>"));
}

// Cartela = row, Texto = the card's ten numbers.
void fillCards(Dataset& table, int count)
{
    TableData rows;
    rows.define({{"Cartela", FieldType::Integer, 0}, {"Texto", FieldType::String, 50}});
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const int row = rows.appendRow();
        rows.setInt(0, row, i);
        QString numbers;
        for (int n = 0; n < 10; ++n)
            numbers += QStringLiteral("%1 ").arg((i - 1) * 10 + n, 5, 10, QLatin1Char('0'));
        rows.setString(1, row, numbers.trimmed());
    }
    // Failing to create the table is fatal, since every benchmark needs the rows.
    if (!table.createDataset(std::move(rows)))
        qFatal("cannot create the table");
}

// The report keeps pointers to cards and text, so both must outlive it; all three benchmarks
// declare them in the same scope before the report.
void buildCardReport(Report& report, const TableRecords& cards, const QTextDocument& text)
{
    report.title = QStringLiteral("Cartelas de rifa");
    report.page = {7.0, 10.0, 10.0, 0.0, 1, 0.0};
    report.records = &cards;
    report.detail.height = kCardHeight;
    for (const Part& part : kCard) {
        Element& e = report.detail.add(part.kind, QStringLiteral("parte"));
        e.geometry = part.box;
        // Parts with zero points get 8 pt.
        e.font = arial(part.points > 0 ? part.points : 8, part.bold);
        e.alignment = part.alignment;
        // Null text or field pointers become empty strings.
        e.caption = QString::fromUtf8(part.text ? part.text : "");
        e.field = QString::fromLatin1(part.field ? part.field : "");
        // Every element gets the document and the dotted pen whatever its kind.
        e.document = &text;
        e.penStyle = Qt::DotLine;
    }
}

// ---------------------------------------------------------------- measuring

void reportPages(benchmark::State& state, int pages)
{
    // kIsRate divides the value by elapsed time, so 500 pages over 10 iterations in 4 s reports
    // 1250 pages per second.
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The peak since resetPeakMemory, which each benchmark calls after setup, so it covers only
    // the measured loop.
    state.counters["peak_MB"] = peakMemoryMb();
}

// ---------------------------------------------------------------- the floor

// The same cards drawn with QPainter alone: what any report layer has to pay at least.
class FloorCards {
public:
    // The table is held by reference and must outlive the object; the clone is laid out on
    // reportPixelDevice at width 560, the RichText part's width, so its line breaks match the
    // report.
    FloorCards(const TableData& rows, const QTextDocument& text) : m_rows(rows)
    {
        m_text.reset(text.clone());
        m_text->documentLayout()->setPaintDevice(&reportPixelDevice());
        m_text->setTextWidth(560);
        for (const Part& part : kCard)
            m_columns.push_back(part.field ? rows.fieldIndex(QString::fromLatin1(part.field)) : -1);
    }

    void write(const QString& path)
    {
        // QSaveFile writes to a temporary file and replaces the path only on commit.
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&file);
            writer.setTitle(QStringLiteral("Cartelas de rifa"));
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            // Maps report pixels to the writer's device units, so the card geometry in kCard can
            // be used unchanged.
            const double scale = writer.resolution() / pixelsPerInch;
            painter.scale(scale, scale);
            // Groups of four rows per page, with a new page before every group except the first;
            // 2000 rows give 500 pages.
            for (int first = 0; first < m_rows.rowCount(); first += 4) {
                if (first > 0)
                    writer.newPage();
                // The min bounds the last group when the row count is not a multiple of four.
                for (int row = first; row < std::min(first + 4, m_rows.rowCount()); ++row)
                    drawCard(painter, row, QPointF(10 * pixelsPerMm,
                                                   7 * pixelsPerMm + (row - first) * kCardHeight),
                             writer.resolution());
            }
        }
        file.commit();
    }

private:
    void drawCard(QPainter& p, int row, const QPointF& origin, int dpi)
    {
        for (size_t i = 0; i < kCard.size(); ++i) {
            const Part& part = kCard[i];
            const QRectF box = QRectF(part.box).translated(origin);
            switch (part.kind) {
            case Kind::Label:
            case Kind::DataField: {
                const QString text = part.text ? QString::fromUtf8(part.text) : value(m_columns[i], row);
                // The painter already scales by resolution over pixelsPerInch; scaling the point
                // size by the inverse cancels that, so text comes out at part.points.
                p.setFont(arial(part.points * pixelsPerInch / dpi, part.bold));
                p.setPen(Qt::black);
                p.drawText(box, int(part.alignment) | Qt::TextSingleLine, text);
                break;
            }
            // Translates to the box and clips to its size, then draws the document laid out once
            // in the constructor; save and restore undo the transform and clip for the next part.
            case Kind::RichText: {
                p.save();
                p.translate(box.topLeft());
                const QRectF clip(QPointF(0, 0), box.size());
                p.setClipRect(clip);
                QAbstractTextDocumentLayout::PaintContext context;
                context.clip = clip;
                m_text->documentLayout()->draw(&p, context);
                p.restore();
                break;
            }
            // In kCard only the vertical line reaches here: a dotted line down the middle of its
            // box.
            default:
                p.setPen(QPen(Qt::black, 1, Qt::DotLine, Qt::FlatCap));
                p.drawLine(QPointF(box.center().x(), box.top()),
                           QPointF(box.center().x(), box.bottom()));
                break;
            }
        }
    }

    QString value(int col, int row) const
    {
        // Integer columns are formatted as numbers; any other column is read as a string.
        return m_rows.field(col).type == FieldType::Integer ? QString::number(m_rows.intAt(col, row))
                                                            : m_rows.stringAt(col, row);
    }

    const TableData& m_rows;
    std::unique_ptr<QTextDocument> m_text;
    std::vector<int> m_columns; // of each part's field
};

// ---------------------------------------------------------------- benchmarks

void BM_PdfExport500Pages_Report(benchmark::State& state)
{
    Dataset table(QStringLiteral("cards.cds"));
    fillCards(table, kCards);
    QTextDocument text;
    setCardText(text);
    TableRecords cards(table);
    Report report;
    buildCardReport(report, cards, text);
    // Reset after building the table and report, so the peak covers only the exports.
    resetPeakMemory();
    for (auto _ : state) {
        if (Status s = exportPdf(report, QStringLiteral("report.pdf")); !s)
            state.SkipWithError(qPrintable(s.message()));
    }
    reportPages(state, kCards / 4);
    // Size of the file left by the last iteration, each of which overwrites it.
    state.counters["file_kB"] = QFile(QStringLiteral("report.pdf")).size() / 1024.0;
}

void BM_PdfExport500Pages_Floor(benchmark::State& state)
{
    Dataset table(QStringLiteral("cards.cds"));
    fillCards(table, kCards);
    QTextDocument text;
    setCardText(text);
    // The floor reads the table's rows directly, bypassing TableRecords and the report.
    FloorCards floor(table.data(), text);
    resetPeakMemory();
    for (auto _ : state)
        floor.write(QStringLiteral("floor.pdf"));
    reportPages(state, kCards / 4);
    state.counters["file_kB"] = QFile(QStringLiteral("floor.pdf")).size() / 1024.0;
}

void BM_OpenReportOf25000Pages(benchmark::State& state)
{
    Dataset table(QStringLiteral("cards.cds"));
    // 100000 cards at four per page give the 25000 pages checked below.
    fillCards(table, 100000);
    QTextDocument text;
    setCardText(text);
    TableRecords cards(table);
    Report report;
    buildCardReport(report, cards, text);
    // One page-sized image, made once and reused by every iteration.
    QImage image(qRound(pageWidthPx), qRound(pageHeightPx), QImage::Format_RGB32);
    for (auto _ : state) {
        // Each iteration paginates all 25000 pages, then lays out and draws only page 0, which
        // together make up opening the report.
        const Pagination pagination = paginate(report);
        if (pagination.pageCount != 25000)
            state.SkipWithError("not 25000 pages");
        benchmark::DoNotOptimize(layoutPage(report, pagination, 0));
        // Cleared each time, and the painter is scoped to the iteration, so it ends before the
        // next fill.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        renderPage(report, pagination, 0, painter, QRectF(image.rect()));
    }
}

// Report and floor share the same minimum time and units, so their times can be compared directly.
BENCHMARK(BM_PdfExport500Pages_Report)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_PdfExport500Pages_Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_OpenReportOf25000Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Unless a platform is already set, the offscreen platform is used, so the run needs no
    // display; QGuiApplication has to exist before fonts, painting or PDF writing.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installFontSubstitutions();
    return runBenchmarksInTempFolder(argc, argv);
}
