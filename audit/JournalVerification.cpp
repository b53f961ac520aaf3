/*
 * Checks a raffle folder from the command line and builds a Portuguese report with one of three
 * results. The journal is read once, and an observer re-checks each draw as its line goes by,
 * using the state of the lines before it. After the read, the folder's files are set against the
 * journal's last state: the chain, the validations file, and the model and federal rule files.
 * Faults the journal recorded, the head kept on this computer and any --ate anchor are checked
 * too. All findings go into one Report, whose result only ever gets worse, and are joined in a
 * fixed order at the end.
 */
#include "JournalVerification.h"

#include "AuditJournal.h"
#include "Catalogue.h"
#include "DrawVerification.h"
#include "FederalRule.h"
#include "FileNames.h"
#include "JournalFile.h"
#include "KeptJournal.h"
#include "RaffleFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zelvora {

namespace {

const QString kJournalFile = journalFileName();
const QString kValidationsFile = validationsFileName();
// The draws listed one by one; beyond them (never in a real raffle) only counted.
constexpr int kListedDraws = 1000;

// Builds one draw's two report lines: where it sits, when, how the number was drawn, which card it
// fell on, and the line's hash.
QString describeDraw(const RecordedDraw& draw)
{
    const DrawResult& r = draw.result;
    // With no model the digit count is 0, and the number is printed as a plain integer instead of
    // through formatNumber; the same happens for a number below 1.
    const int digits = draw.model ? shapeFromCardCount(draw.model->cards).d : 0;
    const QString number =
        digits > 0 && r.number >= 1 ? formatNumber(r.number, digits) : QString::number(r.number);
    // A federal draw is named as such even if bySystem is also set; only a draw that is neither
    // federal nor by the system counts as manual.
    QString how =
        r.federal ? QStringLiteral("pela Loteria Federal, extração de %1")
                        .arg(extractionDateText(r.federal->rule.extraction))
        : r.bySystem
            ? QStringLiteral("pelo sistema, linha %1 de %2 da lista").arg(r.row).arg(r.listSize)
            : QStringLiteral("manual, algarismos digitados %1").arg(r.digits);
    QString card = QStringLiteral("Fora (nenhuma cartela tem o número)");
    // A card of 0 or less means no card holds the number. A validated card names its batch and
    // entry only when the batch is above 0.
    if (r.card > 0) {
        card = QStringLiteral("cartela %1 (%2), ").arg(r.card).arg(r.numbers);
        card += r.validated ? (r.batch > 0 ? QStringLiteral("validada no lote %1, lançamento %2")
                                                 .arg(r.batch)
                                                 .arg(r.entry)
                                           : QStringLiteral("validada"))
                            : QStringLiteral("não validada");
    }
    // The first arg fills %1 with the line number; the multi-argument arg then fills %2 to %6 in
    // order: time, method, number, card text, hash.
    return QStringLiteral("  linha %1, %2: sorteio %3; número %4; %5.\n    hash da linha: %6")
        .arg(draw.line)
        .arg(draw.time, how, number, card, QString::fromLatin1(draw.hash));
}

// A one-line report for the early exits, where nothing else in the folder can be checked.
FolderVerification unreadable(const QString& text)
{
    return {FolderVerification::Unreadable, {text}};
}

// The report's parts, kept apart while the journal is read and joined at the end.
struct Report {
    // Starts at Holds and only gets worse. After broken() then cannotCheck() it stays Broken.
    // After cannotCheck() then broken() it ends Broken.
    FolderVerification::Result result = FolderVerification::Holds;
    QStringList problems; // what breaks, first the first found
    QStringList holding;  // what was found to hold
    QStringList draws;
    int drawCount = 0;

    // Something changed outweighs something that could not be read.
    void broken(const QString& text)
    {
        problems << text;
        result = FolderVerification::Broken;
    }
    void cannotCheck(const QString& text)
    {
        problems << text;
        if (result == FolderVerification::Holds)
            result = FolderVerification::Unreadable;
    }
};

// Every draw is re-checked as its line is read, with the state the lines before it gave.
JournalObserver drawChecker(DrawCheckFolder& folder, Report& report)
{
    // Captures folder and report by reference, so both must outlive the journal read; verifyFolder
    // keeps both as locals across readJournalFile. Non-draw events are skipped. A draw that fails
    // is a break, one that cannot be checked only marks the report unreadable, and any other
    // result adds nothing to the problems.
    return [&folder, &report](int line, const QString& time, const QByteArray& hash,
                              JournalEvent event, const QJsonObject& data,
                              const JournalState& before) {
        if (!isDrawEvent(event))
            return;
        const RecordedDraw draw = recordedDraw(line, time, hash, event, data, before);
        const DrawCheck check = recheckDraw(folder, draw);
        if (++report.drawCount <= kListedDraws)
            report.draws << describeDraw(draw) << check.lines;
        if (check.result == DrawCheck::Fails)
            report.broken(QStringLiteral("O sorteio da linha %1 não confere com a pasta (veja "
                                         "abaixo).")
                              .arg(line));
        else if (check.result == DrawCheck::CannotCheck)
            report.cannotCheck(QStringLiteral("O sorteio da linha %1 não pôde ser conferido (veja "
                                              "abaixo).")
                                   .arg(line));
    };
}

void checkChain(const JournalReading& journal, Report& report)
{
    if (!journal.badLines.empty()) {
        const BadLine& first = journal.badLines.front();
        report.broken(QStringLiteral("%1: a linha %2 não confere: %3.")
                          .arg(kJournalFile)
                          .arg(first.line)
                          .arg(first.reason));
    } else if (journal.partialBytes > 0) {
        report.broken(QStringLiteral("%1: a linha %2 está incompleta (gravação interrompida).")
                          .arg(kJournalFile)
                          .arg(journal.lines + 1));
    } else {
        report.holding << QStringLiteral("%1: %2 linhas, encadeamento íntegro.")
                              .arg(kJournalFile)
                              .arg(journal.lines);
    }
}

// ValRifa.cds against the journal's last state; a file that lost the last entries (a crash
// between the journal and the file) is told apart from one changed outside the program.
void checkValidations(const JournalState& state, const ListDigest& found, Report& report)
{
    // An exact match of count and hash holds. Otherwise the entries are searched in order for one
    // whose digest before it was written equals the file's. That means the file stopped just
    // before that entry, and every entry from it to the last is missing.
    if (found == state.validated) {
        report.holding << QStringLiteral("%1: %2 cartelas validadas, hash %3, confere com o "
                                         "registro (linha %4).")
                              .arg(kValidationsFile)
                              .arg(found.count)
                              .arg(QString::fromLatin1(found.hash))
                              .arg(state.validatedLine);
        return;
    }
    for (const JournalEntry& entry : state.entries)
        if (entry.before == found) {
            const int last = state.entries.back().line;
            report.broken(
                QStringLiteral("%1 não tem %2 do registro: o programa parou entre o "
                               "registro e o arquivo. O Apurix a completa quando for "
                               "aberto nesta pasta.")
                    .arg(kValidationsFile, entry.line == last
                                               ? QStringLiteral("a entrada da linha %1").arg(last)
                                               : QStringLiteral("as entradas das linhas %1 a %2")
                                                     .arg(entry.line)
                                                     .arg(last)));
            return;
        }
    report.broken(QStringLiteral("%1 foi alterado fora do Apurix: o arquivo tem %2 cartelas com o "
                                 "hash %3; o registro (linha %4) tem %5 cartelas com o hash %6.")
                      .arg(kValidationsFile)
                      .arg(found.count)
                      .arg(QString::fromLatin1(found.hash))
                      .arg(state.validatedLine)
                      .arg(state.validated.count)
                      .arg(QString::fromLatin1(state.validated.hash)));
}

// Text for one side of a model mismatch, so both the file's model and the journal's can be shown
// in the same words.
QString modelText(const std::optional<ModelState>& model)
{
    if (!model)
        return QStringLiteral("nenhum modelo");
    return QStringLiteral("\"%1\", sorteio pelo sistema: %2, cartelas: %3")
        .arg(model->caption, model->systemDraw ? QStringLiteral("sim") : QStringLiteral("não"),
             scopeName(model->onlyValidated));
}

// A model file that cannot be read only makes the check unreadable. A model that reads but differs
// from the journal's is a break, and so is a missing file when the journal has a model, since
// reading a missing file gives no model and no failure.
void checkModelFiles(const QDir& dir, const JournalState& state, Report& report)
{
    std::optional<ModelState> model;
    if (Status read = readModelFile(dir.filePath(modelFileName()), model); !read)
        report.cannotCheck(read.message());
    else if (model != state.model)
        report.broken(QStringLiteral("%1 não confere com o registro: o arquivo tem %2; o registro "
                                     "tem %3.")
                          .arg(modelFileName(), modelText(model), modelText(state.model)));
    // The federal rule is compared as two texts from federalRuleFileText. The file's side carries
    // its read status, while the journal's side always uses ok.
    const QString rule = federalRuleFileTextOf(dir.filePath(federalRuleFileName()));
    if (const QString expected = declaredFederalRuleFileText(state); rule != expected)
        report.broken(QStringLiteral("%1 não confere com o registro: o arquivo tem %2; o registro "
                                     "tem %3.")
                          .arg(federalRuleFileName(), rule, expected));
}

QString headText(const JournalHead& head)
{
    return QStringLiteral("linha %1, de %2, hash %3")
        .arg(head.lines)
        .arg(head.time, QString::fromLatin1(head.hash));
}

// What Apurix last wrote in this folder on this computer must still be in the journal.
void checkKeptHead(const std::optional<KeptJournal>& kept, const JournalReading& journal,
                   Report& report)
{
    // Nothing is kept for this folder, or the comparison was turned off, so there is nothing to
    // check.
    if (!kept)
        return;
    const JournalHead& head = kept->checkpoint.head;
    const auto found = journal.hashesOfLines.find(head.lines);
    // The length test comes first, so a journal shorter than the kept head is reported as cut
    // short rather than rewritten. When it is long enough, the line's recorded hash must equal the
    // kept one.
    if (journal.lines < head.lines)
        report.broken(QStringLiteral("O Apurix deste computador gravou no registro desta pasta "
                                     "até a %1; o registro agora termina na linha %2: linhas "
                                     "foram apagadas do fim.")
                          .arg(headText(head))
                          .arg(journal.lines));
    else if (found == journal.hashesOfLines.end() || found->second != head.hash)
        report.broken(QStringLiteral("O Apurix deste computador gravou no registro desta pasta "
                                     "até a %1; a linha %2 do registro agora é outra: o registro "
                                     "foi trocado ou reescrito.")
                          .arg(headText(head))
                          .arg(head.lines));
    else
        report.holding << QStringLiteral("Contém a última linha que o Apurix deste computador "
                                         "gravou nesta pasta (linha %1).")
                              .arg(head.lines);
}

// Same test as the kept head, against the line and hash given in --ate.
void checkAnchor(const std::optional<JournalAnchor>& until, const JournalReading& journal,
                 Report& report)
{
    if (!until)
        return;
    const auto found = journal.hashesOfLines.find(until->line);
    if (journal.lines < until->line)
        report.broken(QStringLiteral("O registro termina na linha %1, antes da linha %2 dada em "
                                     "--ate: linhas foram apagadas depois da ata ou publicação.")
                          .arg(journal.lines)
                          .arg(until->line));
    else if (found == journal.hashesOfLines.end() || found->second != until->hash)
        report.broken(QStringLiteral("A linha %1 do registro não é a dada em --ate (hash %2): o "
                                     "registro foi alterado depois da ata ou publicação.")
                          .arg(until->line)
                          .arg(QString::fromLatin1(until->hash)));
    else
        report.holding << QStringLiteral("A linha %1 tem o hash dado em --ate: o registro contém "
                                         "tudo o que havia quando a ata ou publicação foi feita.")
                              .arg(until->line);
}

} // namespace

std::optional<JournalAnchor> readJournalAnchor(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,8}):([0-9a-fA-F]{64})$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return JournalAnchor{match.captured(1).toInt(), match.captured(2).toLower().toLatin1()};
}

FolderVerification verifyFolder(const QString& folder, const VerificationOptions& options)
{
    const QFileInfo folderInfo(folder);
    // An existing path that is not a directory is told apart from a missing one, so each gets its
    // own message.
    if (folderInfo.exists() && !folderInfo.isDir())
        return unreadable(QStringLiteral("%1 é um arquivo, não uma pasta.").arg(folder));
    const QDir dir(folder);
    if (!dir.exists())
        return unreadable(QStringLiteral("A pasta %1 não existe.").arg(folder));
    // Reading the kept head also reads the folder's key, through raffleFolderId, to pick out this
    // raffle.
    const std::optional<KeptJournal> kept =
        options.compareWithKeptHead ? readKeptJournal(raffleFolderId(folder)) : std::nullopt;
    const QString journalPath = resolveFileName(dir.filePath(kJournalFile));
    // Links and devices are refused before anything opens the journal.
    if (Status usable = refuseLinksAndDevices(journalPath); !usable)
        return unreadable(usable.message());
    if (!QFileInfo::exists(journalPath)) {
        // A deleted journal is a break only when this computer recorded writing to it. The verdict
        // line is added here because this returns before the summary is built.
        if (kept)
            return {FolderVerification::Broken,
                    {QStringLiteral("Não há registro de auditoria (%1) na pasta %2, mas o Apurix "
                                    "deste computador gravou nele até a %3: o registro foi "
                                    "apagado.")
                         .arg(kJournalFile, QDir::toNativeSeparators(dir.absolutePath()),
                              headText(kept->checkpoint.head)),
                     QStringLiteral("A verificação falhou.")}};
        return unreadable(QStringLiteral("Não há registro de auditoria (%1) na pasta %2: nada a "
                                         "verificar.")
                              .arg(kJournalFile, QDir::toNativeSeparators(dir.absolutePath())));
    }

    Report report;
    DrawCheckFolder drawFolder(dir);
    JournalReading journal;
    // operator[] inserts the line numbers that checkKeptHead and checkAnchor will look up in
    // hashesOfLines once the read is done.
    if (kept)
        journal.hashesOfLines[kept->checkpoint.head.lines];
    if (options.until)
        journal.hashesOfLines[options.until->line];
    // Draws are re-checked during this read through the observer. If the read fails, whatever the
    // report had gathered is dropped and only the read error is returned.
    if (Status read = readJournalFile(journalPath, journal, drawChecker(drawFolder, report)); !read)
        return unreadable(read.message());
    // A journal with no complete line and no partial bytes has nothing to verify.
    if (journal.lines == 0 && journal.partialBytes == 0)
        return unreadable(
            QStringLiteral("O registro %1 está vazio: nada a verificar.").arg(kJournalFile));

    const JournalState& state = journal.state;
    ListDigest found;
    // A missing validations file reads as an empty table, giving a zero-row digest. A file that
    // fails to read stops the whole check as unreadable.
    if (Status read = validatedListDigestOfFile(dir.filePath(kValidationsFile), found); !read)
        return unreadable(read.message());
    checkChain(journal, report);
    checkValidations(state, found, report);
    checkModelFiles(dir, state, report);
    // Each fault the journal itself recorded counts as a break.
    for (const JournalNotice& fault : state.faults)
        report.broken(
            QStringLiteral("Na linha %1 o Apurix registrou: %2").arg(fault.line).arg(fault.text));
    checkKeptHead(kept, journal, report);
    checkAnchor(options.until, journal, report);

    FolderVerification v;
    v.result = report.result;
    QStringList& out = v.report;
    // Problems come first, in the order found, then what holds.
    out << report.problems << report.holding;
    if (!state.notices.empty()) {
        out << QStringLiteral("Ocorrências registradas:");
        for (const JournalNotice& notice : state.notices)
            out << QStringLiteral("  linha %1: %2").arg(notice.line).arg(notice.text);
        // Fewer notices may be kept than were counted; the rest are given only as a number.
        if (state.noticeCount > int(state.notices.size()))
            out << QStringLiteral("  e mais %1 ocorrências.")
                       .arg(state.noticeCount - int(state.notices.size()));
    }
    out << (report.drawCount == 0
                ? QStringLiteral("Nenhum sorteio registrado.")
                : QStringLiteral("Sorteios registrados: %1").arg(report.drawCount));
    out << report.draws;
    if (report.drawCount > kListedDraws)
        out << QStringLiteral("  e mais %1 sorteios, conferidos da mesma forma.")
                   .arg(report.drawCount - kListedDraws);
    // The head's anchor is printed as a ready --ate argument, so a later run can confirm nothing
    // was deleted or replaced after this point.
    out << QStringLiteral("Cabeça do registro: %1.").arg(headText(journal.head()))
        << QStringLiteral("Para conferir depois que nada dele foi apagado nem trocado: verify "
                          "PASTA --ate %1")
               .arg(journal.head().anchor());
    // Only Holds ends with "Tudo confere."; both Broken and Unreadable end with the failure line.
    out << (v.result == FolderVerification::Holds ? QStringLiteral("Tudo confere.")
                                                  : QStringLiteral("A verificação falhou."));
    return v;
}

} // namespace zelvora
