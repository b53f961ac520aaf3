#include "BatchRun.h"

#include "CardTextEditor.h"
#include "Catalogue.h"
#include "Emissar.h"
#include "EventLoopWaiter.h"
#include "Footer.h"
#include "MainWindow.h"
#include "PageLayout.h"
#include "PdfExport.h"
#include "ProgressLine.h"
#include "SystemRandom.h"
#include "WorkingFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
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
// break lines for their boxes). Nothing is asked of anyone: a question gets the answer that
// changes nothing, and a fault is counted.
class BatchDialogs : public Dialogs {
public:
    explicit BatchDialogs(QTextStream& out) : m_out(out) {}
    int faults = 0;

    void inform(const QString&, const QString& text) override
    {
        m_out << QStringLiteral("emissar: aviso: ") << text.simplified() << '\n';
        m_out.flush();
    }
    void warn(const QString&, const QString& text) override
    {
        ++faults;
        m_out << QStringLiteral("emissar: ") << text.simplified() << '\n';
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
    if (job.footer) {
        window.footerBox->setText(*job.footer);
        window.applyFooter(); // as leaving the box does
    }
}

void summarise(QTextStream& out, const BatchJob& job, const PdfSaver& saver)
{
    out << QStringLiteral("emissar: \"%1\" gravado: %2 cartelas em %3 páginas, %4 s (%5 "
                          "páginas/s).")
               .arg(QDir::toNativeSeparators(job.pdfFile))
               .arg(saver.printed.records)
               .arg(saver.printed.pageCount)
               .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                        .toString(double(saver.elapsedMs) / 1000.0, 'f', 1))
               .arg(pagesPerSecond(saver.rate))
        << '\n';
    out.flush();
}

} // namespace

int runBatchJob(const BatchJob& job, QTextStream& messages, bool showProgress)
{
    if (Status s = enterWorkingFolder(job.folder); !s) {
        messages << QStringLiteral("emissar: ") << s.message() << '\n';
        return batchExit::fileFault;
    }
    BatchDialogs dialogs(messages);
    PdfSaver saver(job.pdfFile, messages, showProgress);
    Quiet quiet;
    SystemRandom random;
    EventLoopWaiter waiter;
    Emissar emissar(
        Services{dialogs, quiet, saver, quiet, random, waiter}); // builds missing tables
    if (!job.cardTextFile.isEmpty())
        (void)emissar.cardTextEditor->loadFrom(job.cardTextFile);
    if (dialogs.faults > 0)
        return batchExit::fileFault; // a table or the card text could not be read
    if (job.footer && job.cardsPerSheet == 0)
        dialogs.inform({}, QStringLiteral("a folha de 4 a 28 cartelas não tem rodapé: --footer "
                                          "não foi usado."));
    else if (job.footer && readFooterFile())
        dialogs.inform({}, QStringLiteral("o rodapé de --footer foi substituído pela primeira "
                                          "linha de Rodape.txt da pasta, como na janela."));
    chooseAsTheJobSays(*emissar.mainWindow, job);
    emissar.mainWindow->issueCardsAsPlaced();
    if (interruptSignal != 0) {
        messages << QStringLiteral("emissar: interrompido; o PDF não foi gravado.\n");
        messages.flush(); // the program ends by the signal, before any stream is closed
        return batchExit::fileFault;
    }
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
