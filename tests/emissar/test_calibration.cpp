// Printer calibration: the offsets as typed and as kept in the folder, the dialog, the
// calibration page as drawn, and the printed pages moved by the offsets.

#include "EmissarFixture.h"

#include "AtomicFile.h"
#include "CalibrationDialog.h"
#include "CalibrationPage.h"
#include "FixedCardSheet.h"
#include "LayoutEditor.h"
#include "NumberListReport.h"
#include "PdfExport.h"
#include "PrintedWords.h"
#include "PrinterCalibration.h"
#include "VariableCardSheet.h"

#include <QCheckBox>
#include <QFile>
#include <QPainter>

#include <cmath>

using namespace zelvora;
using report::pixelsPerMm;

namespace {

TEST(OffsetTyped, ReadsMillimetresInStepsOfATenth)
{
    // Accepted forms: comma or dot, surrounding spaces, a leading plus, the Unicode minus U+2212,
    // leading zeros and the limits of plus or minus 10.
    const struct {
        const char* typed;
        double mm;
    } good[] = {{"1,5", 1.5}, {"1.5", 1.5},     {" -0,8 ", -0.8},    {"+2", 2.0},   {"0", 0.0},
                {"10", 10.0}, {"-10,0", -10.0}, {"\u22123,1", -3.1}, {"007,0", 7.0}};
    for (const auto& c : good) {
        // Preset to 99, a value no case expects, so a read that leaves the output unwritten fails
        // the equality.
        double mm = 99;
        const Status s = readOffsetMm(QString::fromUtf8(c.typed), mm);
        EXPECT_TRUE(s) << c.typed << ": " << s.message().toStdString();
        EXPECT_DOUBLE_EQ(mm, c.mm) << c.typed;
    }
    // Rejected: anything that is not a bare number (units, a lone separator, a doubled sign, an
    // exponent), values beyond plus or minus 10, and more than one decimal.
    const struct {
        const char* typed;
        const char* said;
    } bad[] = {{"", "não é um deslocamento"},       {"abc", "não é um deslocamento"},
               {"1,5mm", "não é um deslocamento"},  {"1,", "não é um deslocamento"},
               {",5", "não é um deslocamento"},     {"--1", "não é um deslocamento"},
               {"1e1", "não é um deslocamento"},    {"10,1", "fora do intervalo"},
               {"-10.5", "fora do intervalo"},      {"250", "fora do intervalo"},
               {"1,25", "mais de uma casa decimal"}};
    for (const auto& c : bad) {
        // A refused read must leave the output as it was, checked against this preset.
        double mm = 4.2;
        const Status s = readOffsetMm(QString::fromUtf8(c.typed), mm);
        EXPECT_FALSE(s) << c.typed;
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.said))) << s.message().toStdString();
        // Every message quotes the typed text in double quotes, so the user sees exactly what was
        // refused.
        EXPECT_TRUE(s.message().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.typed))));
        EXPECT_DOUBLE_EQ(mm, 4.2) << "unchanged";
    }
    // Text uses a comma and one decimal. Negative zero prints as "0,0", without a sign.
    EXPECT_EQ(offsetText(-0.8), "-0,8");
    EXPECT_EQ(offsetText(-0.0), "0,0");
}

TEST(CalibrationFile, ReadsBackWhatItWritesAndNamesTheLineAtFault)
{
    // The fields are horizontal, vertical and whether the PDF is moved too, as the file text below
    // writes them.
    const report::PrintOffset offset{-2.3, 0.7, true};
    report::PrintOffset read;
    // Writing and reading back must give an equal offset.
    ASSERT_TRUE(readCalibrationText(calibrationFileText(offset), read));
    EXPECT_EQ(read, offset);

    const struct {
        const char* text;
        const char* said;
    } bad[] = {
        {"horizontal=1.0\nvertical=abc\npdf=nao\n", "linha 2: \"abc\" não é um deslocamento"},
        {"horizontal=11\nvertical=0\npdf=nao\n", "linha 1: \"11\" está fora do intervalo"},
        {"horizontal=1\nvertical=0\npdf=talvez\n", "linha 3: pdf deve ser"},
        {"horizontal=1\nvertical=0\n", "falta a definição \"pdf\""},
        {"horizontal=1\nhorizontal=2\nvertical=0\npdf=nao\n",
         "linha 2: \"horizontal\" aparece duas vezes"},
        {"margem=3\n", "linha 1: \"margem=3\" não é uma definição conhecida"},
        {"\x89PNG\r\n\x1a\n", "linha 1"},
    };
    for (const auto& c : bad) {
        // A refused text must leave the offset passed in unchanged.
        report::PrintOffset kept{1, 1, true};
        const Status s = readCalibrationText(QByteArray(c.text), kept);
        EXPECT_FALSE(s) << c.text;
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.said))) << s.message().toStdString();
        EXPECT_EQ(kept, (report::PrintOffset{1, 1, true}));
    }
}

// The calibration page drawn at 10 pixels a millimetre, with only the marks named drawn.
QImage drawnMarks(CalibrationPage& page, const QString& marks)
{
    // Report pixels to image pixels at 10 per millimetre. The dots-per-metre setting below states
    // the same density in the image.
    constexpr double scale = 10 / pixelsPerMm;
    // Rounded up so the last partial pixel of the page still fits.
    QImage image(int(std::ceil(report::pageWidthPx * scale)),
                 int(std::ceil(report::pageHeightPx * scale)), QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    // Hides every header element but the named group, so the image holds only those marks.
    for (const auto& e : page.printout.pageHeader.elements)
        e->visible = e->name == marks;
    QPainter painter(&image);
    // Draws the first page of the paginated printout over the whole image.
    report::renderPage(page.printout, report::paginate(page.printout), 0, painter,
                       QRectF(0, 0, report::pageWidthPx * scale, report::pageHeightPx * scale));
    painter.end();
    // Shows every element again, because the same page is drawn later for other marks and exported
    // to PDF.
    for (const auto& e : page.printout.pageHeader.elements)
        e->visible = true;
    return image;
}

bool inkAt(const QImage& image, int x, int y)
{
    if (!image.rect().contains(x, y))
        return false;
    const QRgb p = image.pixel(x, y);
    // Any channel below 200 counts as ink, so grey edges of thin lines count and near-white does
    // not.
    return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
}

// The centres, in millimetres, of the runs of ink along a row (or a column) of the image.
std::vector<double> inkRunsMm(const QImage& image, int at, bool alongRow)
{
    std::vector<double> centres;
    const int length = alongRow ? image.width() : image.height();
    // The loop runs one step past the end, where ink is false, so a run that reaches the image's
    // edge is still closed and counted.
    for (int i = 0, start = -1; i <= length; ++i) {
        const bool ink = i < length && (alongRow ? inkAt(image, i, at) : inkAt(image, at, i));
        if (ink && start < 0)
            start = i;
        if (!ink && start >= 0) {
            // Middle of the pixels start to i-1, over 10 to get millimetres. A one-pixel run at
            // column 70 gives (70 + 71) / 2 / 10 = 7.05 mm.
            centres.push_back((start + i) / 2.0 / 10);
            start = -1;
        }
    }
    return centres;
}

} // namespace

TEST(CalibrationPageDrawing, RulersHaveATickEveryMillimetreFromTheSheetsEdges)
{
    CalibrationPage page;
    const QImage rulers = drawnMarks(page, CalibrationPage::rulers);
    const struct {
        const char* edge;
        // The first and last millimetre expected to carry a tick along that line.
        double atMm; // a line across the ticks, 1 mm inside the ruler's edge line
        bool alongRow;
        int firstMm, lastMm;
    } edges[] = {{"top", 7, true, 1, 209},
                 {"bottom", 290, true, 1, 209},
                 {"left", 7, false, 16, 281},
                 {"right", 203, false, 16, 281}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.edge);
        // atMm times 10 is the image row or column at 10 pixels a millimetre.
        std::vector<double> ticks = inkRunsMm(rulers, int(e.atMm * 10), e.alongRow);
        std::erase_if(ticks,
                      [&](double mm) { return mm < e.firstMm - 0.5 || mm > e.lastMm + 0.5; });
        // Exactly one run per millimetre: 209 for the top and bottom rulers, 266 for the sides.
        ASSERT_EQ(int(ticks.size()), e.lastMm - e.firstMm + 1);
        for (int mm = e.firstMm; mm <= e.lastMm; ++mm)
            EXPECT_NEAR(ticks[size_t(mm - e.firstMm)], mm + 0.05, 0.1) << mm << " mm";
    }
}

class CalibrationTest : public EmissarTest {
protected:
    CalibrationDialog* openDialog()
    {
        // The dialog is found among the form's children by its object name.
        click(emissarControl::calibrationButton);
        auto* dialog = form().findChild<CalibrationDialog*>(emissarControl::calibrationDialog);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // The dialog for a sheet; the "4 a 28" sheet with the grid given, as its layout editor holds
    // it.
    CalibrationDialog* openDialogFor(const char* sheet, int columns, int rows)
    {
        // The grid is set on the layout editor before the sheet is clicked, so the dialog opened
        // next draws the crosses for it.
        app->layoutEditor->columnCount = columns;
        app->layoutEditor->rowCount = rows;
        click(sheet);
        return openDialog();
    }

    // The offsets every printed report of Emissar carries.
    std::vector<report::PrintOffset> offsetsInUse()
    {
        // Each printed report built from the current job, plus the number list. All of them must
        // carry the same offset.
        const IssuingJob job = form().currentJob();
        return {FixedCardSheet(job).printout.printOffset,
                VariableCardSheet(job).printout.printOffset, app->numberList->printout.printOffset};
    }
};

TEST_F(CalibrationTest, TheCrossesSitOnTheCutLinesOfTheSheetChosen)
{
    start();
    // Where the cuts meet on the paper; the sides of the sheets that are the paper's edges are
    // no cuts.
    const struct {
        const char* sheet;
        int columns, rows; // of the "4 a 28" sheet
        // Positions of cut lines in report pixels. Every pair of one across and one down value is
        // a cross.
        std::vector<double> acrossPx, downPx;
    } cases[] = {
        // The fixed sheet: its left margin and the stub's cut line (the card's right side is the
        // paper's); its top margin and the foot of each card.
        {emissarControl::fivePerSheet,
         0,
         0,
         {10 * pixelsPerMm, 10 * pixelsPerMm + 189.5},
         {7 * pixelsPerMm, 7 * pixelsPerMm + 210, 7 * pixelsPerMm + 420, 7 * pixelsPerMm + 630,
          7 * pixelsPerMm + 840, 7 * pixelsPerMm + 1050}},
        // The variable sheet as the layout editor holds it: 2 columns by 5 rows of 224 pixels,
        // from the paper's edges.
        {emissarControl::variableSheetChoice,
         2,
         5,
         {report::pageWidthPx / 2},
         {224, 448, 672, 896}},
        // One column: the cut between its two rows meets only the paper's edges, and is marked
        // at both ends.
        {emissarControl::variableSheetChoice,
         1,
         2,
         {5.5 * pixelsPerMm, report::pageWidthPx - 5.5 * pixelsPerMm},
         {560}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " " << c.columns << "x" << c.rows);
        CalibrationDialog* dialog = openDialogFor(c.sheet, c.columns, c.rows);
        const QImage crosses = drawnMarks(dialog->page, CalibrationPage::crosses);
        int found = 0;
        for (double xPx : c.acrossPx) {
            for (double yPx : c.downPx) {
                // Converted to millimetres to compare with inkRunsMm's results.
                const double x = xPx / pixelsPerMm, y = yPx / pixelsPerMm; // mm
                // Each arm is read 3.5 mm from the centre, past the ring.
                const auto vertical = inkRunsMm(crosses, int((y + 3.5) * 10), true);
                const auto horizontal = inkRunsMm(crosses, int((x + 3.5) * 10), false);
                // A run within 0.15 mm of the expected line counts.
                const auto near = [](const std::vector<double>& runs, double mm) {
                    return std::any_of(runs.begin(), runs.end(),
                                       [&](double r) { return std::abs(r - mm) < 0.15; });
                };
                EXPECT_TRUE(near(vertical, x)) << "cross at " << x << ", " << y;
                EXPECT_TRUE(near(horizontal, y)) << "cross at " << x << ", " << y;
                ++found;
            }
        }
        // Number of crosses checked, across times down: 12, 4 and 2 for the three cases.
        EXPECT_EQ(found, int(c.acrossPx.size() * c.downPx.size()));
        // Nothing else: every ink pixel lies within a cross's reach.
        int stray = 0;
        // Every third pixel is sampled each way, which is enough to catch any mark of real size.
        for (int py = 0; py < crosses.height(); py += 3) {
            for (int px = 0; px < crosses.width(); px += 3) {
                if (!inkAt(crosses, px, py))
                    continue;
                const double x = px / 10.0, y = py / 10.0;
                const bool onCross =
                    std::any_of(c.acrossPx.begin(), c.acrossPx.end(), [&](double a) {
                        return std::any_of(c.downPx.begin(), c.downPx.end(), [&](double d) {
                            // 5.3 mm covers the 5 mm arm, the armPx of the next test, plus the
                            // thickness of the lines.
                            return std::abs(a / pixelsPerMm - x) <= 5.3 &&
                                   std::abs(d / pixelsPerMm - y) <= 5.3;
                        });
                    });
                stray += onCross ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0);
        // Closes the dialog so the next case opens a fresh one.
        dialog->reject();
    }
}

TEST_F(CalibrationTest, OffsetsConfirmedAreKeptAndMoveEveryPrintedReport)
{
    start();
    CalibrationDialog* dialog = openDialog();
    // With no file in the folder, both offsets show zero and the PDF is not moved.
    EXPECT_EQ(dialog->horizontalBox->text(), "0,0");
    EXPECT_EQ(dialog->verticalBox->text(), "0,0");
    EXPECT_FALSE(dialog->pdfChoice->isChecked());
    dialog->horizontalBox->setText("1,5");
    dialog->verticalBox->setText("-0,8");
    // OK applies the offsets to every report and writes them to the calibration file.
    dialog->okButton->click();
    EXPECT_FALSE(dialog->isVisible());
    const report::PrintOffset kept{1.5, -0.8, false};
    for (const report::PrintOffset& o : offsetsInUse())
        EXPECT_EQ(o, kept);
    report::PrintOffset onDisk;
    // Reading the file back through the shared parser proves the disk holds what is in use.
    ASSERT_TRUE(readCalibrationText(bytesOf(calibrationFileName), onDisk));
    EXPECT_EQ(onDisk, kept);

    // The next start prints with them, and the dialog shows them.
    app.reset();
    start();
    for (const report::PrintOffset& o : offsetsInUse())
        EXPECT_EQ(o, kept);
    dialog = openDialog();
    EXPECT_EQ(dialog->horizontalBox->text(), "1,5");
    EXPECT_EQ(dialog->verticalBox->text(), "-0,8");
    // Ticking the box and confirming moves the PDF too, from then on.
    dialog->pdfChoice->setChecked(true);
    dialog->okButton->click();
    EXPECT_TRUE(fixedCardSheet().printout.printOffset.inPdf);

    // Cancelled, nothing changes.
    dialog = openDialog();
    // Cancel after typing 3 leaves 1.5 in use.
    dialog->horizontalBox->setText("3");
    dialog->cancelButton->click();
    EXPECT_EQ(fixedCardSheet().printout.printOffset.rightMm, 1.5);
}

TEST_F(CalibrationTest, ACardSheetPdfMovesByTheOffsetOnlyWhenTicked)
{
    start();
    // The callback is set before issuing, so it runs while the issued sheet is on show and exports
    // that sheet. whileOpen({}) then clears it, so later shows export nothing.
    const auto sheetPdf = [&](const QString& name) {
        std::vector<PdfPage> pdf;
        fake.viewer().whileOpen([&](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(fixedSheet(), name, {}));
            pdf = readPdfText(name);
        });
        type(emissarControl::firstCardBox, "1");
        type(emissarControl::lastCardBox, "4");
        click(emissarControl::issueButton);
        fake.viewer().whileOpen({});
        return pdf;
    };
    const auto calibrate = [&](bool inPdf) {
        CalibrationDialog* dialog = openDialog();
        dialog->horizontalBox->setText("-2,4");
        dialog->verticalBox->setText("3,1");
        dialog->pdfChoice->setChecked(inPdf);
        dialog->okButton->click();
    };
    // Three PDFs of the same four cards: with no calibration, with calibration not applied to the
    // PDF, and with it applied.
    const auto plain = sheetPdf("sem.pdf");
    calibrate(false);
    const auto notTicked = sheetPdf("nao.pdf");
    calibrate(true);
    const auto ticked = sheetPdf("sim.pdf");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(notTicked.size(), 1u);
    ASSERT_EQ(ticked.size(), 1u);
    ASSERT_EQ(ticked[0].texts(), plain[0].texts());
    // More than 40 words, so the checks cover a whole sheet, not a few lines.
    ASSERT_GT(plain[0].words.size(), 40u);
    for (size_t i = 0; i < plain[0].words.size(); ++i) {
        const QRectF was = plain[0].words[i].box;
        // Not ticked: the PDF stays where it was, though the offset is set for printing.
        EXPECT_NEAR(notTicked[0].words[i].box.left(), was.left(), 0.03);
        // Ticked: every word moves 2.4 mm left and 3.1 mm down, within 0.03.
        EXPECT_NEAR(ticked[0].words[i].box.left() - was.left(), -2.4 * pixelsPerMm, 0.03);
        EXPECT_NEAR(ticked[0].words[i].box.top() - was.top(), 3.1 * pixelsPerMm, 0.03);
    }
}

TEST_F(CalibrationTest, ABadOffsetIsRefusedAndTheOffsetInUseStays)
{
    // Starts with 1.5 mm horizontal already kept, so a refusal can be seen keeping it.
    writeFile(calibrationFileName, calibrationFileText({1.5, 0, false}));
    const QByteArray before = bytesOf(calibrationFileName);
    start();
    CalibrationDialog* dialog = openDialog();
    const struct {
        QLineEdit* box;
        const char* typed;
        const char* said;
        const char* shownAfter;
    } cases[] = {
        {dialog->horizontalBox, "abc", "Deslocamento horizontal: \"abc\" não é um deslocamento",
         "1,5"},
        {dialog->horizontalBox, "12", "Deslocamento horizontal: \"12\" está fora do intervalo",
         "1,5"},
        {dialog->verticalBox, "-0,25",
         "Deslocamento vertical: \"-0,25\" tem mais de uma casa decimal", "0,0"},
    };
    // After a refusal the box shows the offset still in use: 1,5 for horizontal and 0,0 for
    // vertical, not what was typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setText(QString::fromUtf8(c.typed));
        // The warning is expected before the click, and done() confirms it appeared.
        fake.dialogs().expectWarn("Zelvora", QString::fromUtf8(c.said));
        dialog->okButton->click();
        EXPECT_TRUE(fake.dialogs().done());
        // The dialog stays open so the value can be corrected.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(c.box->text(), c.shownAfter);
        EXPECT_EQ(fixedCardSheet().printout.printOffset, (report::PrintOffset{1.5, 0, false}));
        // Nothing is written on a refusal.
        EXPECT_EQ(bytesOf(calibrationFileName), before);
    }
    // The calibration page is refused too, and shows nothing.
    const size_t previews = fake.viewer().reports().size();
    dialog->verticalBox->setText("x");
    fake.dialogs().expectWarn("Zelvora", "Deslocamento vertical: \"x\"");
    dialog->pageButton->click();
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_EQ(fake.viewer().reports().size(), previews);
}

TEST_F(CalibrationTest, AnOffsetThatCannotBeWrittenIsNotUsed)
{
    writeFile(calibrationFileName, calibrationFileText({1.5, 0, false}));
    const QByteArray before = bytesOf(calibrationFileName);
    start();
    CalibrationDialog* dialog = openDialog();
    dialog->horizontalBox->setText("2");
    // Each step of writing the file fails in turn. Every failure must be reported and change
    // nothing.
    for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        ScopedWriteFault fault(step);
        // Every injected fault is reported with the same no-free-space message.
        fake.dialogs().expectWarn("Calibrar impressora", "não há espaço livre no disco");
        dialog->okButton->click();
        EXPECT_TRUE(fake.dialogs().done());
        EXPECT_TRUE(dialog->isVisible()) << "open, so the user can try again or cancel";
        EXPECT_EQ(bytesOf(calibrationFileName), before);
        EXPECT_EQ(fixedCardSheet().printout.printOffset.rightMm, 1.5);
    }
    // Exactly one entry containing the name: the file itself, with no temporary left behind.
    EXPECT_EQ(folderEntries().filter(calibrationFileName).size(), 1) << "no temporary left";
}

TEST_F(CalibrationTest, ADamagedFileIsReportedKeptAsideAndNoOffsetIsUsed)
{
    const QByteArray damaged("horizontal=1.5\nvertical=7,3cm\npdf=nao\n");
    writeFile(calibrationFileName, damaged);
    // Expected before start, because the file is read while the application starts.
    fake.dialogs().expectInformContaining(
        "Zelvora", "Impressora.ini não pôde ser lida (linha 2: \"7,3cm\" não é um deslocamento");
    start();
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_EQ(bytesOf("Impressora.ini.damaged"), damaged);
    // The original name is gone; the bytes now live only under ".damaged".
    EXPECT_FALSE(QFile::exists(calibrationFileName));
    // Every report runs with the default offset.
    for (const report::PrintOffset& o : offsetsInUse())
        EXPECT_EQ(o, report::PrintOffset());
}

TEST_F(CalibrationTest, TheCalibrationPageShowsTheOffsetTypedAndPrintsWithIt)
{
    start();
    // The six-card sheet, which the sheetName text must name.
    click(emissarControl::sixPerSheet);
    CalibrationDialog* dialog = openDialog();
    dialog->horizontalBox->setText("0,7");
    dialog->verticalBox->setText("-1");
    // Shows the page with the typed offsets without keeping them.
    dialog->pageButton->click();
    const RecordedReport& shown = fake.viewer().last();
    EXPECT_EQ(shown.title, "Página de calibração da impressora");
    ASSERT_EQ(shown.pages.size(), 1u);
    EXPECT_EQ(shown.pages[0].textsOf(CalibrationPage::offsetInUse),
              QStringList{"Deslocamento em uso nesta página: horizontal 0,7 mm, vertical -1,0 mm "
                          "(não aplicado ao PDF)."});
    EXPECT_EQ(
        shown.pages[0].textsOf(CalibrationPage::sheetName),
        QStringList{"Cruzes nas linhas de corte da folha: 6 cartelas por folha, com canhoto."});
    EXPECT_EQ(dialog->page.printout.printOffset, (report::PrintOffset{0.7, -1.0, false}));
    EXPECT_TRUE(dialog->isVisible());
    // Nothing is written until OK confirms.
    EXPECT_FALSE(QFile::exists(calibrationFileName)) << "kept only when confirmed";

    // Its PDF reads as it shows: the ruler numbers no cross stands on, and every text, inside
    // the sheet.
    ASSERT_TRUE(report::exportPdf(dialog->page.printout, "calibracao.pdf", {}));
    const auto pdf = readPdfText("calibracao.pdf");
    ASSERT_EQ(pdf.size(), 1u);
    const QString all = pdf[0].texts().join(' ');
    EXPECT_TRUE(all.contains("horizontal 0,7 mm, vertical -1,0 mm")) << all.toStdString();
    // Ruler numbers chosen from along the rulers. All must survive in the PDF.
    for (const char* number : {"20", "100", "200", "270"})
        EXPECT_TRUE(pdf[0].texts().contains(number)) << number;
    const QRectF sheet(0, 0, report::pageWidthPx, report::pageHeightPx);
    for (const PdfWord& w : pdf[0].words)
        EXPECT_TRUE(sheet.contains(w.box)) << w.text.toStdString();
}

// What the page is for stays readable: no cross covers a word or a ruler's mark, and every cross
// lies whole on the paper, for each sheet the crosses can show.
TEST_F(CalibrationTest, NoCrossCoversAWordOrARulerMarkAndEveryCrossLiesOnThePaper)
{
    start();
    const struct {
        const char* sheet;
        int columns, rows; // of the "4 a 28" sheet
    } cases[] = {
        {emissarControl::fourPerSheet, 0, 0},        {emissarControl::fivePerSheet, 0, 0},
        {emissarControl::sixPerSheet, 0, 0},         {emissarControl::variableSheetChoice, 2, 5},
        {emissarControl::variableSheetChoice, 4, 7}, {emissarControl::variableSheetChoice, 1, 2}};
    // Each arm reaches 5 mm from the centre, so a cross spans a 10 mm square.
    const double armPx = 5 * pixelsPerMm;
    const QRectF paper(0, 0, report::pageWidthPx, report::pageHeightPx);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " " << c.columns << "x" << c.rows);
        CalibrationDialog* dialog = openDialogFor(c.sheet, c.columns, c.rows);
        // The crosses as drawn: the centre of each, where its two arms meet.
        std::vector<QRectF> crossAreas;
        const std::vector<QLineF>& lines =
            dialog->page.printout.pageHeader.part(CalibrationPage::crosses).lines;
        // A cross is found as a horizontal line of two arms' length followed by a vertical one.
        // Its square is centred on the first line's middle.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].dy() == 0 && lines[i + 1].dx() == 0 &&
                std::abs(lines[i].length() - 2 * armPx) < 1e-6)
                crossAreas.emplace_back(lines[i].center() - QPointF(armPx, armPx),
                                        QSizeF(2 * armPx, 2 * armPx));
        }
        // At least two crosses for every sheet in the list.
        ASSERT_GE(crossAreas.size(), 2u);
        for (const QRectF& cross : crossAreas)
            EXPECT_TRUE(paper.contains(cross)) << "a cross at " << describe(cross);

        // No word of the PDF under a cross; the texts and the ruler numbers still all there.
        ASSERT_TRUE(report::exportPdf(dialog->page.printout, "calibracao.pdf", {}));
        const auto pdf = readPdfText("calibracao.pdf");
        ASSERT_EQ(pdf.size(), 1u);
        for (const QRectF& cross : crossAreas) {
            // Any PDF word inside a cross's square is a failure.
            for (const PdfWord& w : pdf[0].wordsIn(cross))
                ADD_FAILURE() << "\"" << w.text.toStdString() << "\" at " << describe(w.box)
                              << " under the cross at " << describe(cross);
        }
        const QString all = pdf[0].texts().join(' ');
        for (const char* text : {"Deslocamento em uso nesta página", "Cruzes nas linhas de corte",
                                 "5. Grave o deslocamento"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
        for (const PdfWord& w : pdf[0].words)
            EXPECT_TRUE(paper.contains(w.box)) << w.text.toStdString();

        // No tick of the rulers under a cross.
        const QImage rulers = drawnMarks(dialog->page, CalibrationPage::rulers);
        constexpr double scale = 10 / pixelsPerMm; // image pixels a report pixel
        for (const QRectF& cross : crossAreas) {
            int ink = 0;
            // Counts ruler ink inside each cross's square in image pixels. Any pixel means a tick
            // is under a cross.
            for (int py = int(cross.top() * scale); py < int(cross.bottom() * scale); ++py) {
                for (int px = int(cross.left() * scale); px < int(cross.right() * scale); ++px)
                    ink += inkAt(rulers, px, py) ? 1 : 0;
            }
            EXPECT_EQ(ink, 0) << "ruler marks under the cross at " << describe(cross);
        }
        // Closes the dialog before the next sheet.
        dialog->reject();
    }
}
