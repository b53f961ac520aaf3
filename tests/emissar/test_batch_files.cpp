// `emissar --pdf` and the files of its folder, run as a script runs it: the folder it works in,
// the tables it cannot read, the layout and calibration it takes from the folder.

#include "EmissarProcess.h"
#include "LayoutEditor.h"
#include "PdfText.h"
#include "PrintOrders.h"

#include <QFileInfo>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelvora;

namespace {

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// The words of the cards a PDF prints, page after page.
QStringList printedWords(const QString& pdf)
{
    // Each page's words are appended in page order, so two PDFs compare equal only when the same
    // words come in the same order. Where the pages break is not part of the comparison.
    QStringList words;
    for (const PdfPage& page : readPdfText(pdf))
        words += page.texts();
    return words;
}

// Ways a file that is there cannot be read: a folder in its place stops any user; a file no
// one may read stops all but root, for whom the case is left out.
struct Unreadable {
    // Label given to SCOPED_TRACE, so a failed expectation names the case it happened in.
    const char* how;
    // Makes the named file unreadable. It is called with a path relative to the test's working
    // folder, such as "Cart10000.cds".
    std::function<void(const QString&)> make;
    // Puts the file back as make found it. Callers compare its bytes afterwards, so undo must not
    // alter the content.
    std::function<void(const QString&)> undo;
};

std::vector<Unreadable> unreadableCases()
{
    // The folder case is in the list for every user, root included.
    std::vector<Unreadable> cases{
        {"a folder in its place",
         [](const QString& file) {
             // The real file is renamed aside under the ".guardado" suffix so undo can bring back
             // the same bytes. An empty directory then takes its name, which no user can open as a
             // file.
             ASSERT_TRUE(QFile::rename(file, file + ".guardado"));
             ASSERT_TRUE(QDir().mkdir(file));
         },
         [](const QString& file) {
             // The directory is removed first because QFile::rename does not overwrite an existing
             // name, so the rename back would fail while the directory is there.
             ASSERT_TRUE(QDir().rmdir(file));
             ASSERT_TRUE(QFile::rename(file + ".guardado", file));
         }},
    };
    // For root the list ends here with the folder case only, and a line on standard output says
    // so.
    if (runsAsRoot()) {
        std::cout << "as root a file without permissions still reads: that case is left out\n";
        return cases;
    }
    cases.push_back({"no permission to read it",
                     [](const QString& file) { ASSERT_EQ(::chmod(qPrintable(file), 0), 0); },
                     [](const QString& file) { ASSERT_EQ(::chmod(qPrintable(file), 0644), 0); }});
    return cases;
}

// Fixture name only. Everything it provides is inherited from BatchRunTest.
class BatchFilesTest : public BatchRunTest {};

TEST_F(BatchFilesTest, AMixingTableThatCannotBeReadEndsWithOneAndIsLeftAsItIs)
{
    // One argument list serves the first run, each failing run and the last run. Any difference in
    // the result then comes from the state of Cart10000.cds alone. "1-4" asks for four cards, and
    // here(".") names the working folder.
    const QStringList job{
        "--pdf", here("cartelas.pdf"), "--model", "2000x5", "--mixed", "--cards", "1-4", here(".")};
    // The first run must succeed and leave Cart10000.cds in the folder. Its bytes, read below, are
    // the reference for every case.
    const Finished first = emissar(job);
    ASSERT_EQ(first.exitCode, 0) << first.messages.toStdString();
    const QStringList printed = printedWords("cartelas.pdf");
    // The PDF is removed so a failing run that wrote one would show up as a new entry in
    // folderEntries.
    ASSERT_TRUE(QFile::remove("cartelas.pdf"));
    const QByteArray table = bytesOf("Cart10000.cds");

    for (const Unreadable& c : unreadableCases()) {
        SCOPED_TRACE(c.how);
        c.make("Cart10000.cds");
        // The snapshot is taken after make, so the directory or the changed mode belongs to the
        // baseline. Only what the run itself adds or removes can break the equality below.
        const QStringList before = folderEntries();
        const Finished run = emissar(job);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        // The failure is an ordinary exit with code 1, not a crash.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.messages.startsWith("emissar: Não foi possível ler o arquivo "
                                            "Cart10000.cds: "))
            << run.messages.toStdString();
        // The error names the file and says the mixing table was not replaced. The cause of the
        // read failure, which differs per case, follows the colon and is not checked.
        EXPECT_TRUE(run.messages.contains("A tabela de números misturados não foi substituída"));
        // No line reporting a written file may appear.
        EXPECT_FALSE(run.messages.contains("gravado:"));
        // Nothing set aside, built or printed.
        EXPECT_EQ(folderEntries(), before);
        // Undo comes before the byte check, so the check sees the real file again and proves the
        // failed run left its content alone.
        c.undo("Cart10000.cds");
        EXPECT_EQ(bytesOf("Cart10000.cds"), table);
    }
    // The cards printed from it are the cards it still gives.
    const Finished again = emissar(job);
    ASSERT_EQ(again.exitCode, 0) << again.messages.toStdString();
    EXPECT_EQ(printedWords("cartelas.pdf"), printed);
}

TEST_F(BatchFilesTest, ADamagedMixingTableIsKeptAsideRebuiltAndSaid)
{
    // A file that exists and reads, but whose content is not a table. Unlike the unreadable cases,
    // this run must succeed.
    writeFile("Cart10000.cds", "not a table");
    const Finished run = emissar({"--pdf", here("cartelas.pdf"), "--model", "2000x5", "--mixed",
                                  "--cards", "1-4", here(".")});
    EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
    // The warning names both the damaged file and the name it was moved to.
    EXPECT_TRUE(run.messages.contains("emissar: aviso: O arquivo Cart10000.cds está danificado e "
                                      "foi guardado como Cart10000.cds.damaged."))
        << run.messages.toStdString();
    // The damaged bytes are kept as they were under the ".damaged" suffix, and the run still
    // prints the PDF.
    EXPECT_EQ(bytesOf("Cart10000.cds.damaged"), "not a table");
    EXPECT_TRUE(QFile::exists("cartelas.pdf"));
}

// ---------------------------------------------------------------- the folder

struct FolderCase {
    // Label for SCOPED_TRACE.
    const char* what;
    // Runs in the shared working folder just before emissar. The cases run in order in one folder,
    // so files left by earlier cases are still there.
    std::function<void()> prepare;
    QStringList folder; // the folder arguments; none for the default
    // Also decides the PDF check in the loop: cartelas.pdf must exist after the run exactly when
    // this is 0.
    int exitCode;
    QStringList said;      // parts of what goes to the error output
    QStringList notSaid;   // parts it must not hold
    QString createdFolder; // a folder that must exist afterwards; empty when none
    QString absentFolder;  // a folder that must not exist afterwards; empty when none
};

TEST_F(BatchFilesTest, ANamedFolderIsMadeOnlyWhenAskedAndWhatIsMadeIsSaid)
{
    // Ending of the message for a folder that emissar created. Cases that must create nothing list
    // it in notSaid.
    const QString made = QStringLiteral("não existia e foi criada.");
    // Warning printed when Cart10000.cds is built in a folder that lacked it. The case with a
    // ready table expects the file name not to appear at all.
    const QString tableBuilt = QStringLiteral(
        "emissar: aviso: a tabela de números misturados Cart10000.cds não existia nesta pasta e "
        "foi criada agora");
    // The folder expected when no folder argument is given: "rifa" under home.path().
    const QString rifa = QDir(home.path()).filePath("rifa");
    // Prepares "pronta" with a first run without --mixed. The later case then finds the model's
    // table already there and must not report building one.
    const auto withTable = [this] {
        ASSERT_TRUE(QDir().mkdir("pronta"));
        const Finished r = emissar({"--pdf", here("x.pdf"), "--model", "2000x5", here("pronta")});
        ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
    };
    // clang-format off
    const FolderCase cases[] = {
        {"a mistyped folder", [] {}, {here("rifa2")}, 2,
         {"emissar: a pasta de trabalho \"" + here("rifa2") + "\" não existe, e nada foi gravado. "
          "Para começar nela uma rifa nova, com tabelas e chave novas, acrescente --nova-pasta."},
         {made}, {}, here("rifa2")},
        {"the home folder's name quoted, which the shell does not expand", [] {}, {"~/rifa"}, 2,
         {"~/rifa\" não existe", "--nova-pasta"}, {made}, {}, here("~")},
        {"a new raffle asked for", [] {}, {"--nova-pasta", here("nova")}, 0,
         {"emissar: aviso: a pasta de trabalho \"" + here("nova") + "\" " + made, tableBuilt}, {},
         here("nova"), {}},
        {"the default folder, missing", [] {}, {}, 0,
         {"emissar: aviso: a pasta de trabalho \"" + rifa + "\" " + made, tableBuilt}, {}, rifa,
         {}},
        {"a folder without the model's table", [] { ASSERT_TRUE(QDir().mkdir("vazia")); },
         {here("vazia")}, 0, {tableBuilt}, {made}, {}, {}},
        {"a folder with the model's table", withTable, {here("pronta")}, 0, {},
         {made, "Cart10000.cds"}, {}, {}},
        {"a file named as the folder", [] { writeFile("arquivo", ""); }, {here("arquivo")}, 1,
         {"emissar: A pasta de trabalho \"" + here("arquivo") + "\" é um arquivo, não uma pasta."},
         {made}, {}, {}},
    };
    // clang-format on
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that create nothing use an empty lambda, so every case goes through the same
        // steps.
        c.prepare();
        // Removes the previous case's PDF so the existence check reflects this run only. The
        // result is ignored, since the first case has no PDF to remove.
        QFile::remove("cartelas.pdf");
        // Appending c.folder last makes the folder the final argument. An empty list leaves
        // emissar to use its default folder.
        const Finished run = emissar(QStringList{"--pdf", here("cartelas.pdf"), "--model", "2000x5",
                                                 "--mixed", "--cards", "1-4"} +
                                     c.folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.messages.toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(run.messages.contains(part)) << run.messages.toStdString();
        for (const QString& part : c.notSaid)
            EXPECT_FALSE(run.messages.contains(part)) << run.messages.toStdString();
        // Failing runs, with exit 2 for a missing folder and 1 for a file in the folder's place,
        // must write no PDF. Successful runs must write one.
        EXPECT_EQ(QFile::exists("cartelas.pdf"), c.exitCode == 0);
        if (!c.createdFolder.isEmpty()) {
            // isDir rather than exists, so a plain file of that name does not pass.
            EXPECT_TRUE(QFileInfo(c.createdFolder).isDir());
        }
        if (!c.absentFolder.isEmpty()) {
            // For the quoted "~/rifa" case this checks here("~"). The tilde stays a literal name
            // relative to the working folder, and no folder of that name may be made. The mistyped
            // case checks that "rifa2" was not made.
            EXPECT_FALSE(QFileInfo::exists(c.absentFolder));
        }
    }
}

TEST_F(BatchFilesTest, MergeFilesLostBetweenTheTableAndThemComeBack)
{
    // A run without --mixed. After it the folder holds the table and both .CSV files checked
    // below.
    const QStringList job{"--pdf", here("a.pdf"), "--model", "2000x5", "--cards", "1-4", here(".")};
    ASSERT_EQ(emissar(job).exitCode, 0);
    const QByteArray mergeFile = bytesOf("RIFA2000.CSV");
    // Non-empty, so the equality after the second run cannot pass on two failed reads.
    ASSERT_FALSE(mergeFile.isEmpty());
    // A first use killed after writing the table, before its merge files.
    ASSERT_TRUE(QFile::remove("RIFA2000.CSV") && QFile::remove("RIFA10000.CSV"));
    // The table is present but both .CSV files are gone. The run must succeed and write them
    // again.
    ASSERT_EQ(emissar(job).exitCode, 0);
    // Rewritten bytes equal the first ones: the file comes from the same table.
    EXPECT_EQ(bytesOf("RIFA2000.CSV"), mergeFile);
    // Only the existence of the second file is checked.
    EXPECT_TRUE(QFile::exists("RIFA10000.CSV"));
}

// ---------------------------------------------------------------- the printer's calibration

TEST_F(BatchFilesTest, ThePrintersOffsetsOnThePdfAreSaidAndLeftOutWhenAsked)
{
    // --help must name both the calibration file and the option that turns it off.
    const Finished help = emissar({"--help"});
    EXPECT_TRUE(help.output.contains("Impressora.ini"));
    EXPECT_TRUE(help.output.contains("--sem-calibracao"));

    // Model 200x5 with four cards gives a single page, as asserted below. The PDF name is
    // prepended per run.
    const QStringList job{"--model", "200x5", "--cards", "1-4", here(".")};
    // This PDF is written before Impressora.ini exists and gives the unmoved word positions.
    ASSERT_EQ(emissar(QStringList{"--pdf", here("sem.pdf")} + job).exitCode, 0);
    // Offsets of -1.5 mm and 0.8 mm, with pdf=sim asking that the PDF be moved too. The expected
    // warning shows them with decimal commas.
    writeFile("Impressora.ini", "horizontal=-1.5\nvertical=0.8\npdf=sim\n");
    const Finished moved = emissar(QStringList{"--pdf", here("com.pdf")} + job);
    EXPECT_EQ(moved.exitCode, 0);
    EXPECT_TRUE(moved.messages.contains(
        "emissar: aviso: as páginas do PDF são deslocadas pela calibração da impressora de "
        "Impressora.ini (horizontal -1,5 mm, vertical 0,8 mm, aplicada também ao PDF); para "
        "gravar sem ela, use --sem-calibracao."))
        << moved.messages.toStdString();
    // With --sem-calibracao the file stays in the folder unused, and the run does not even mention
    // it.
    const Finished left = emissar(QStringList{"--pdf", here("sem2.pdf"), "--sem-calibracao"} + job);
    EXPECT_EQ(left.exitCode, 0);
    EXPECT_FALSE(left.messages.contains("Impressora.ini")) << left.messages.toStdString();
    // The option neither edits nor removes the file.
    EXPECT_EQ(bytesOf("Impressora.ini"), "horizontal=-1.5\nvertical=0.8\npdf=sim\n");

    const std::vector<PdfPage> plain = readPdfText("sem.pdf"), offset = readPdfText("com.pdf"),
                               without = readPdfText("sem2.pdf");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(offset.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    // The same words in the same order, so words[w] is the same word in all three PDFs and boxes
    // can be compared by index.
    ASSERT_EQ(plain[0].texts(), offset[0].texts());
    ASSERT_EQ(plain[0].texts(), without[0].texts());
    // Converts the offsets in millimetres to the units of the PDF word boxes.
    const double mm = report::pixelsPerMm;
    for (size_t w = 0; w < plain[0].words.size(); ++w) {
        const QRectF a = plain[0].words[w].box;
        // -1.5 mm moves every word 1.5 mm left. 0.8 mm moves it down, so its top grows by 0.8 mm.
        // The 0.1 tolerance covers rounding in the PDF.
        EXPECT_NEAR(offset[0].words[w].box.left(), a.left() - 1.5 * mm, 0.1);
        EXPECT_NEAR(offset[0].words[w].box.top(), a.top() + 0.8 * mm, 0.1);
        // Without calibration the boxes must match the plain PDF within 0.01, much tighter than
        // for the moved ones.
        EXPECT_NEAR(without[0].words[w].box.left(), a.left(), 0.01);
        EXPECT_NEAR(without[0].words[w].box.top(), a.top(), 0.01);
    }
}

// ---------------------------------------------------------------- the "4 a 28" layout

class BatchLayoutTest : public BatchFilesTest {
protected:
    // Variaveis.cds as the layout editor keeps it, with "Numero 1" placed at `numberOne`.
    void placeNumberOne(QPoint numberOne)
    {
        // Builds the application and walks it to the variable sheet's layout editor through the
        // shown clicks.
        start();
        click("RB2005");
        click(emissarControl::variableSheetChoice);
        click(emissarControl::issueButton);
        // move uses the button's parent coordinates. A point such as {5000, 10} lies far past the
        // card's right side.
        app->layoutEditor->findChild<QPushButton*>(emissarControl::numberBox(1))->move(numberOne);
        // Closing the editor is followed by the check that Variaveis.cds exists on disk.
        app->layoutEditor->close();
        // Destroys the application, so the batch run that follows has only the file on disk to go
        // by.
        app.reset();
        ASSERT_TRUE(QFile::exists("Variaveis.cds"));
    }
};

TEST_F(BatchLayoutTest, ALayoutThatDoesNotReadOrPlacesBoxesOffTheCardIsSaidAndPrintsTheNumbers)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // A part of the warning the run must print.
        QString said;
    };
    // clang-format off
    const Case cases[] = {
        {"damaged", [] { writeFile("Variaveis.cds", "not a table"); },
         "emissar: aviso: O arquivo Variaveis.cds está danificado: "},
        {"not readable", [] { ASSERT_TRUE(QDir().mkdir("Variaveis.cds")); },
         "emissar: aviso: Não foi possível ler o arquivo Variaveis.cds: é uma pasta, não um "
         "arquivo. O arquivo não foi alterado. Os quadros da folha de 4 a 28 cartelas ficam nas "
         "posições iniciais."},
        {"a box off the card", [this] { placeNumberOne({5000, 10}); },
         "emissar: aviso: O quadro \"Numero 1\" estava fora da cartela e foi trazido para dentro "
         "dela, onde é impresso."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case prepares Variaveis.cds in its own way. The cleanup at the end of the loop
        // removes what it left.
        c.prepare();
        // "4a28" selects the variable sheet, whose layout is read from Variaveis.cds. Ten cards
        // fit on one page.
        const Finished run = emissar({"--pdf", here("folha.pdf"), "--model", "200x5", "--sheet",
                                      "4a28", "--cards", "1-10", here(".")});
        // Every layout problem here is only a warning: the run still ends with 0.
        EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
        EXPECT_TRUE(run.messages.contains(c.said)) << run.messages.toStdString();
        // Every card prints its first number, on the page.
        const std::vector<PdfPage> pages = readPdfText("folha.pdf");
        ASSERT_EQ(pages.size(), 1u);
        // "001" and "010" are the first numbers of the first and last cards. Both must print,
        // whatever happened to the layout.
        for (const char* number : {"001", "010"})
            EXPECT_TRUE(pages[0].texts().contains(number)) << number;
        // The page in report pixels. A word outside it would mean a box stayed off the card.
        const QRectF sheet(0, 0, report::pageWidthPx, report::pageHeightPx);
        for (const PdfWord& w : pages[0].words)
            EXPECT_TRUE(sheet.contains(w.box)) << w.text.toStdString();
        // All three removals run in every case, since each case leaves a different one. Removals
        // of what is not there fail and are ignored.
        QDir().rmdir("Variaveis.cds");
        QFile::remove("Variaveis.cds");
        QFile::remove("Variaveis.cds.damaged");
    }
}

// ---------------------------------------------------------------- the record of print orders

TEST_F(BatchFilesTest, EveryPdfRecordsTheOrderItsCardsWerePrintedIn)
{
    // Shared by all three runs, with the folder as the last argument.
    const QStringList model{"--model", "2000x5", here(".")};
    // Cards 1 to 500 in ascending order, then 301 to 400 mixed. The later run replaces the middle
    // of the first, which splits into two runs around it.
    ASSERT_EQ(emissar(QStringList{"--pdf", here("a.pdf"), "--cards", "1-500"} + model).exitCode, 0);
    ASSERT_EQ(emissar(QStringList{"--pdf", here("b.pdf"), "--cards", "301-400", "--mixed"} + model)
                  .exitCode,
              0);
    PrintOrders orders;
    ASSERT_TRUE(PrintOrders::readFile(PrintOrders::fileName(), orders));
    // runsOf takes the model's size, 2000 here. The runs are listed by first card.
    EXPECT_EQ(orders.runsOf(2000), (std::vector<PrintedRun>{{1, 300, NumberOrder::Ascending},
                                                            {301, 400, NumberOrder::Mixed},
                                                            {401, 500, NumberOrder::Ascending}}));
    // Chosen cards count as printed too, each in its order.
    ASSERT_EQ(
        emissar(QStringList{"--pdf", here("c.pdf"), "--reprint", "17, 450-451", "--mixed"} + model)
            .exitCode,
        0);
    // Reads the record again into the same object. The expected text shows the reprinted 17 and
    // 450-451 cutting the ascending runs around them.
    ASSERT_TRUE(PrintOrders::readFile(PrintOrders::fileName(), orders));
    // printedRunsText writes each run as its range and its order's name, joined by "; ". A
    // one-card run has no dash, as "17" shows.
    EXPECT_EQ(printedRunsText(orders.runsOf(2000)),
              "1-16 crescente; 17 misturada; 18-300 crescente; 301-400 misturada; 401-449 "
              "crescente; 450-451 misturada; 452-500 crescente");
}

TEST_F(BatchFilesTest, ARecordThatCannotBeReadIsNeverReplacedAndADamagedOneIsKeptAside)
{
    // A 200x5 model, so its runs are asked for with runsOf(200).
    const QStringList job{"--pdf", here("a.pdf"), "--model", "200x5", "--cards", "1-4", here(".")};
    for (const Unreadable& c : unreadableCases()) {
        SCOPED_TRACE(c.how);
        // Each case first writes a fresh record. The record is removed at the end of the loop, so
        // the next case starts the same way.
        ASSERT_EQ(emissar(job).exitCode, 0);
        const QByteArray record = bytesOf(PrintOrders::fileName());
        ASSERT_FALSE(record.isEmpty());
        c.make(PrintOrders::fileName());
        const Finished run = emissar(job);
        // The cards are issued but the record could not be read. Exit code 1 tells that apart from
        // a full success.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.messages.contains(
            "emissar: As cartelas foram emitidas, mas a ordem dos seus números (crescente) não "
            "foi registrada em OrdemCartelas.cds, onde o Apurix a procura para achar a cartela "
            "de cada número: Não foi possível ler o arquivo OrdemCartelas.cds: "))
            << run.messages.toStdString();
        // The unreadable record is left as it was, which the byte check after undo confirms.
        EXPECT_TRUE(run.messages.contains("O arquivo não foi substituído."));
        c.undo(PrintOrders::fileName());
        EXPECT_EQ(bytesOf(PrintOrders::fileName()), record);
        ASSERT_TRUE(QFile::remove(PrintOrders::fileName()));
    }

    // Damaged content, unlike an unreadable file, is moved aside and a new record is started. The
    // run ends with 0.
    writeFile(PrintOrders::fileName(), "not a table");
    const Finished run = emissar(job);
    EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains("foi guardado como OrdemCartelas.cds.damaged. Um novo "
                                      "registro da ordem das cartelas foi começado com as "
                                      "cartelas emitidas agora."))
        << run.messages.toStdString();
    EXPECT_EQ(bytesOf("OrdemCartelas.cds.damaged"), "not a table");
    PrintOrders orders;
    ASSERT_TRUE(PrintOrders::readFile(PrintOrders::fileName(), orders));
    // The new record holds only this run's cards, 1 to 4.
    EXPECT_EQ(printedRunsText(orders.runsOf(200)), "1-4 crescente");
}

} // namespace
