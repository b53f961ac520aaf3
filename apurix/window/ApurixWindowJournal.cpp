// Apurix's window and the audit journal: telling the organiser what opening it at start found
// (JournalStart), each finding already recorded.
#include "ApurixWindow.h"

#include "JournalRecording.h"
#include "JournalStart.h"

#include <QDateTime>

namespace zelvora {

namespace {

const QString kNothingFixed =
    QStringLiteral("Nada foi corrigido: a diferença foi registrada no registro de auditoria e "
                   "aparece na ata do sorteio e na verificação (./zelvora verify).");

// Turns a journal UTC timestamp in ISO form into local time as dd/MM/yyyy HH:mm:ss for the
// messages. When the string does not parse, it is shown exactly as stored rather than left blank,
// so a damaged head time still appears in the warning.
QString keptTime(const QString& utc)
{
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODate);
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          : utc;
}

} // namespace

// Runs startJournal on the tables, then only tells the organiser what it found, since each finding
// is already recorded. The order is fixed: a partial last line, a new break, the opening status
// (stopping there if it failed), whether the start was recorded, a lost head, completed entries,
// and then mismatches of the validations file, the Federal rule file and the model file. Where a
// finding carries its own recording result, tellIfNotRecorded reports only a failure to record it.
void ApurixWindow::openJournal()
{
    const AuditJournal& journal = tables.journal;
    const JournalStart start = startJournal(tables);
    const JournalOpening& opening = start.opening;
    // A positive byte count means an incomplete last line was set aside. The message gives its
    // size and the place it was kept in.
    if (opening.partialBytes > 0)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("A última linha do registro de auditoria (%1) estava incompleta: a "
                           "gravação foi interrompida. Os %2 bytes dela foram guardados em %3; as "
                           "linhas anteriores estão intactas e o registro continua.")
                .arg(journal.fileName())
                .arg(opening.partialBytes)
                .arg(opening.partialKeptIn));
    // A line that no longer checks is left unchanged. The message gives that line's number and the
    // reason.
    if (opening.newBreak)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O registro de auditoria (%1) foi alterado: a linha %2 não confere "
                           "(%3). As linhas do registro não foram mudadas; a quebra foi "
                           "registrada depois da última linha e a ata do sorteio a informa.")
                .arg(journal.fileName())
                .arg(opening.newBreak->line)
                .arg(opening.newBreak->reason));
    // When the opening failed, none of the later findings is shown. The sentence saying
    // validations and draws cannot be done is added only when the journal did not open at all.
    if (!opening.status) {
        m_services.dialogs.warn(
            apurixCaption(),
            opening.status.message() +
                (journal.isOpen() ? QString()
                                  : QStringLiteral("\nSem o registro de auditoria, validações e "
                                                   "sorteios não podem ser feitos.")));
        return;
    }
    (void)tellIfNotRecorded(m_services.dialogs, start.startedRecorded);
    // The lost-head warning comes before any report that recording it failed, so the organiser
    // reads what was found first.
    if (start.headLost)
        tellHeadLost(*start.headLost, opening);
    (void)tellIfNotRecorded(m_services.dialogs, start.headRecorded);
    if (start.completion)
        tellEntriesCompleted(*start.completion);
    // The journal's count of validated cards (with its line) and the file's count disagree. Both
    // numbers are quoted, and kNothingFixed says that only the difference was recorded.
    if (const auto& differs = start.validations) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: o registro "
                           "(linha %2) tem %3 cartelas validadas, o arquivo tem %4. O arquivo foi "
                           "alterado fora do Apurix.\n%5")
                .arg(tables.validations.fileName())
                .arg(differs->line)
                .arg(differs->inJournal.count)
                .arg(differs->inFile.count)
                .arg(kNothingFixed));
        (void)tellIfNotRecorded(m_services.dialogs, differs->recorded);
    }
    // The file Emissar prints on the cards disagrees with the journal's rule. The journal's
    // declared rule is quoted, or "nenhuma regra" when none is declared, so the organiser can
    // compare it with cards already printed.
    if (start.federalRuleFound) {
        const std::optional<FederalRule> declared = declaredFederalRule();
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1, que o Emissar imprime nas cartelas, não confere com a "
                           "regra do sorteio pela Loteria Federal do registro de auditoria (%2). "
                           "Confira as cartelas já impressas e declare a regra de novo "
                           "(\"Regra…\"), ou desmarque o sorteio pela Loteria Federal.")
                .arg(federalRuleFileName(), declared ? federalRuleSentence(*declared)
                                                     : QStringLiteral("nenhuma regra")));
        (void)tellIfNotRecorded(m_services.dialogs, start.federalRecorded);
    }
    // When the journal holds no model, its caption is shown empty beside the file's caption.
    if (start.modelFound) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: o registro tem "
                           "o modelo \"%2\", o arquivo tem \"%3\" (ou outras opções do "
                           "sorteio).\n%4")
                .arg(tables.model.fileName(),
                     start.modelInJournal ? start.modelInJournal->caption : QString(),
                     start.modelFound->caption, kNothingFixed));
        (void)tellIfNotRecorded(m_services.dialogs, start.modelRecorded);
    }
}

void ApurixWindow::tellHeadLost(const JournalHead& kept, const JournalOpening& opening)
{
    const QString last =
        QStringLiteral("a linha %1 (gravada em %2)").arg(kept.lines).arg(keptTime(kept.time));
    const QString what =
        opening.head == HeadFinding::Gone
            ? QStringLiteral("O registro de auditoria desta pasta (%1) não existe mais, e o "
                             "Apurix tinha gravado nele até %2. Um registro novo foi começado.")
                  .arg(tables.journal.fileName(), last)
        : opening.head == HeadFinding::Shorter
            ? QStringLiteral("O registro de auditoria (%1) está mais curto do que o Apurix o "
                             "deixou: ele gravou até %2, e o registro agora termina na linha %3. "
                             "Linhas foram apagadas do fim do registro, o que pode esconder "
                             "validações ou um sorteio.")
                  .arg(tables.journal.fileName(), last)
                  .arg(opening.linesFound)
            : QStringLiteral("O registro de auditoria (%1) não tem mais a última linha que o "
                             "Apurix gravou nele, %2: o registro foi trocado por outro ou "
                             "reescrito.")
                  .arg(tables.journal.fileName(), last);
    m_services.dialogs.warn(
        apurixCaption(),
        QStringLiteral("ATENÇÃO: ") + what +
            QStringLiteral("\nIsso foi registrado no registro de auditoria e aparece na ata do "
                           "sorteio e na verificação (./zelvora verify)."));
}

// Handles validation entries the journal holds but the validations file lacked. If writing them
// failed, it names journal lines firstLine to lastLine, says they will be completed at the next
// opening, and stops. If they were written but the completion was not recorded, it reports only
// that failure. Otherwise it informs the organiser, using singular wording when entries is 1 and
// the count otherwise.
void ApurixWindow::tellEntriesCompleted(const EntryCompletion& done)
{
    if (!done.written) {
        m_services.dialogs.warn(apurixCaption(),
                                done.written.message() +
                                    QStringLiteral("\nAs entradas que faltam no arquivo (linhas "
                                                   "%1 a %2 do registro) serão completadas na "
                                                   "próxima vez que o Apurix for aberto.")
                                        .arg(done.firstLine)
                                        .arg(done.lastLine));
        return;
    }
    if (!done.recorded)
        return (void)tellIfNotRecorded(m_services.dialogs, done.recorded);
    m_services.dialogs.inform(
        apurixCaption(),
        QStringLiteral("O Apurix parou da última vez depois de registrar %1 no registro de "
                       "auditoria e antes de gravá-las em %2. Elas foram completadas agora a "
                       "partir do registro (%3), e isso foi registrado.")
            .arg(done.entries == 1 ? QStringLiteral("uma entrada de validação")
                                   : QStringLiteral("%1 entradas de validação").arg(done.entries),
                 tables.validations.fileName(), describeEntryCards(done.cards)));
}

} // namespace zelvora
