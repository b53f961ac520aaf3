#include "BatchRun.h"

#include "CardTextEditor.h"
#include "Catalogue.h"
#include "Emissar.h"
#include "EventLoopWaiter.h"
#include "Footer.h"
#include "MainWindow.h"
#include "PageLayout.h"
#include "PdfExport.h"
#include "PrintableText.h"
#include "PrinterCalibration.h"
#include "ProgressLine.h"
#include "SystemRandom.h"
#include "WorkingFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <csignal>

namespace zelvora {

namespace {

volatile std::sig_atomic_t interruptSignal = 0;

void noteInterrupt(int signal)
{
    interruptSignal = signal;
}

// The windows' questions and notices, on the error output, one per line (the windows' texts
// break lines for their boxes) and never with a control byte a file or a name brought in.
// Nothing is asked of anyone: a question gets the answer that changes nothing, and a fault is
// counted.
class BatchDialogs : public Dialogs {
public:
    explicit BatchDialogs(QTextStream& out) : m_out(out) {}
    int faults = 0;

    void inform(const QString&, const QString& text) override
    {
        m_out << QStringLiteral("emissar: aviso: ") << printableText(text.simplified()) << '\n';
        m_out.flush();
    }
    void warn(const QString&, const QString& text) override
    {
        ++faults;
        m_out << QStringLiteral("emissar: ") << printableText(text.simplified()) << '\n';
        m_out.flush();
    }
    bool askYesNo(const QString&, const QString&, bool) override { return false; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
    int choose(const QString&, const QString&, const QStringList&, int) override { return -1; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    bool setUpPrinter(QPrinter&) override { return false; }

private:
    QTextStream& m_out;
};

// Where the window would show the preview, the batch saves it as "Salvar PDF" does.
class PdfSaver : public ReportViewer {
public:
    PdfSaver(QString file, QTextStream& messages, bool showProgress)
        : m_file(std::move(file)), m_messages(messages), m_showProgress(showProgress)
    {
    }
    std::optional<Status> saved; // once a sheet was issued
    report::Pagination printed;  // the cards and pages of the sheet saved
    qint64 elapsedMs = 0;
    double rate = 0; // pages per second

    void preview(report::Report& report) override
    {
        printed = report::paginate(report);
        QElapsedTimer clock;
        clock.start();
        ProgressLine progress(m_messages, m_showProgress, [&clock] { return clock.elapsed(); });
        saved = report::exportPdf(report, m_file, [&](int done, int total) {
            progress.show(done, total);
            return interruptSignal == 0;
        });
        progress.finish();
        elapsedMs = progress.elapsedMs();
        rate = progress.rate(printed.pageCount);
    }

private:
    QString m_file;
    QTextStream& m_messages;
    bool m_showProgress;
};

struct Quiet : Sounds, Browser {
    void play(const QString&) override {}
    bool openUrl(const QUrl&) override { return false; }
};

QRadioButton* sheetChoice(MainWindow& window, int cardsPerSheet)
{
    switch (cardsPerSheet) {
    case 4:
        return window.fourPerSheet;
    case 5:
        return window.fivePerSheet;
    case 6:
        return window.sixPerSheet;
    default:
        return window.variableSheetChoice;
    }
}

// The main window's controls as a user would set them for this job.
void chooseAsTheJobSays(MainWindow& window, const BatchJob& job)
{
    for (QRadioButton* button : window.modelButtons) {
        if (button->objectName() == job.model->controlName)
            button->setChecked(true); // fills the card and number boxes
    }
    if (job.cards) {
        window.firstCardBox->setText(QString::number(job.cards->first));
        window.lastCardBox->setText(QString::number(job.cards->second));
    }
    window.chosenCardsBox->setText(job.chosenCards);
    (job.order == NumberOrder::Mixed ? window.mixedChoice : window.ascendingChoice)
        ->setChecked(true);
    sheetChoice(window, job.cardsPerSheet)->setChecked(true);
    (job.stacked ? window.stackSheetOrder : window.normalSheetOrder)->setChecked(true);
    window.checkCodeChoice->setChecked(job.checkCodes);
    window.qrCodeChoice->setChecked(job.qrCodes);
    window.federalRuleChoice->setChecked(job.federalRule);
    window.federalRuleChoiceName = QStringLiteral("--regra-federal");
    window.federalRuleLeaveOut = QStringLiteral("tire --regra-federal");
    if (job.footer) {
        window.footerBox->setText(*job.footer);
        window.applyFooter(); // as leaving the box does
    }
}

// "1 cartela", "2 cartelas".
QString counted(int count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

void summarise(QTextStream& out, const BatchJob& job, const PdfSaver& saver)
{
    out << QStringLiteral("emissar: \"%1\" gravado: %2 em %3, %4 s (%5 páginas/s).")
               .arg(QDir::toNativeSeparators(job.pdfFile),
                    counted(saver.printed.records, QStringLiteral("cartela"),
                            QStringLiteral("cartelas")),
                    counted(saver.printed.pageCount, QStringLiteral("página"),
                            QStringLiteral("páginas")),
                    QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(double(saver.elapsedMs) / 1000.0, 'f', 1),
                    pagesPerSecond(saver.rate))
        << '\n';
    out.flush();
}

// Moves into the job's folder. A folder named on the command line is made only when the job
// asks for a new raffle, so that a mistyped name never starts one; the default folder is made
// when missing. Either making is said.
int enterJobFolder(const BatchJob& job, BatchDialogs& dialogs)
{
    const QString shown = QDir::toNativeSeparators(job.folder);
    const bool missing = !QFileInfo::exists(job.folder);
    if (missing && job.folderNamed && !job.newFolder) {
        dialogs.warn({}, QStringLiteral("a pasta de trabalho \"%1\" não existe, e nada foi "
                                        "gravado. Para começar nela uma rifa nova, com tabelas e "
                                        "chave novas, acrescente --nova-pasta.")
                             .arg(shown));
        return batchExit::badArguments;
    }
    if (Status s = enterWorkingFolder(job.folder); !s) {
        dialogs.warn({}, s.message());
        return batchExit::fileFault;
    }
    if (missing)
        dialogs.inform(
            {}, QStringLiteral("a pasta de trabalho \"%1\" não existia e foi criada.").arg(shown));
    return batchExit::written;
}

// What the start made or found in the folder that changes the printed cards, said; the
// printer's offsets are left out when the job asks.
void tellWhatTheFolderGives(const BatchJob& job, MainWindow& window, BatchDialogs& dialogs)
{
    if (window.builtMixingTable(job.model->m))
        dialogs.inform({}, QStringLiteral("a tabela de números misturados %1 não existia nesta "
                                          "pasta e foi criada agora: guarde-a com as cartelas "
                                          "impressas.")
                               .arg(numberSpaceOfSize(job.model->m)->mixingTable));
    const report::PrintOffset offset = window.printOffset();
    if (!offset.inPdf || (offset.rightMm == 0 && offset.downMm == 0))
        return;
    if (job.withoutCalibration) {
        window.usePrintOffset({});
        return;
    }
    dialogs.inform(
        {}, QStringLiteral("as páginas do PDF são deslocadas pela calibração da "
                           "impressora de %1 (horizontal %2 mm, vertical %3 mm, "
                           "aplicada também ao PDF); para gravar sem ela, use "
                           "--sem-calibracao.")
                .arg(calibrationFileName, offsetText(offset.rightMm), offsetText(offset.downMm)));
}

int stoppedBySignal(QTextStream& messages)
{
    messages << QStringLiteral("emissar: interrompido; o PDF não foi gravado.\n");
    messages.flush(); // the program ends by the signal, before any stream is closed
    return batchExit::fileFault;
}

} // namespace

int runBatchJob(const BatchJob& job, QTextStream& messages, bool showProgress)
{
    BatchDialogs dialogs(messages);
    if (const int entered = enterJobFolder(job, dialogs); entered != batchExit::written)
        return entered;
    PdfSaver saver(job.pdfFile, messages, showProgress);
    Quiet quiet;
    SystemRandom random;
    EventLoopWaiter waiter;
    Emissar emissar(
        Services{dialogs, quiet, saver, quiet, random, waiter}); // builds missing tables
    if (dialogs.faults > 0)
        return batchExit::fileFault; // a table could not be read
    if (!job.cardTextFile.isEmpty())
        (void)emissar.cardTextEditor->loadFrom(job.cardTextFile);
    if (interruptSignal != 0)
        return stoppedBySignal(messages);
    if (dialogs.faults > 0)
        return batchExit::fileFault; // the card text could not be read
    tellWhatTheFolderGives(job, *emissar.mainWindow, dialogs);
    if (job.footer && job.cardsPerSheet == 0)
        dialogs.inform({}, QStringLiteral("a folha de 4 a 28 cartelas não tem rodapé: --footer "
                                          "não foi usado."));
    else if (job.footer && readFooterFile())
        dialogs.inform({}, QStringLiteral("o rodapé de --footer foi substituído pela primeira "
                                          "linha de Rodape.txt da pasta, como na janela."));
    chooseAsTheJobSays(*emissar.mainWindow, job);
    emissar.mainWindow->issueCardsAsPlaced();
    if (interruptSignal != 0)
        return stoppedBySignal(messages);
    if (!saver.saved || dialogs.faults > 0)
        return batchExit::fileFault; // the window's message says why
    if (!*saver.saved) {
        dialogs.warn({}, saver.saved->message());
        return batchExit::fileFault;
    }
    summarise(messages, job, saver);
    return batchExit::written;
}

void catchInterrupts()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, noteInterrupt);
}

void endInterruptedRun()
{
    if (const int signal = interruptSignal; signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

} // namespace zelvora
