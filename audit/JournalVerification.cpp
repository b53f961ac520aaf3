#include "JournalVerification.h"

#include "AuditJournal.h"
#include "Catalogue.h"
#include "FederalVerification.h"
#include "FileNames.h"
#include "ReadFile.h"

#include <QDir>
#include <QFileInfo>

namespace zelvora {

namespace {

const QString kJournalFile = journalFileName();
const QString kValidationsFile = validationsFileName();

QString describeDraw(const RecordedDraw& draw)
{
    const DrawResult& r = draw.result;
    const int digits = draw.model ? shapeFromCardCount(draw.model->cards).d : 0;
    const QString number = digits > 0 ? formatNumber(r.number, digits) : QString::number(r.number);
    QString how =
        r.federal ? QStringLiteral("pela Loteria Federal, extração de %1")
                        .arg(extractionDateText(r.federal->rule.extraction))
        : r.bySystem
            ? QStringLiteral("pelo sistema, linha %1 de %2 da lista").arg(r.row).arg(r.listSize)
            : QStringLiteral("manual, algarismos digitados %1").arg(r.digits);
    QString card = QStringLiteral("Fora (nenhuma cartela tem o número)");
    if (r.card > 0) {
        card = QStringLiteral("cartela %1 (%2), ").arg(r.card).arg(r.numbers);
        card += r.validated ? (r.batch > 0 ? QStringLiteral("validada no lote %1, lançamento %2")
                                                 .arg(r.batch)
                                                 .arg(r.entry)
                                           : QStringLiteral("validada"))
                            : QStringLiteral("não validada");
    }
    return QStringLiteral("  linha %1, %2: sorteio %3; número %4; %5.\n    hash da linha: %6")
        .arg(draw.line)
        .arg(draw.time, how, number, card, QString::fromLatin1(draw.hash));
}

FolderVerification unreadable(const QString& text)
{
    return {FolderVerification::Unreadable, {text}};
}

} // namespace

FolderVerification verifyFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return unreadable(QStringLiteral("A pasta %1 não existe.").arg(folder));
    const QString journalPath = resolveFileName(dir.filePath(kJournalFile));
    if (!QFileInfo::exists(journalPath))
        return unreadable(QStringLiteral("Não há registro de auditoria (%1) na pasta %2: nada a "
                                         "verificar.")
                              .arg(kJournalFile, QDir::toNativeSeparators(dir.absolutePath())));
    QByteArray bytes;
    if (Status read = readWholeFile(journalPath, bytes); !read)
        return unreadable(read.message());
    const JournalReading journal = readJournal(bytes);
    if (journal.lines == 0 && journal.partialTail.isEmpty())
        return unreadable(
            QStringLiteral("O registro %1 está vazio: nada a verificar.").arg(kJournalFile));

    FolderVerification v;
    v.result = FolderVerification::Holds;
    QStringList& out = v.report;
    const auto broken = [&](const QString& text) {
        if (v.result == FolderVerification::Holds)
            out << text;
        v.result = FolderVerification::Broken;
    };
    if (!journal.badLines.empty()) {
        const BadLine& first = journal.badLines.front();
        broken(QStringLiteral("%1: a linha %2 não confere: %3.")
                   .arg(kJournalFile)
                   .arg(first.line)
                   .arg(first.reason));
    } else if (!journal.partialTail.isEmpty()) {
        broken(QStringLiteral("%1: a linha %2 está incompleta (gravação interrompida).")
                   .arg(kJournalFile)
                   .arg(journal.lines + 1));
    }

    // The validations against the journal's last state.
    ListDigest found;
    if (Status read = validatedListDigestOfFile(dir.filePath(kValidationsFile), found); !read)
        return unreadable(read.message());
    const JournalState& state = journal.state;
    if (found != state.validated)
        broken(QStringLiteral("%1 foi alterado fora do Apurix: o arquivo tem %2 cartelas com o "
                              "hash %3; o registro (linha %4) tem %5 cartelas com o hash %6.")
                   .arg(kValidationsFile)
                   .arg(found.count)
                   .arg(QString::fromLatin1(found.hash))
                   .arg(state.validatedLine)
                   .arg(state.validated.count)
                   .arg(QString::fromLatin1(state.validated.hash)));
    for (const JournalNotice& notice : state.notices)
        if (notice.event == JournalEvent::FilesDiffer)
            broken(QStringLiteral("Na linha %1 o Apurix registrou: %2")
                       .arg(notice.line)
                       .arg(notice.text));

    if (v.result == FolderVerification::Holds) {
        out << QStringLiteral("%1: %2 linhas, encadeamento íntegro; último hash %3.")
                   .arg(kJournalFile)
                   .arg(journal.lines)
                   .arg(QString::fromLatin1(journal.lastHash));
        out << QStringLiteral("%1: %2 cartelas validadas, hash %3, confere com o registro (linha "
                              "%4).")
                   .arg(kValidationsFile)
                   .arg(found.count)
                   .arg(QString::fromLatin1(found.hash))
                   .arg(state.validatedLine);
    }
    if (!state.notices.empty()) {
        out << QStringLiteral("Ocorrências registradas:");
        for (const JournalNotice& notice : state.notices)
            out << QStringLiteral("  linha %1: %2").arg(notice.line).arg(notice.text);
    }
    out << (state.draws.empty()
                ? QStringLiteral("Nenhum sorteio registrado.")
                : QStringLiteral("Sorteios registrados: %1").arg(state.draws.size()));
    for (const RecordedDraw& draw : state.draws) {
        out << describeDraw(draw);
        if (!draw.result.federal)
            continue;
        const FederalRecheck recheck = recheckFederalDraw(dir, draw, found);
        out << recheck.lines;
        if (!recheck.holds)
            v.result = FolderVerification::Broken;
    }
    out << (v.result == FolderVerification::Holds ? QStringLiteral("Tudo confere.")
                                                  : QStringLiteral("A verificação falhou."));
    return v;
}

} // namespace zelvora
