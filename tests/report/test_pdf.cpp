// PDF export: one page per sheet, searchable text, all-or-nothing writing.

#include "AtomicFile.h"
#include "PdfExport.h"
#include "PdfFile.h"
#include "ReportFixture.h"

#include <QFile>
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
        report.detail.height = 174; // 6 per page: pages of 6, 6 and 1
        addElement(report.detail, Kind::Label, "Titulo", {10, 10, 200, 20}).caption =
            "Controle da rifa";
        addElement(report.detail, Kind::DataField, "Numero", {10, 40, 100, 20}).field = "Cartela";
        doc.setHtml("<p>Sorteio de uma <b>bicicleta</b>.</p>");
        addElement(report.detail, Kind::RichText, "Texto", {220, 10, 300, 60}).document = &doc;
    }

    static void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTextDocument doc;
};

} // namespace

TEST_F(PdfTest, EveryPageIsWrittenWithEmbeddedSearchableFonts)
{
    table.setRecNo(5);
    std::vector<std::pair<int, int>> calls;
    const Status status = exportPdf(report, "cartelas.pdf", [&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(status) << status.message().toStdString();

    const QByteArray pdf = bytesOf("cartelas.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_TRUE(pdf.contains("/FontFile2")) << "fonts embedded";
    EXPECT_TRUE(pdf.contains("LiberationSans")) << "Arial drawn as Liberation Sans";
    EXPECT_TRUE(pdf.contains("/ToUnicode")) << "text can be searched and copied";
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << "A4";
    EXPECT_TRUE(pdf.contains(pdfTextString("Cartelas de teste"))) << "titled after the report";
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(table.recNo(), 5) << "the table is back on its record";
}

TEST_F(PdfTest, AReportWithoutRecordsIsOneEmptyPage)
{
    fillTable(0);
    ASSERT_TRUE(exportPdf(report, "vazio.pdf"));
    EXPECT_EQ(pdfPageCount(bytesOf("vazio.pdf")), 1);
}

TEST_F(PdfTest, CancellingLeavesNoFileOrTheEarlierOneUntouched)
{
    auto stopAtSecondPage = [](int done, int) { return done < 2; };
    EXPECT_FALSE(exportPdf(report, "novo.pdf", stopAtSecondPage));
    EXPECT_FALSE(QFile::exists("novo.pdf"));

    writeFile("antigo.pdf", "conteúdo anterior");
    EXPECT_FALSE(exportPdf(report, "antigo.pdf", stopAtSecondPage));
    EXPECT_EQ(bytesOf("antigo.pdf"), QByteArray("conteúdo anterior"));
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"antigo.pdf"}) << "no temporary left";
}

TEST_F(PdfTest, AnUnwritablePlaceFailsNamingTheFile)
{
    const Status status = exportPdf(report, "sem/pasta/cartelas.pdf");
    ASSERT_FALSE(status);
    EXPECT_TRUE(status.message().contains("sem/pasta/cartelas.pdf")) << status.message().toStdString();
    EXPECT_TRUE(status.message().startsWith("Não foi possível gravar"));

    ASSERT_TRUE(QDir().mkdir("pasta"));
    EXPECT_FALSE(exportPdf(report, "pasta")); // a folder of that name
    EXPECT_TRUE(QFileInfo("pasta").isDir());
}

TEST_F(PdfTest, AWriteFailingAtAnyStepKeepsTheEarlierPdfAndSaysWhy)
{
    writeFile("cartelas.pdf", "PDF anterior");
    for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Sync,
                           WriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        ScopedWriteFault fault(step);
        const Status status = exportPdf(report, "cartelas.pdf");
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.message().contains("cartelas.pdf")) << status.message().toStdString();
        EXPECT_TRUE(status.message().contains("não há espaço livre no disco"));
        EXPECT_EQ(bytesOf("cartelas.pdf"), QByteArray("PDF anterior"));
        EXPECT_EQ(folderEntries(), QStringList{"cartelas.pdf"});
    }
}
