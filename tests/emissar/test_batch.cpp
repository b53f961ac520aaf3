// `emissar --pdf`: the arguments, the progress line, and the program itself run as a script
// would run it, without a display, its PDF read back against the window's.

#include "AtomicFile.h"
#include "BatchJob.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "EmissarFixture.h"
#include "EmissarProcess.h"
#include "FederalRule.h"
#include "LayoutEditor.h"
#include "PdfExport.h"
#include "PdfText.h"
#include "ProgressLine.h"
#include "SingleInstance.h"
#include "VariableCardSheet.h"
#include "WaitUntil.h"
#include "WorkingFolder.h"

#include <QCheckBox>

#include <csignal>

using namespace zelvora;

namespace {

// ---------------------------------------------------------------- the arguments

struct GoodArguments {
    // The command line handed to readBatchArguments; every field below is the value the resulting
    // BatchJob must hold for it.
    QStringList arguments;
    QString model;
    // Mixed when --mixed is given, Ascending in every other case.
    NumberOrder order;
    // Four when --sheet is absent (first case) and 0 for "4a28" (second case), so the variable
    // sheet is stored as zero cards per sheet.
    int cardsPerSheet;
    // The first and last card --cards names; a single number such as "100000" becomes the pair
    // (100000, 100000), and no --cards gives nullopt.
    std::optional<std::pair<int, int>> cards;
    // The --reprint text as typed, e.g. "17, 30-33", not parsed into numbers here.
    QString chosenCards;
    // --stack, --codes and --qr each set one of these; only the second case sets all three.
    bool stacked, checkCodes, qrCodes;
    // nullopt when --footer is absent, an empty string when it is given empty (third case), so the
    // two stay distinct.
    std::optional<QString> footer;
    QString folder; // relative to the current folder; empty for the default
};

// Runs in a temporary current folder, so relative names such as "a.pdf" and "pasta" resolve under
// it.
class BatchArgumentsTest : public TempFolder {};

// The cases mix "--opt value" with "--opt=value", put the folder first or last, and reorder
// options, and all must read the same way.
TEST_F(BatchArgumentsTest, AGoodCommandLineBecomesTheJob)
{
    // clang-format off
    const GoodArguments cases[] = {
        {{"--pdf", "a.pdf", "--model", "100x1"},
         "100x1", NumberOrder::Ascending, 4, std::nullopt, "", false, false, false,
         std::nullopt, ""},
        {{"--pdf=a.pdf", "--model", "2000X5", "--mixed", "--sheet", "4a28", "--cards", "17-230",
          "--codes", "--qr", "--stack", "--footer", "Boa sorte", "pasta"},
         "2000x5", NumberOrder::Mixed, 0, std::pair(17, 230), "", true, true, true,
         QString("Boa sorte"), "pasta"},
        {{"pasta", "--reprint", "17, 30-33", "--model=50x2", "--sheet", "6", "--pdf", "a.pdf",
          "--footer", ""},
         "50x2", NumberOrder::Ascending, 6, std::nullopt, "17, 30-33", false, false, false,
         QString(""), "pasta"},
        {{"--pdf", "a", "--model", "100000x1", "--cards", "100000", "--sheet", "5"},
         "100000x1", NumberOrder::Ascending, 5, std::pair(100000, 100000), "", false, false,
         false, std::nullopt, ""},
    };
    // clang-format on
    for (const GoodArguments& c : cases) {
        // Names the failing command line in any message below, since every case shares the same
        // checks.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case carries --pdf, which the window's command lines in
        // TheWindowKeepsItsCommandLine lack.
        EXPECT_TRUE(asksForBatch(c.arguments));
        const BatchArguments read = readBatchArguments(c.arguments);
        // Stops the test with the mistake text before *read.job is used, since an empty job cannot
        // be dereferenced.
        ASSERT_TRUE(read.job) << read.mistake.toStdString();
        const BatchJob& job = *read.job;
        // The last case names it without the ending, which is added.
        EXPECT_EQ(job.pdfFile, QDir::current().absoluteFilePath("a.pdf"));
        // Compared by short name: "2000X5" in the second case is expected back as "2000x5", so the
        // model is matched whatever the case of its x.
        EXPECT_EQ(modelShortName(*job.model), c.model);
        EXPECT_EQ(job.order, c.order);
        EXPECT_EQ(job.cardsPerSheet, c.cardsPerSheet);
        EXPECT_EQ(job.cards, c.cards);
        EXPECT_EQ(job.chosenCards, c.chosenCards);
        EXPECT_EQ(job.stacked, c.stacked);
        EXPECT_EQ(job.checkCodes, c.checkCodes);
        EXPECT_EQ(job.qrCodes, c.qrCodes);
        EXPECT_EQ(job.footer, c.footer);
        // No folder argument gives defaultWorkingFolder(); otherwise "pasta" becomes
        // <current>/pasta.
        EXPECT_EQ(job.folder, c.folder.isEmpty() ? defaultWorkingFolder()
                                                 : QDir::current().absoluteFilePath(c.folder));
        // No case in the table passes --text; the one below does.
        EXPECT_TRUE(job.cardTextFile.isEmpty());
    }
    // --text, like --pdf, is made absolute against the current folder.
    const BatchArguments withText =
        readBatchArguments({"--pdf", "a.pdf", "--model", "100x1", "--text", "texto.rtf"});
    ASSERT_TRUE(withText.job);
    EXPECT_EQ(withText.job->cardTextFile, QDir::current().absoluteFilePath("texto.rtf"));
}

TEST_F(BatchArgumentsTest, AMistakeIsNamedAndTheModelsListed)
{
    const QStringList pdf{"--pdf", "a.pdf"};
    const QStringList model100{"--pdf", "a.pdf", "--model", "100x1"};
    // Each pair is a command line and the start of its mistake; matching only the start leaves the
    // rest of the message, such as the list of models, free.
    const std::pair<QStringList, QString> cases[] = {
        {{"--model", "100x1"}, "Falta --pdf"},
        {pdf, "Falta --model: escolha um dos modelos: 50x2, 100x1, "},
        {pdf + QStringList{"--model", "7x7"}, "--model 7x7: não é um modelo do Emissar. Modelos: "},
        {pdf + QStringList{"--model", "2000"}, "--model 2000:"},
        {model100 + QStringList{"--sheet", "7"}, "--sheet 7:"},
        {model100 + QStringList{"--cards", "0-5"}, "--cards 0-5:"},
        {model100 + QStringList{"--cards", "5-3"}, "--cards 5-3:"},
        {model100 + QStringList{"--cards", "1-101"},
         "--cards 1-101: digite as cartelas como 1-100"},
        {model100 + QStringList{"--cards", "1-2-3"}, "--cards 1-2-3:"},
        {model100 + QStringList{"--reprint", "5, 5"}, "--reprint 5, 5:"},
        {model100 + QStringList{"--reprint", "101"}, "--reprint 101:"},
        {model100 + QStringList{"--reprint", " "}, "--reprint:"},
        {model100 + QStringList{"--cards", "1-5", "--reprint", "7"}, "--cards e --reprint"},
        {model100 + QStringList{"--qr"}, "--qr precisa de --codes"},
        {model100 + QStringList{"--colour", "red"}, "--colour: opção desconhecida"},
        {model100 + QStringList{"--mixed=yes"}, "--mixed=yes: opção desconhecida"},
        {model100 + QStringList{"--text"}, "--text: falta o valor"},
        {model100 + QStringList{"--model", "100x1"}, "--model: a opção foi dada mais de uma vez"},
        {model100 + QStringList{"um", "dois"}, "dois: só uma pasta de trabalho"},
    };
    // Every mistake is checked the same way: no job, no help, and a message starting as given.
    for (const auto& [arguments, mistake] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const BatchArguments read = readBatchArguments(arguments);
        // A mistake never yields a job, not even a partial one.
        EXPECT_FALSE(read.job);
        EXPECT_FALSE(read.help);
        EXPECT_TRUE(read.mistake.startsWith(mistake)) << read.mistake.toStdString();
    }
    // A model mistake lists every model.
    const QString listed = readBatchArguments(pdf + QStringList{"--model", "7x7"}).mistake;
    // Every model from allModels must appear in the one message for "7x7", not only the first few.
    for (const RaffleModel& model : allModels())
        EXPECT_TRUE(listed.contains(modelShortName(model))) << modelShortName(model).toStdString();
}

TEST_F(BatchArgumentsTest, TheWindowKeepsItsCommandLine)
{
    // Without --pdf the window keeps its own command line: nothing, a folder, or a folder with a
    // card text.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"pasta"}, QStringList{"pasta", "texto.rtf"}})
        EXPECT_FALSE(asksForBatch(arguments)) << arguments.join(' ').toStdString();
    // --help or -h asks for help even when other options follow it.
    EXPECT_TRUE(readBatchArguments({"--help"}).help);
    EXPECT_TRUE(readBatchArguments({"-h", "--model", "1x1"}).help);
}

TEST_F(BatchArgumentsTest, TheFolderComesFirstUnlessItIsTheCardText)
{
    // texto.rtf exists as a file here, and a lone argument naming it is taken as the card text,
    // not as the folder.
    writeFile("texto.rtf", "{\\rtf1 x}");
    const QString here = QDir::currentPath();
    // With two arguments the first is the folder and the rest is returned as absolute paths.
    const FolderArguments both = splitFolderArgument({"pasta", "texto.rtf"});
    EXPECT_EQ(both.folder, here + "/pasta");
    EXPECT_EQ(both.rest, QStringList{here + "/texto.rtf"}); // absolute before the move
    const FolderArguments textOnly = splitFolderArgument({"texto.rtf"});
    EXPECT_EQ(textOnly.folder, defaultWorkingFolder());
    EXPECT_EQ(textOnly.rest, QStringList{here + "/texto.rtf"});
    // No arguments at all give the folder rifa in the home folder.
    EXPECT_EQ(splitFolderArgument({}).folder, QDir::homePath() + "/rifa");

    // Both missing levels, "nova" and then "pasta", are created and the current folder moves into
    // the last.
    ASSERT_TRUE(enterWorkingFolder(here + "/nova/pasta"));
    EXPECT_EQ(QDir::currentPath(), here + "/nova/pasta");
    // A folder cannot be made under a file: the Status is false and its message names the path
    // asked for.
    const Status underAFile = enterWorkingFolder(here + "/texto.rtf/pasta");
    EXPECT_FALSE(underAFile);
    EXPECT_TRUE(underAFile.message().contains("texto.rtf/pasta"))
        << underAFile.message().toStdString();
    // enterWorkingFolder moved the current folder away; this returns to the temporary one the test
    // began in.
    ASSERT_TRUE(QDir::setCurrent(here));
}

// ---------------------------------------------------------------- the progress line

TEST(BatchProgressLine, AtMostOnceASecondAndOnlyWhenShown)
{
    // Run once writing and once not; the clock is the lambda reading `now`, so time is scripted in
    // milliseconds.
    for (bool shown : {true, false}) {
        QString written;
        QTextStream out(&written);
        qint64 now = 5000; // any start
        ProgressLine line(out, shown, [&now] { return now; });
        // At 5000 ms this sets the starting point and writes nothing.
        line.show(0, 1000);
        now += 400;
        line.show(100, 1000); // under a second in: nothing yet
        EXPECT_TRUE(written.isEmpty());
        now += 600;
        // Exactly 1000 ms after the start (6000), so the first line is written: page 250 of 1000.
        line.show(250, 1000);
        now += 999;
        // At 6999 only 999 ms have passed since the line at 6000, so nothing is written.
        line.show(400, 1000); // under a second since the last line
        now += 1;
        // At 7000 a full second has passed again; the rate is 250 pages/s either way, 500 pages in
        // 2 s or 250 more in 1 s.
        line.show(500, 1000);
        line.finish();
        out.flush();
        // Each line starts with \r so it overwrites the one before on a terminal; finish adds the
        // newline.
        if (shown) {
            EXPECT_EQ(written, "\rPágina 250 de 1000 (250 páginas/s)    "
                               "\rPágina 500 de 1000 (250 páginas/s)    \n");
        } else {
            // Not shown means nothing at all, not even the final newline from finish.
            EXPECT_TRUE(written.isEmpty());
        }
    }
}

// ---------------------------------------------------------------- the program

TEST_F(BatchRunTest, HelpAndBadArgumentsWriteNothing)
{
    // Help exits 0 and lists every option and the model 100000x1 on stdout.
    const Finished help = emissar({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--pdf", "--model", "--mixed", "--sheet", "--cards", "--reprint",
                               "--text", "--footer", "--stack", "--codes", "--qr", "100000x1"})
        EXPECT_TRUE(help.output.contains(option)) << option;
    EXPECT_TRUE(help.output.contains("cartelas por folha"));

    // A bad model with a folder argument: argument mistakes end with exit code 2, unlike the
    // failing runs below, which end with 1.
    const Finished bad = emissar({"--pdf", "a.pdf", "--model", "7x7", here("pasta")});
    EXPECT_EQ(bad.status, QProcess::NormalExit);
    EXPECT_EQ(bad.exitCode, 2);
    // Messages go to stderr prefixed "emissar: ", and the model list includes 2000x5.
    EXPECT_TRUE(bad.messages.startsWith("emissar: --model 7x7:")) << bad.messages.toStdString();
    EXPECT_TRUE(bad.messages.contains("2000x5"));
    EXPECT_TRUE(bad.output.isEmpty());
    // Hidden entries count too, so neither the folder "pasta" nor a partial PDF was left.
    EXPECT_TRUE(QDir::current()
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty()); // no folder, no PDF
    // The home folder handed to the process stays empty, so no default working folder was made
    // there.
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

// One job, as the batch is told it and as the user sets the window for it.
struct WindowJob {
    QStringList arguments;
    // The names of the window's controls clicked for this job; the batch is told the same choices
    // by `arguments`.
    const char* model;
    const char* perSheet;
    const char* order;
    // First and last card typed into the window's two card boxes.
    std::pair<int, int> cards;
    QString chosenCards;
    // `codes` sets both the check code and the QR code boxes together.
    bool stacked, codes;
    QString cardText; // a file of the test data, or none
    QString footer;   // or none
};

// Both PDFs must have the same number of pages, at least one, the same words per page, and each
// word's left and top within 0.01.
void expectSamePages(const std::vector<PdfPage>& batch, const std::vector<PdfPage>& window)
{
    ASSERT_EQ(batch.size(), window.size());
    ASSERT_FALSE(batch.empty());
    for (size_t p = 0; p < batch.size(); ++p) {
        // Asserting equal words first keeps the index w valid for both pages' word lists below.
        ASSERT_EQ(batch[p].texts(), window[p].texts()) << "page " << p + 1;
        for (size_t w = 0; w < batch[p].words.size(); ++w) {
            const QRectF a = batch[p].words[w].box, b = window[p].words[w].box;
            EXPECT_NEAR(a.left(), b.left(), 0.01)
                << "page " << p + 1 << " " << batch[p].words[w].text.toStdString();
            EXPECT_NEAR(a.top(), b.top(), 0.01)
                << "page " << p + 1 << " " << batch[p].words[w].text.toStdString();
        }
    }
}

TEST_F(BatchRunTest, ThePdfIsTheWindowsPdfOfTheSameJob)
{
    // The RTF card text loaded in the window and passed to the batch with --text.
    const QString rtf = QStringLiteral(ZELVORA_TEST_DATA "/rtf/libreoffice.rtf");
    // The card text stays in the window once loaded: the job with a text comes last.
    // clang-format off
    const WindowJob jobs[] = {
        {{"--model", "100x1", "--mixed"},
         "RB1001", emissarControl::fourPerSheet, emissarControl::mixedChoice, {1, 100}, "", false, false, "", ""},
        {{"--model", "200x5", "--sheet", "6", "--mixed", "--reprint", "17, 30-33, 199", "--stack",
          "--codes", "--footer", "Rifa da escola  —  boa sorte"},
         "RB2005", emissarControl::sixPerSheet, emissarControl::mixedChoice, {1, 200}, "17, 30-33, 199", true, true, "",
         "Rifa da escola  —  boa sorte"},
        {{"--model", "2000x5", "--sheet", "4a28", "--cards", "1-40", "--codes", "--qr",
          "--text", rtf},
         "RB20005", emissarControl::variableSheetChoice, emissarControl::ascendingChoice, {1, 40}, "", false, true, rtf, ""},
    };
    // clang-format on
    start();
    // The window runs the three jobs in turn, keeping what earlier jobs set, which is why the card
    // text job comes last.
    for (const WindowJob& job : jobs) {
        SCOPED_TRACE(job.arguments.join(' ').toStdString());
        // The window, as the user would set it.
        click(job.model);
        type(emissarControl::firstCardBox, QString::number(job.cards.first));
        type(emissarControl::lastCardBox, QString::number(job.cards.second));
        type(emissarControl::chosenCardsBox, job.chosenCards);
        click(job.order);
        click(job.perSheet);
        click(job.stacked ? emissarControl::stackSheetOrder : emissarControl::normalSheetOrder);
        // Set directly on the check boxes rather than clicked, so a box already in the wanted
        // state stays so.
        control<QCheckBox>(emissarControl::checkCodeChoice)->setChecked(job.codes);
        control<QCheckBox>(emissarControl::qrCodeChoice)->setChecked(job.codes);
        if (!job.cardText.isEmpty()) {
            ASSERT_TRUE(app->cardTextEditor->loadFrom(job.cardText));
        }
        if (!job.footer.isEmpty()) {
            // Leaving the box takes the typed footer as the user's edit.
            type(emissarControl::footerBox, job.footer);
            leave(emissarControl::footerBox);
        }
        // The variable sheet opens the layout editor after issuing instead of going straight to
        // the sheet.
        const bool variable = QString(job.perSheet) == emissarControl::variableSheetChoice;
        // While the preview is open the shown sheet is exported to janela.pdf, the window's half
        // of the comparison.
        fake.viewer().whileOpen([this](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(shownSheet(), "janela.pdf")); // as "Salvar PDF" does
        });
        click(emissarControl::issueButton);
        if (variable) {
            // Boxes placed in the editor, kept in Variaveis.cds when it closes, print there.
            LayoutEditor& editor = *app->layoutEditor;
            editor.findChild<QPushButton*>(emissarControl::cardNumberBox)->move(150, 20);
            editor.findChild<QPushButton*>(emissarControl::qrCodeBox)->move(20, 60);
            editor.findChild<QPushButton*>(emissarControl::layoutIssueButton)->click(); // "Emite"
            editor.close();
            // The batch, run in this same folder, reads this Variaveis.cds and must print the
            // moved boxes where they now are.
            ASSERT_TRUE(QFile::exists("Variaveis.cds"));
        }
        ASSERT_TRUE(QFile::exists("janela.pdf"));

        // The batch writes lote.pdf in the same folder, with the window's files and settings on
        // disk.
        const Finished batch =
            emissar(job.arguments + QStringList{"--pdf", here("lote.pdf"), here(".")});
        EXPECT_EQ(batch.exitCode, 0) << batch.messages.toStdString();
        EXPECT_FALSE(batch.messages.contains('\r')); // no progress when not on a terminal
        EXPECT_TRUE(batch.messages.contains(QStringLiteral("lote.pdf\" gravado: ")))
            << batch.messages.toStdString();
        expectSamePages(readPdfText("lote.pdf"), readPdfText("janela.pdf"));
        // Both go, so the next job's existence checks see only its own files.
        ASSERT_TRUE(QFile::remove("janela.pdf") && QFile::remove("lote.pdf"));
    }
}

TEST_F(BatchRunTest, AFileThatCannotBeReadOrWrittenEndsWithOneAndReplacesNothing)
{
    // Every failing case must leave this earlier content untouched.
    writeFile("saida.pdf", "o PDF de antes");
    writeFile("um arquivo", "");
    const QStringList job{"--model", "100x1", "--codes"};
    // Each case fails: a PDF under a missing folder, a missing card text, a new folder under a
    // file, a file as working folder, and a folder whose Chave.key cannot be used.
    const std::pair<QStringList, QString> cases[] = {
        {{"--pdf", here("nao existe/a.pdf"), "--nova-pasta", here("pasta")}, "a.pdf"},
        {{"--pdf", here("saida.pdf"), "--text", here("sumiu.rtf"), "--nova-pasta", here("pasta")},
         "sumiu.rtf"},
        {{"--pdf", here("saida.pdf"), "--nova-pasta", here("um arquivo/pasta")},
         "um arquivo/pasta\" não pôde ser criada: \"" + here("um arquivo") +
             "\" é um arquivo, não uma pasta"},
        {{"--pdf", here("saida.pdf"), here("um arquivo")}, "é um arquivo, não uma pasta"},
        {{"--pdf", here("saida.pdf"), here("chave")}, "Chave.key"},
    };
    // The last case's folder holds a key file too short to use.
    ASSERT_TRUE(QDir().mkdir("chave"));
    writeFile("chave/Chave.key", "curta"); // a key that cannot be used is never replaced
    for (const auto& [arguments, named] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Finished run = emissar(job + arguments);
        // Each failure ends normally with exit code 1 and names what failed, never a success line.
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.messages.contains(named)) << run.messages.toStdString();
        EXPECT_FALSE(run.messages.contains("gravado:"));
        EXPECT_EQ(bytesOf("saida.pdf"), "o PDF de antes");
        EXPECT_FALSE(QFile::exists("nao existe/a.pdf"));
    }
    EXPECT_EQ(bytesOf("chave/Chave.key"), "curta");
    // Only the two files the test wrote first are here: no run added a file beside them.
    EXPECT_EQ(folderEntries(), (QStringList{"saida.pdf", "um arquivo"}));
}

TEST_F(BatchRunTest, AnotherEmissarOfTheUserKeepsTheJobFromRunning)
{
    // The child gets the same runtime folder, so this process's SingleInstance and the batch's
    // look in the same place.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // Holding the first instance here stands in for an open Emissar window of the same user.
    SingleInstance window(QStringLiteral("zelvora-emissar"));
    ASSERT_TRUE(window.isFirst());
    const Finished run = emissar({"--pdf", here("a.pdf"), "--model", "100x1", here(".")});
    // The batch refuses with exit 1 and writes nothing in the folder.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.messages.contains("o Emissar já está aberto")) << run.messages.toStdString();
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(BatchRunTest, RegraFederalPrintsTheDeclaredRuleOnEveryCardOrWritesNothing)
{
    EXPECT_TRUE(emissar({"--help"}).output.contains("--regra-federal"));
    // --regra-federal only sets federalRule on the job; parsing does not check for a declared
    // rule.
    for (bool asked : {false, true}) {
        const BatchArguments read =
            readBatchArguments(QStringList{"--pdf", "a.pdf", "--model", "200x5"} +
                               (asked ? QStringList{"--regra-federal"} : QStringList{}));
        ASSERT_TRUE(read.job) << read.mistake.toStdString();
        EXPECT_EQ(read.job->federalRule, asked);
    }

    // Ten cards at five per sheet make two pages.
    const QStringList job{
        "--pdf", here("cartelas.pdf"), "--model", "200x5", "--sheet", "5", "--cards",
        "1-10",  "--regra-federal",    here(".")};
    // With no RegraFederal.cds in the folder the run ends with 1 and no PDF.
    const Finished undeclared = emissar(job);
    EXPECT_EQ(undeclared.exitCode, 1);
    EXPECT_TRUE(undeclared.messages.contains(
        "emissar: Não há regra de sorteio pela Loteria Federal declarada nesta pasta "
        "(RegraFederal.cds)."))
        << undeclared.messages.toStdString();
    EXPECT_FALSE(QFile::exists("cartelas.pdf"));

    FederalRule rule;
    rule.cards = 200;
    rule.digits = 3;
    rule.kind = FederalRuleKind::Traditional;
    rule.extraction = QDate(2026, 12, 16);
    // The rule is written as a CDS table under the name the program reads.
    ASSERT_TRUE(writeWholeFile(federalRuleFileName(), writeCds(federalRuleTable(rule))));
    const Finished declared = emissar(job);
    EXPECT_EQ(declared.exitCode, 0) << declared.messages.toStdString();
    const std::vector<PdfPage> pages = readPdfText("cartelas.pdf");
    ASSERT_EQ(pages.size(), 2u);
    const QString line = QStringLiteral(
        "Sorteio pela Loteria Federal de 16/12/2026 — últimos 3 algarismos do 1º prêmio");
    // The rule line appears five times per page, once on each card.
    EXPECT_EQ(pages[0].texts().join(' ').count(line), 5);
    EXPECT_EQ(pages[1].texts().join(' ').count(line), 5);
}

// The job has started its PDF: the hidden new file is there beside the target.
bool writingStarted(const QString& folder)
{
    // Any dot-named file counts, so a hidden file left by an earlier run would also answer true;
    // the loop in AJobStoppedHalfWayLeavesNoPdf removes those before each run.
    for (const QString& file : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (file.startsWith('.'))
            return true;
    return false;
}

TEST_F(BatchRunTest, AJobStoppedHalfWayLeavesNoPdf)
{
    ASSERT_TRUE(QDir().mkdir("saida"));
    writeFile("saida/antes.pdf", "o PDF de antes");
    // A 100000-card job, so it is still writing when the signal comes.
    const QStringList job{"--pdf", here("saida/cartelas.pdf"), "--model", "100000x1", here(".")};
    for (int signal : {SIGKILL, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        EmissarProcess running(job, runtime.path(), home.path());
        // Waits up to 120 s for the hidden file, so the signal lands while the PDF is being
        // written.
        ASSERT_TRUE(waitUntil([] { return writingStarted("saida"); }, 120000));
        ::kill(pid_t(running.process.processId()), signal);
        const Finished run = running.finish();
        EXPECT_EQ(run.status, QProcess::CrashExit); // ended by the signal, as a script sees it
        EXPECT_FALSE(QFile::exists("saida/cartelas.pdf"));
        // SIGKILL leaves the program no chance to write a message or remove its file.
        if (signal != SIGKILL) {
            EXPECT_TRUE(run.messages.contains("interrompido")) << run.messages.toStdString();
            // Asked to stop, it also takes away its unfinished file.
            EXPECT_EQ(QDir("saida").entryList(QDir::Files | QDir::Hidden),
                      QStringList{"antes.pdf"});
        }
        // A killed job cannot clean up: its hidden file goes before the next run.
        for (const QString& left : QDir("saida").entryList(QDir::Files | QDir::Hidden))
            if (left != "antes.pdf")
                QFile::remove("saida/" + left);
    }
    // No signal touched the earlier PDF in the output folder.
    EXPECT_EQ(bytesOf("saida/antes.pdf"), "o PDF de antes");
}

// An RTF card text holding `body` as it is.
QByteArray rtfOf(const QByteArray& body)
{
    // The body goes in unescaped, so "\par" in it makes paragraphs.
    return "{\\rtf1\\ansi " + body + "}";
}

TEST_F(BatchRunTest, ACardTextFarLongerThanACardShowsIsRefusedNamingTheLimit)
{
    // All three are over 20000 characters: 400000 letters, a million paragraphs, and 20001
    // letters, one over.
    const std::pair<const char*, QByteArray> texts[] = {
        {"one word of 400 000 letters", QByteArray(400000, 'A')},
        {"a million paragraphs", QByteArray("x\\par ").repeated(1000000)},
        {"one character over the limit", QByteArray(20001, 'A')},
    };
    writeFile("saida.pdf", "o PDF de antes");
    for (const auto& [what, body] : texts) {
        SCOPED_TRACE(what);
        writeFile("texto.rtf", rtfOf(body));
        const Finished run = emissar({"--pdf", here("saida.pdf"), "--model", "100x1", "--text",
                                      here("texto.rtf"), here(".")});
        EXPECT_EQ(run.exitCode, 1);
        // The message names the file and the limit, written 20.000 as in Portuguese.
        EXPECT_TRUE(run.messages.contains("emissar: Não foi possível abrir o arquivo " +
                                          here("texto.rtf") +
                                          ". O texto tem mais de 20.000 caracteres, o limite "
                                          "deste texto."))
            << run.messages.toStdString();
        // A refused text leaves the earlier PDF as it was.
        EXPECT_EQ(bytesOf("saida.pdf"), "o PDF de antes");
    }
}

TEST_F(BatchRunTest, ASignalStopsARunWithTheLongestCardTextAtOnce)
{
    ASSERT_TRUE(QDir().mkdir("saida"));
    // Just within the limit, as one word and as paragraphs: the costliest texts a card takes.
    for (const QByteArray& body : {QByteArray(19990, 'A'), QByteArray("x\\par ").repeated(9990)}) {
        writeFile("texto.rtf", rtfOf(body));
        // The 100000-card job keeps writing long enough for the signal to find it mid-run.
        EmissarProcess running({"--pdf", here("saida/cartelas.pdf"), "--model", "100000x1",
                                "--text", here("texto.rtf"), here(".")},
                               runtime.path(), home.path());
        ASSERT_TRUE(waitUntil([] { return writingStarted("saida"); }, 120000));
        ::kill(pid_t(running.process.processId()), SIGTERM);
        // A generous bound: the run stops at the next page, a few milliseconds away.
        EXPECT_TRUE(running.process.waitForFinished(15000)) << "still running 15 s after SIGTERM";
        const Finished run = running.finish();
        EXPECT_TRUE(run.messages.contains("interrompido")) << run.messages.toStdString();
        // Neither the target nor its hidden file is left in the folder.
        EXPECT_TRUE(QDir("saida").isEmpty());
    }
}

// ---------------------------------------------------------------- the wording

TEST_F(BatchRunTest, MessagesCountInTheSingularNameTheOptionsAndShowNoControlBytes)
{
    // One run: its arguments, an optional printer calibration file, the exit code and a text
    // stderr must contain.
    struct Case {
        const char* what;
        QByteArray impressoraIni; // written first when not empty
        QStringList arguments;
        int exitCode;
        QString said;
    };
    // clang-format off
    const Case cases[] = {
        {"a model typed with control bytes", {}, {"--model", "7x7\x1b[2J"}, 2,
         "emissar: --model 7x7?[2J: não é um modelo do Emissar."},
        {"one card", {}, {"--model", "100x1", "--cards", "7"}, 0,
         "gravado: 1 cartela em 1 página, "},
        {"a card number beyond every card", {},
         {"--model", "100x1", "--reprint", "99999999999999999999"}, 2,
         "emissar: --reprint 99999999999999999999: \"99999999999999999999\" está fora das "
         "cartelas deste modelo, que vão de 1 a 100."},
        {"the rule on the sheet without a footer", {},
         {"--model", "100x1", "--sheet", "4a28", "--regra-federal"}, 0,
         "emissar: aviso: A folha de 4 a 28 cartelas não tem rodapé nem a linha da regra do "
         "sorteio: --regra-federal vale só para as folhas de 4, 5 e 6 cartelas com canhoto."},
        {"no rule declared", {}, {"--model", "100x1", "--regra-federal"}, 1,
         "Declare a regra no Apurix ou tire --regra-federal."},
        {"a calibration file of bytes that are no text", QByteArray("\x1b[2J\x07" "bip\n"),
         {"--model", "100x1", "--cards", "7"}, 0,
         "(linha 1: \"?[2J?bip\" não é uma definição conhecida.)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.impressoraIni.isEmpty())
            writeFile("Impressora.ini", c.impressoraIni);
        const Finished run =
            emissar(QStringList{"--pdf", here("a.pdf")} + c.arguments + QStringList{here(".")});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.messages.toStdString();
        EXPECT_TRUE(run.messages.contains(c.said)) << run.messages.toStdString();
        EXPECT_FALSE(run.messages.contains("Imprimir a regra")) << run.messages.toStdString();
        // Each character of stderr is a newline or printable: control bytes from input come out as
        // '?', as the expected "7x7?[2J" and "?[2J?bip" show.
        for (QChar ch : run.messages)
            EXPECT_TRUE(ch == u'\n' || ch.isPrint()) << "control byte " << int(ch.unicode());
    }
}

} // namespace
