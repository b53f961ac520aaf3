// PDF export: one page per sheet, searchable text, all-or-nothing writing.

#include "AtomicFile.h"
#include "PdfExport.h"
#include "PdfFile.h"
#include "PdfText.h"
#include "PrintReport.h"
#include "PrintedQrCodes.h"
#include "QrSymbol.h"
#include "ReportFixture.h"

#include <QFile>
#include <QPdfWriter>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::report;
using Kind = Element::Kind;

namespace {

class PdfTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        fillTable(13);
        // The band height sets how many records fit on a page, so the thirteen records filled
        // above come out as three pages in every export here.
        report.detail.height = 174; // 6 per page: pages of 6, 6 and 1
        addElement(report.detail, Kind::Label, "Titulo", {10, 10, 200, 20}).caption =
            "Controle da rifa";
        addElement(report.detail, Kind::DataField, "Numero", {10, 40, 100, 20}).field = "Cartela";
        doc.setHtml("<p>Sorteio de uma <b>bicicleta</b>.</p>");
        // The element keeps only the document's address, so `doc` must outlive every export in the
        // test.
        addElement(report.detail, Kind::RichText, "Texto", {220, 10, 300, 60}).document = &doc;
    }

    // A fixture member rather than a local, so the rich-text element's pointer stays valid for the
    // whole test.
    QTextDocument doc;
};

} // namespace

TEST_F(PdfTest, EveryPageIsWrittenWithEmbeddedSearchableFonts)
{
    // Moved off the first record so the test can check that export puts the table back on it
    // afterwards.
    table.setRecNo(5);
    // Collects each progress call as (done, total) in the order the export makes them.
    std::vector<std::pair<int, int>> calls;
    const Status status = exportPdf(report, "cartelas.pdf", [&](int done, int total) {
        calls.emplace_back(done, total);
        // Returning true lets the export go on; the cancelling test returns false to stop it.
        return true;
    });
    ASSERT_TRUE(status) << status.message().toStdString();

    // Checked on raw bytes: the page count, embedded TrueType fonts (/FontFile2), a ToUnicode map
    // for copyable text, an A4 media box 595 points wide, and the report's title as a PDF text
    // string.
    const QByteArray pdf = bytesOf("cartelas.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "fonts embedded";
    EXPECT_TRUE(pdf.contains("LiberationSans")) << "Arial drawn as Liberation Sans";
    EXPECT_TRUE(pdf.contains("/ToUnicode")) << "text can be searched and copied";
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << "A4";
    EXPECT_TRUE(pdf.contains(pdfTextString("Cartelas de teste"))) << "titled after the report";
    // Progress starts at 0 done before any page and ends with done equal to total, so three pages
    // give four calls.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(table.recNo(), 5) << "the table is back on its record";
}

TEST_F(PdfTest, AReportWithoutRecordsIsOneEmptyPage)
{
    // No records still gives a file with one page rather than no page or a failure.
    fillTable(0);
    ASSERT_TRUE(exportPdf(report, "vazio.pdf"));
    EXPECT_EQ(pdfPageCount(bytesOf("vazio.pdf")), 1);
}

TEST_F(PdfTest, CancellingLeavesNoFileOrTheEarlierOneUntouched)
{
    // Progress is asked before each page with done 0, 1, 2; false at done 2 stops the export after
    // two of its three pages.
    auto stopAtSecondPage = [](int done, int) { return done < 2; };
    EXPECT_FALSE(exportPdf(report, "novo.pdf", stopAtSecondPage));
    // A cancelled export to a new name leaves no file at all.
    EXPECT_FALSE(QFile::exists("novo.pdf"));

    writeFile("antigo.pdf", "conteúdo anterior");
    // The same cancel with a file already at the target must leave its bytes exactly as they were.
    EXPECT_FALSE(exportPdf(report, "antigo.pdf", stopAtSecondPage));
    EXPECT_EQ(bytesOf("antigo.pdf"), QByteArray("conteúdo anterior"));
    // Listing every file in the working folder also catches a temporary written beside the target.
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"antigo.pdf"}) << "no temporary left";
}

TEST_F(PdfTest, AnUnwritablePlaceFailsNamingTheFile)
{
    // The parent folders do not exist, so the file cannot be created; the message must start with
    // the failure text and quote the path as given.
    const Status status = exportPdf(report, "sem/pasta/cartelas.pdf");
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.message().contains("sem/pasta/cartelas.pdf")) << status.message().toStdString();
    EXPECT_TRUE(status.message().startsWith("Não foi possível gravar"));

    ASSERT_TRUE(QDir().mkdir("pasta"));
    // The target name is an existing directory: the export fails and the directory stays in place.
    EXPECT_FALSE(exportPdf(report, "pasta")); // a folder of that name
    EXPECT_TRUE(QFileInfo("pasta").isDir());
}

TEST_F(PdfTest, AWriteFailingAtAnyStepKeepsTheEarlierPdfAndSaysWhy)
{
    // An earlier PDF is in place before each failing write, so every pass can check it survives.
    writeFile("cartelas.pdf", "PDF anterior");
    for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Sync,
                           WriteStep::Rename}) {
        // Tags any failure with the step number, since the five passes run the same checks.
        SCOPED_TRACE(int(step));
        // The fault lasts only while `fault` is in scope, that is one pass of the loop.
        ScopedWriteFault fault(step);
        const Status status = exportPdf(report, "cartelas.pdf");
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.message().contains("cartelas.pdf")) << status.message().toStdString();
        // Whichever step fails, the message reports a full disk.
        EXPECT_TRUE(status.message().contains("não há espaço livre no disco"));
        EXPECT_EQ(bytesOf("cartelas.pdf"), QByteArray("PDF anterior"));
        // Only the earlier PDF remains; no temporary from the failed write is left.
        EXPECT_EQ(folderEntries(), QStringList{"cartelas.pdf"});
    }
}

namespace {

// Every word of `moved` lies where the same word of `original` lies, moved by (dx, dy).
void expectMovedBy(const std::vector<PdfPage>& original, const std::vector<PdfPage>& moved,
                   double dx, double dy)
{
    // Pages are paired one to one; a different count stops before any indexing.
    ASSERT_EQ(moved.size(), original.size());
    for (size_t page = 0; page < original.size(); ++page) {
        // Words must match in text and order, so the i-th word on each side can be paired by
        // index.
        ASSERT_EQ(moved[page].texts(), original[page].texts());
        // A page with no words would pass every check below, so at least one word is required.
        ASSERT_FALSE(original[page].words.empty());
        for (size_t i = 0; i < original[page].words.size(); ++i) {
            const QRectF& was = original[page].words[i].box;
            const QRectF& now = moved[page].words[i].box;
            // pdftotext gives hundredths of a point.
            EXPECT_NEAR(now.left() - was.left(), dx, 0.03)
                << original[page].words[i].text.toStdString();
            // Each axis is checked on its own, so a failure shows which way a word moved.
            EXPECT_NEAR(now.top() - was.top(), dy, 0.03)
                << original[page].words[i].text.toStdString();
        }
    }
}

} // namespace

TEST_F(PdfTest, APrintOffsetMovesPdfPagesOnlyWhenMeantForPdfToo)
{
    // Three exports of one report: no offset, an offset for the printer only, and the same offset
    // for PDF files too.
    ASSERT_TRUE(exportPdf(report, "sem.pdf"));
    // The offset is given in millimetres, 2.5 across and -1.3 down, with inPdf false.
    report.printOffset = {2.5, -1.3, false};
    ASSERT_TRUE(exportPdf(report, "so_impressora.pdf"));
    report.printOffset.inPdf = true;
    ASSERT_TRUE(exportPdf(report, "com.pdf"));

    const auto plain = readPdfText("sem.pdf");
    ASSERT_EQ(plain.size(), 3u);
    expectMovedBy(plain, readPdfText("so_impressora.pdf"), 0, 0);
    // The expected shift is the offset in millimetres times pixelsPerMm, e.g. 2.5 mm becomes 2.5 *
    // pixelsPerMm.
    expectMovedBy(plain, readPdfText("com.pdf"), 2.5 * pixelsPerMm, -1.3 * pixelsPerMm);
}

TEST_F(PdfTest, PrintedPagesAreMovedByTheOffsetWhetherOrNotPdfFilesAre)
{
    // A PDF writer stands in for the printer: a paged device whose sheet starts at its corner.
    const auto printed = [&](const QString& name) {
        // The file is opened here and handed to the writer, so the writer must be destroyed before
        // the file is closed and read.
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        {
            // Destroying the writer at the end of this block finishes the PDF before file.close()
            // below.
            QPdfWriter device(&file);
            // 600 dpi and no margins, so device coordinates start at the sheet's corner.
            device.setResolution(600);
            device.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            // Starts true so the check below shows that drawPrintedPages cleared it.
            bool cancelled = true;
            EXPECT_TRUE(drawPrintedPages(report, device, 600, 0, 2, {}, &cancelled));
            EXPECT_FALSE(cancelled);
        }
        file.close();
        return readPdfText(name);
    };
    const auto plain = printed("sem.pdf");
    ASSERT_EQ(plain.size(), 3u);
    // Unlike the PDF export above, printed pages move by the same amount whether inPdf is false or
    // true.
    for (bool inPdf : {false, true}) {
        // 4 mm to the left and 7.2 mm down, in both passes.
        report.printOffset = {-4.0, 7.2, inPdf};
        expectMovedBy(plain, printed("deslocada.pdf"), -4.0 * pixelsPerMm, 7.2 * pixelsPerMm);
    }
}

TEST_F(PdfTest, QrCodesScanBackToWhatTheyHoldInsideTheirBoxesWhateverLiesBelow)
{
    // A dark band: only the code's own light quiet zone lets a reader find it.
    report.detail.color = QColor(60, 60, 60);
    // An 80 by 80 box to the right of the text elements, on every card.
    Element& code = addElement(report.detail, Kind::QrCode, "Codigo", {600, 40, 80, 80});
    // The text carries each card's Cartela value, so every card's code differs and the scan can
    // tell the cards apart.
    code.textOf = [](const Record& card) {
        return QStringLiteral("ZELVORA:13x1:%1:K7QM-2XAP").arg(card.text(u"Cartela"));
    };
    ASSERT_TRUE(exportPdf(report, "qr.pdf"));

    const int dpi = 300;
    // Only page 1 is scanned, which holds cards 1 to 6.
    const QImage page = renderPdfPage("qr.pdf", 1, dpi);
    ASSERT_FALSE(page.isNull());
    const std::vector<ScannedQrCode> scanned = scanQrCodes(page);
    QStringList expected;
    for (int card = 1; card <= 6; ++card)
        expected.append(QStringLiteral("ZELVORA:13x1:%1:K7QM-2XAP").arg(card));
    // Sorted so the comparison does not depend on the order in which codes are found.
    expected.sort();
    EXPECT_EQ(scannedTexts(scanned), expected);

    // Each within its card's box, as large as the box allows with the quiet zone around it.
    const double toDevice = dpi / pixelsPerInch;
    const QrSymbol symbol = encodeQrSymbol(QStringLiteral("ZELVORA:13x1:1:K7QM-2XAP"));
    // The 80-pixel box holds the symbol plus a quiet zone on each side, so the symbol's width is
    // 80 * size / (size + 2 quiet zones).
    const double modules = 80.0 * symbol.size / (symbol.size + 2 * qrQuietZoneModules);
    for (const ScannedQrCode& c : scanned) {
        // The card number is the third colon-separated field, e.g. 3 from
        // ZELVORA:13x1:3:K7QM-2XAP.
        const int card = c.text.section(u':', 2, 2).toInt();
        // The box offset by 10 mm across and 7 mm down and by 174 pixels per card above; card 2's
        // box starts at y 7 mm + 214.
        const QRectF box =
            QRectF(10 * pixelsPerMm + 600, 7 * pixelsPerMm + (card - 1) * 174 + 40, 80, 80);
        const QRectF found(c.box.left() / toDevice, c.box.top() / toDevice,
                           c.box.width() / toDevice, c.box.height() / toDevice);
        EXPECT_TRUE(box.contains(found)) << card;
        // A width near `modules` shows the symbol fills the box up to its quiet zone.
        EXPECT_NEAR(found.width(), modules, 2.0) << card;
        EXPECT_NEAR(found.center().x(), box.center().x(), 2.0) << card;
        EXPECT_NEAR(found.center().y(), box.center().y(), 2.0) << card;
    }
}

TEST(QrSymbol, ModulesAreSquareCentredAndClearOfTheQuietZone)
{
    // A card's code in version 2, the longest in 3; more text in a larger version.
    const QrSymbol small = encodeQrSymbol(QStringLiteral("ZELVORA:2000x5:2000:K7QM-2XAP"));
    // QR sizes grow by 4 modules a version: 25 is version 2, 29 is version 3.
    EXPECT_EQ(small.size, 25);
    EXPECT_EQ(encodeQrSymbol(QStringLiteral("ZELVORA:100000x1:100000:K7QM-2XAP")).size, 29);
    // 200 characters need more than version 3.
    EXPECT_GT(encodeQrSymbol(QString(200, u'x')).size, 29);

    const QRectF box(100, 50, 120, 80); // wider than high: the height sets the module size
    const QrPlacement place = qrPlacement(small, box);
    // The height sets the module: 80 / (25 + 2 quiet zones); the width of 120 would allow more, so
    // the smaller side wins.
    const double module = 80.0 / (25 + 2 * qrQuietZoneModules);
    EXPECT_NEAR(place.module, module, 1e-9);
    // The symbol proper, without its quiet zone, drawn from place.origin.
    const QRectF drawn(place.origin, QSizeF(25 * module, 25 * module));
    EXPECT_NEAR(drawn.center().x(), box.center().x(), 1e-9);
    EXPECT_NEAR(drawn.center().y(), box.center().y(), 1e-9);
    // With the symbol centred on height 80, the gap above is exactly one quiet zone.
    EXPECT_NEAR(drawn.top() - box.top(), qrQuietZoneModules * module, 1e-9);
    // A default QrSymbol yields no rectangles.
    EXPECT_TRUE(qrModuleRects(QrSymbol{}).empty());

    // The rectangles cover exactly the dark modules, none twice.
    const std::vector<QRect> rects = qrModuleRects(small);
    int covered = 0;
    for (int y = 0; y < small.size; ++y) {
        for (int x = 0; x < small.size; ++x) {
            // A dark module must lie in exactly one rectangle and a light module in none.
            const auto holding = std::count_if(rects.begin(), rects.end(),
                                               [&](const QRect& r) { return r.contains(x, y); });
            EXPECT_EQ(holding, small.isDark(x, y) ? 1 : 0) << x << "," << y;
            covered += small.isDark(x, y);
        }
    }
    int area = 0;
    for (const QRect& r : rects)
        area += r.width() * r.height();
    // The areas summing to the dark count confirms no rectangle reaches past the grid.
    EXPECT_EQ(area, covered);
    // Fewer rectangles than half the dark modules shows that neighbouring dark modules are merged
    // into runs.
    EXPECT_LT(rects.size(), size_t(covered) / 2) << "runs, not single modules";
}
