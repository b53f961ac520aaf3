// The preview window driven as a user would, and printing.

#include "AtomicFile.h"
#include "FakeDialogs.h"
#include "PdfFile.h"
#include "PreviewViewer.h"
#include "PreviewWindow.h"
#include "PrintReport.h"
#include "ReportFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::report;
using Kind = Element::Kind;

namespace {

// The table's records, noting each record a band reads, in turn.
class WatchedRecords : public Records {
public:
    // Holds references only, so `records` and `read` must outlive the wrapper, as the fixture's
    // members do.
    WatchedRecords(const Records& records, std::vector<int>& read) : m_records(records), m_read(read)
    {
    }
    int count() const override { return m_records.count(); }
    QString text(int number, QStringView field) const override
    {
        // Several fields of one record read in a row are noted once; returning to a record after
        // another is noted again.
        if (m_read.empty() || m_read.back() != number)
            m_read.push_back(number);
        return m_records.text(number, field);
    }

private:
    const Records& m_records;
    std::vector<int>& m_read;
};

// Every test previews a detail band with one data field, 6 records per page, through `watched`, so
// drawing can be traced record by record.
class PreviewTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A closed preview must not end the test program's event loops.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        report.detail.height = 174; // 6 per page
        addElement(report.detail, Kind::DataField, "Numero", {10, 10, 100, 20}).field = "Cartela";
        // Bands read through the wrapper, so `drawn` lists each record drawn, in order.
        report.records = &watched;
    }

    // Runs preview() with `drive` acting on the open window, then closes it with its button.
    void previewDriving(const std::function<void(PreviewWindow&)>& drive)
    {
        // preview() runs until the window is closed, so the drive is queued with a zero timer to
        // run inside its event loop.
        bool driven = false;
        QTimer::singleShot(0, [&] {
            PreviewWindow* window = nullptr;
            // Takes a visible top-level widget named previewWindow, passing over hidden ones.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "previewWindow" && w->isVisible())
                    window = qobject_cast<PreviewWindow*>(w);
            }
            // Records the failure; `driven` stays false, so the check after preview() fails too.
            if (!window) {
                ADD_FAILURE() << "no preview window open";
                return;
            }
            drive(*window);
            driven = true;
            // Closing through the button ends preview(), so the call below returns.
            click(*window, "closeButton");
        });
        viewer.preview(report);
        EXPECT_TRUE(driven);
    }

    template <class W = QWidget>
    static W* child(QWidget& window, const char* name)
    {
        // A missing child fails the test with its name and yields nullptr.
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void click(QWidget& window, const char* name)
    {
        // Clicks only when the child exists and is a button.
        if (QAbstractButton* button = child<QAbstractButton>(window, name))
            QTest::mouseClick(button, Qt::LeftButton);
    }

    static void turnWheel(QWidget& window, int angle)
    {
        // The wheel event goes to the scroll area's viewport, at its centre.
        QWidget* viewport = child<QScrollArea>(window, "pageView")->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // A vertical angle of 120 is one wheel notch; positive turns back a page, as the first
        // test shows.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    static int shownPage(QWidget& window) { return child<QSpinBox>(window, "pageSpin")->value(); }

    FakeDialogs dialogs;
    // The viewer shows its dialogs through `dialogs`, so tests set the answers beforehand and read
    // what was shown afterwards.
    PreviewViewer viewer{dialogs};
    std::vector<int> drawn; // records the bands read, in turn
    // Members initialise in declaration order, so `drawn` exists before `watched` takes a
    // reference to it.
    WatchedRecords watched{records, drawn};
};

} // namespace

TEST_F(PreviewTest, OpensOnPageOneOfNAndMovesThroughThePages)
{
    fillTable(13);
    // Record 9 is current before the preview and must be current again after it closes.
    table.setRecNo(9);
    previewDriving([&](PreviewWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Cartelas de teste");
        EXPECT_EQ(shownPage(w), 1);
        EXPECT_EQ(child<QLabel>(w, "pageCountLabel")->text(), " de 3");
        EXPECT_FALSE(child(w, "previousPageButton")->isEnabled());
        // Page 1 holds records 1 to 6, so 6 is the last record read; page 2 ends at 12 and page 3
        // at 13.
        EXPECT_EQ(drawn.back(), 6) << "page 1 drawn: records 1 to 6";

        click(w, "nextPageButton");
        EXPECT_EQ(shownPage(w), 2);
        EXPECT_EQ(drawn.back(), 12);
        click(w, "lastPageButton");
        EXPECT_EQ(shownPage(w), 3);
        EXPECT_EQ(drawn.back(), 13);
        EXPECT_FALSE(child(w, "nextPageButton")->isEnabled());
        click(w, "previousPageButton");
        EXPECT_EQ(shownPage(w), 2);
        click(w, "firstPageButton");
        EXPECT_EQ(shownPage(w), 1);
        child<QSpinBox>(w, "pageSpin")->setValue(3);
        EXPECT_EQ(w.currentPage(), 3);
        turnWheel(w, 120); // the whole page shows: the wheel turns pages
        EXPECT_EQ(shownPage(w), 2);
        // A negative angle turns forward a page.
        turnWheel(w, -120);
        EXPECT_EQ(shownPage(w), 3);
    });
    EXPECT_EQ(table.recNo(), 9) << "closing returned from preview() with the table put back";
}

TEST_F(PreviewTest, OpensFittedToTheWindowAndZoomsOnRequest)
{
    fillTable(1);
    previewDriving([&](PreviewWindow& w) {
        auto* view = child<QScrollArea>(w, "pageView");
        QWidget* canvas = view->widget();
        // The window opens fitted to the window, shown in the combo as Ajustar à janela.
        EXPECT_EQ(child<QComboBox>(w, "zoomCombo")->currentText(), "Ajustar à janela");
        EXPECT_LE(canvas->width(), view->viewport()->width());
        EXPECT_LE(canvas->height(), view->viewport()->height());
        // The page fills more than three quarters of the viewport height, so it is fitted, not
        // just shrunk.
        EXPECT_GT(canvas->height(), view->viewport()->height() * 3 / 4);
        // Height over width stays A4's 297 by 210 mm.
        EXPECT_NEAR(double(canvas->height()) / canvas->width(), 297.0 / 210.0, 0.01);

        child<QComboBox>(w, "zoomCombo")->setCurrentText("100%");
        // At 100% a report pixel is a screen pixel, so the canvas is as wide as the page in report
        // pixels.
        EXPECT_EQ(canvas->width(), qRound(pageWidthPx));
    });
}

TEST_F(PreviewTest, AHugeReportOpensDrawingOnlyThePageOnShow)
{
    fillTable(100000);
    report.page.bottomMm = 10;
    // 100000 records at 4 per page make 25000 pages; the smaller bottom margin lets four 264-pixel
    // bands fit.
    report.detail.height = 264; // 4 per page: 25000 pages
    previewDriving([&](PreviewWindow& w) {
        EXPECT_EQ(child<QLabel>(w, "pageCountLabel")->text(), " de 25000");
        // Opening reads only page 1's four records, allowing that page to be drawn twice; reading
        // every record would break this bound.
        EXPECT_LE(drawn.size(), 8u) << "page 1 drawn, at most twice";
        drawn.clear();
        click(w, "lastPageButton");
        // Jumping to the last page reads only its four records, not those before it.
        EXPECT_EQ(drawn, (std::vector<int>{99997, 99998, 99999, 100000}));
    });
}

TEST_F(PreviewTest, SavePdfWritesTheChosenFileAddingTheExtension)
{
    fillTable(13);
    // Given without an extension; the saved file must get .pdf added.
    dialogs.savePath = "cartelas";
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    // The save dialog offers only the PDF filter.
    EXPECT_EQ(dialogs.saveFilters, QStringList{"PDF (*.pdf)"});
    EXPECT_EQ(pdfPageCount(bytesOf("cartelas.pdf")), 3);
    EXPECT_TRUE(dialogs.warnings.isEmpty()) << dialogs.warnings.join("\n").toStdString();
}

TEST_F(PreviewTest, SavePdfAsksBeforeReplacingAFileItAddedTheExtensionTo)
{
    fillTable(13);
    dialogs.savePath = "cartelas";
    // An empty cartelas.pdf exists, so the name with its added extension clashes with it.
    ASSERT_TRUE(QFile("cartelas.pdf").open(QIODevice::WriteOnly));
    // Answering no to the replace question leaves the file empty.
    dialogs.yes = false;
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains("cartelas.pdf"));
    EXPECT_TRUE(bytesOf("cartelas.pdf").isEmpty());

    // Answering yes replaces it with the three-page PDF.
    dialogs.yes = true;
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    EXPECT_EQ(pdfPageCount(bytesOf("cartelas.pdf")), 3);
}

TEST_F(PreviewTest, SavePdfToAnUnwritablePlaceWarnsNamingIt)
{
    fillTable(2);
    dialogs.savePath = "sem/pasta/cartelas.pdf";
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    ASSERT_EQ(dialogs.warnings.size(), 1);
    // The export's failure message is shown with a Salvar PDF: prefix.
    EXPECT_TRUE(dialogs.warnings[0].startsWith("Salvar PDF: Não foi possível gravar"));
    EXPECT_TRUE(dialogs.warnings[0].contains("sem/pasta/cartelas.pdf"));
}

TEST_F(PreviewTest, PrintGoesThroughThePrintDialog)
{
    fillTable(13);
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); }); // dialog cancelled
    // No PDF of any name appears in the working folder.
    EXPECT_TRUE(QDir().entryList(QDir::Files).filter(".pdf").isEmpty());

    // printToFile sets up the printer chosen in the dialog to write impresso.pdf.
    dialogs.printerSetup = printToFile("impresso.pdf");
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); });
    EXPECT_EQ(pdfPageCount(bytesOf("impresso.pdf")), 3);
    EXPECT_TRUE(dialogs.warnings.isEmpty());

    // Printed to a file on a full disk: said so, and the earlier file stays.
    const QByteArray earlier = bytesOf("impresso.pdf");
    // From here every write fails at the flush step, as on a full disk.
    ScopedWriteFault fault(WriteStep::Flush);
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); });
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains("não há espaço livre no disco")) << dialogs.warnings[0].toStdString();
    EXPECT_EQ(bytesOf("impresso.pdf"), earlier);
}

TEST_F(PreviewTest, PrintingTakesTheChosenPagesAndNamesTheJob)
{
    fillTable(25); // 5 pages
    // Each case gives the requested from and to pages, the pages expected in the file and the
    // first record drawn.
    const struct {
        int from, to, pages, firstRecord;
    } cases[] = {{2, 3, 2, 7}, {4, 9, 2, 19}, {0, 0, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pages " << c.from << " to " << c.to);
        QPrinter printer;
        // printToFile returns a setup function, applied here to this printer directly, without a
        // dialog.
        printToFile("faixa.pdf", c.from, c.to)(printer);
        // Cleared so `drawn` lists only what this range reads.
        drawn.clear();
        const Status status = printReport(report, printer);
        ASSERT_TRUE(status) << status.message().toStdString();
        EXPECT_EQ(printer.docName(), "Cartelas de teste");
        EXPECT_EQ(pdfPageCount(bytesOf("faixa.pdf")), c.pages);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), c.firstRecord);
    }

    QPrinter printer;
    // Pages 7 and 8 lie beyond the five pages, so printing fails.
    printToFile("fora.pdf", 7, 8)(printer);
    EXPECT_FALSE(printReport(report, printer)) << "no page in the range";
}

TEST_F(PreviewTest, PagesPrintedOrSavedTellTheirRecordsAndAPreviewAloneTellsNothing)
{
    fillTable(13); // pages of 6, 6 and 1
    std::vector<std::vector<int>> told;
    // afterPrinting receives the records on the pages actually saved or printed.
    report.afterPrinting = [&told](const std::vector<int>& records) { told.push_back(records); };
    const auto upTo = [](int first, int last) {
        std::vector<int> records;
        for (int r = first; r <= last; ++r)
            records.push_back(r);
        return records;
    };

    // Looked at only, then the print dialog cancelled.
    previewDriving([](PreviewWindow&) {});
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); });
    // Neither looking nor a cancelled print dialog reports anything.
    EXPECT_TRUE(told.empty());

    dialogs.savePath = "cartelas.pdf";
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    ASSERT_EQ(told.size(), 1u);
    // Saving writes every page, so records 1 to 13 are reported.
    EXPECT_EQ(told.back(), upTo(1, 13));

    // The pages chosen in the print dialog, in the order the report prints its records.
    report.recordOrder = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    dialogs.printerSetup = printToFile("impresso.pdf", 2, 3);
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); });
    ASSERT_EQ(told.size(), 2u);
    // With the records printed in reverse, page 2 holds 7 down to 2 and page 3 holds 1.
    EXPECT_EQ(told.back(), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));

    // Nothing for a file that could not be written.
    ScopedWriteFault fault(WriteStep::Flush);
    // With every write failing, neither the save nor the print reports records, and each shows one
    // warning.
    previewDriving([&](PreviewWindow& w) { click(w, "savePdfButton"); });
    previewDriving([&](PreviewWindow& w) { click(w, "printButton"); });
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(dialogs.warnings.size(), 2);
}

TEST_F(PreviewTest, PrintingToAFileIsProposedInTheWorkingFolderLikeSavePdf)
{
    // The working folder of a test lies outside the home folder, where the print dialog itself
    // would propose the file.
    QPrinter printer;
    // Format noted before naming, to check that naming leaves it as it was.
    const QPrinter::OutputFormat format = printer.outputFormat();
    namePrintJob(printer, "Cartelas 2000x5 de 1 a 500");
    EXPECT_EQ(printer.docName(), "Cartelas 2000x5 de 1 a 500");
    EXPECT_EQ(printer.outputFormat(), format) << "still to the printer when there is one";
    QPrintDialog dialog(&printer);
    auto* proposed = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(proposed, nullptr);
    // The dialog's filename field shows the file proposed for printing to a file: the job name
    // with .pdf, in the current folder.
    EXPECT_EQ(proposed->text(), QDir::current().filePath("Cartelas 2000x5 de 1 a 500.pdf"));
}
