#include "BatchRun.h"

#include "CardIssuer.h"
#include "CardLayoutFile.h"
#include "CardList.h"
#include "CardTextFile.h"
#include "Catalogue.h"
#include "FixedCardSheet.h"
#include "Footer.h"
#include "MixingTables.h"
#include "PageLayout.h"
#include "PdfExport.h"
#include "PrintableText.h"
#include "PrinterCalibration.h"
#include "ProgressLine.h"
#include "WorkingFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextDocument>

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

// The cards as the job names them: a list to reprint, an interval, or all the model's.
IssuedCards cardsOfJob(const BatchJob& job)
{
    const SheetOrder sheetOrder = job.stacked ? SheetOrder::CutAndStack : SheetOrder::Normal;
    std::vector<int> chosen;
    if (!job.chosenCards.trimmed().isEmpty() &&
        readCardList(job.chosenCards, job.model->n, chosen))
        return chosenCards(*job.model, std::move(chosen), job.order, sheetOrder);
    const auto [first, last] = job.cards.value_or(std::pair(1, job.model->n));
    return IssuedCards{job.model, first, last, job.order, sheetOrder, {}};
}

// The issuing as the main window would describe it with the job's choices: the footer as
// typed (or as designed), the card text read, the "4 a 28" layout as last placed.
IssuingJob issuingOf(const BatchJob& job, const QTextDocument& cardText, const CardLayout& layout,
                     const report::PrintOffset& offset)
{
    IssuingJob issuing;
    issuing.cards = cardsOfJob(job);
    issuing.cardsPerSheet = job.cardsPerSheet;
    issuing.footer = job.footer.value_or(designedFooterText());
    issuing.checkCodes = job.checkCodes;
    issuing.qrCodes = job.checkCodes && job.qrCodes;
    issuing.federalRule = job.federalRule;
    issuing.cardText = &cardText;
    issuing.printOffset = offset;
    issuing.layout = layout;
    choosePrintedBoxes(issuing.layout, job.model->k, issuing.checkCodes, issuing.qrCodes);
    return issuing;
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
report::PrintOffset tellWhatTheFolderGives(const BatchJob& job, const MixingTables& tables,
                                           const report::PrintOffset& offset, BatchDialogs& dialogs)
{
    if (tables.built(job.model->m))
        dialogs.inform({}, QStringLiteral("a tabela de números misturados %1 não existia nesta "
                                          "pasta e foi criada agora: guarde-a com as cartelas "
                                          "impressas.")
                               .arg(numberSpaceOfSize(job.model->m)->mixingTable));
    if (!offset.inPdf || (offset.rightMm == 0 && offset.downMm == 0))
        return offset;
    if (job.withoutCalibration)
        return {};
    dialogs.inform(
        {}, QStringLiteral("as páginas do PDF são deslocadas pela calibração da "
                           "impressora de %1 (horizontal %2 mm, vertical %3 mm, "
                           "aplicada também ao PDF); para gravar sem ela, use "
                           "--sem-calibracao.")
                .arg(calibrationFileName, offsetText(offset.rightMm), offsetText(offset.downMm)));
    return offset;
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
    // What the windows read at their start: the tables (built when missing; only the model's is
    // read), the printer's calibration, the layout of the "4 a 28" sheet.
    MixingTables tables;
    QStringList notices;
    QString problem;
    const bool opened = tables.open(notices, problem, job.model->m);
    for (const QString& notice : notices)
        dialogs.inform({}, notice);
    if (!opened) {
        dialogs.warn({}, problem);
        return batchExit::fileFault;
    }
    const CalibrationReading calibration = readCalibrationFile();
    if (!calibration.notice.isEmpty())
        dialogs.inform({}, calibration.notice);
    const LayoutStart layout = readLayoutFile();
    if (!layout.notice.isEmpty())
        dialogs.inform({}, layout.notice);
    QTextDocument cardText;
    cardText.setDefaultFont(defaultCardTextFont());
    if (!job.cardTextFile.isEmpty()) {
        if (Status read = readCardTextFile(job.cardTextFile, cardText); !read) {
            dialogs.warn({}, read.message());
            return batchExit::fileFault;
        }
    }
    if (interruptSignal != 0)
        return stoppedBySignal(messages);
    const report::PrintOffset offset =
        tellWhatTheFolderGives(job, tables, calibration.offset, dialogs);
    if (job.footer && job.cardsPerSheet == 0)
        dialogs.inform({}, QStringLiteral("a folha de 4 a 28 cartelas não tem rodapé: --footer "
                                          "não foi usado."));
    else if (job.footer && readFooterFile())
        dialogs.inform({}, QStringLiteral("o rodapé de --footer foi substituído pela primeira "
                                          "linha de Rodape.txt da pasta, como na janela."));

    PdfSaver saver(job.pdfFile, messages, showProgress);
    CardIssuer issuer(dialogs, saver, tables);
    issuer.federalRuleChoiceName = QStringLiteral("--regra-federal");
    issuer.federalRuleLeaveOut = QStringLiteral("tire --regra-federal");
    IssuingJob issuing = issuingOf(job, cardText, layout.layout, offset);
    if (issuer.prepare(issuing)) {
        if (issuing.variableSheet()) {
            if (const QString moved = bringBoxesInside(issuing.layout); !moved.isEmpty())
                dialogs.inform({}, moved);
        }
        (void)issuer.print(issuing);
    }
    if (interruptSignal != 0)
        return stoppedBySignal(messages);
    if (!saver.saved || dialogs.faults > 0)
        return batchExit::fileFault; // the message says why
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
