// Apurix's window and the audit journal: opening it at start, telling the organiser what it
// found, completing the entries a crash kept from ValRifa.cds, and comparing the table files
// with the journal's last state.
#include "ApurixWindow.h"

#include "CdsFormat.h"
#include "EntryRecovery.h"
#include "FileNames.h"
#include "JournalRecording.h"
#include "MixingTable.h"
#include "RaffleFiles.h"
#include "Validation.h"

#include <QDateTime>
#include <QDir>

namespace zelvora {

namespace {

const QString kNothingFixed =
    QStringLiteral("Nada foi corrigido: a diferença foi registrada no registro de auditoria e "
                   "aparece na ata do sorteio e na verificação (./zelvora verify).");

QString keptTime(const QString& utc)
{
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODate);
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          : utc;
}

} // namespace

void ApurixWindow::openJournal()
{
    AuditJournal& journal = tables.journal;
    tables.folder = raffleFolderId(QDir::currentPath());
    const std::optional<KeptJournal> kept = readKeptJournal(tables.folder);
    const JournalOpening opening =
        journal.open(kept ? std::optional(kept->checkpoint) : std::nullopt);
    if (opening.partialBytes > 0)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("A última linha do registro de auditoria (%1) estava incompleta: a "
                           "gravação foi interrompida. Os %2 bytes dela foram guardados em %3; as "
                           "linhas anteriores estão intactas e o registro continua.")
                .arg(journal.fileName())
                .arg(opening.partialBytes)
                .arg(opening.partialKeptIn));
    if (opening.newBreak)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O registro de auditoria (%1) foi alterado: a linha %2 não confere "
                           "(%3). As linhas do registro não foram mudadas; a quebra foi "
                           "registrada depois da última linha e a ata do sorteio a informa.")
                .arg(journal.fileName())
                .arg(opening.newBreak->line)
                .arg(opening.newBreak->reason));
    if (!opening.status) {
        m_services.dialogs.warn(
            apurixCaption(),
            opening.status.message() +
                (journal.isOpen() ? QString()
                                  : QStringLiteral("\nSem o registro de auditoria, validações e "
                                                   "sorteios não podem ser feitos.")));
        return;
    }
    const std::optional<ListDigest> validations = storedValidations();
    if (!opening.existed) {
        // A folder from before the journal: its first line records what was there.
        std::optional<ModelState> model;
        (void)readModelFile(tables.model.fileName(), model);
        (void)recordInJournal(
            m_services.dialogs, journal, JournalEvent::Started,
            journalData::started(validations.value_or(validatedListDigest({})), model), QString());
    }
    if (kept)
        tellHeadFinding(opening, kept->checkpoint.head);
    if (opening.existed)
        checkFilesAgainstJournal(validations);
    tables.keepJournalHead();
}

// The journal must still hold the last line this program wrote in the folder: lines cut off
// its end, or a journal replaced or deleted, leave no trace in the chain itself.
void ApurixWindow::tellHeadFinding(const JournalOpening& opening, const JournalHead& kept)
{
    static const QString kFound[] = {QString(), QString(), QStringLiteral("gone"),
                                     QStringLiteral("shorter"), QStringLiteral("different")};
    const QString found = kFound[int(opening.head)];
    if (found.isEmpty())
        return;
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
    (void)recordInJournal(
        m_services.dialogs, tables.journal, JournalEvent::HeadDiffers,
        journalData::headDiffers(found, kept.lines, kept.hash, kept.time, opening.linesFound),
        QString());
}

// Files that disagree with the journal are reported and recorded, never put back, unless the
// validations are exactly the list before the journal's last entries: the program stopped
// between the journal and the file, and the entries are completed from the journal.
void ApurixWindow::checkFilesAgainstJournal(const std::optional<ListDigest>& validations)
{
    AuditJournal& journal = tables.journal;
    if (validations && *validations != journal.state().validated &&
        !completeLostEntries(*validations)) {
        const JournalState& state = journal.state();
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: o registro "
                           "(linha %2) tem %3 cartelas validadas, o arquivo tem %4. O arquivo foi "
                           "alterado fora do Apurix.\n%5")
                .arg(tables.validations.fileName())
                .arg(state.validatedLine)
                .arg(state.validated.count)
                .arg(validations->count)
                .arg(kNothingFixed));
        (void)recordInJournal(m_services.dialogs, journal, JournalEvent::FilesDiffer,
                              journalData::validationsDiffer(state.validated, *validations),
                              QString());
    }
    checkFederalRuleFile();
    checkModelFile();
}

// Redoes in ValRifa.cds the journal's entries it lacks, and records that it did; false when
// the file is not the list before some of the journal's last entries.
bool ApurixWindow::completeLostEntries(const ListDigest& found)
{
    const JournalState& state = tables.journal.state();
    const std::span<const JournalEntry> lost = entriesLacking(state, found);
    if (lost.empty() || !state.model || tables.validations.isOpen())
        return false;
    const ModelShape shape = shapeFromCardCount(state.model->cards);
    TableData validations, mixing;
    const QString mixingFile = shape.mixingTable.toString();
    if (fileExistsAnyCase(mixingFile)) {
        if (!readCdsFile(resolveFileName(mixingFile), mixing))
            return false;
    } else if (shape.m == 100) {
        fillBuiltinCart100(mixing);
    }
    const QString file = resolveFileName(tables.validations.fileName());
    if (fileExistsAnyCase(file) && !readCdsFile(file, validations))
        return false;
    if (validations.fieldCount() == 0)
        validations.define(validationFields());
    if (!redoEntries(lost, state, mixingRowsOf(mixing), validations))
        return false;
    const EntryCards cards = cardsOfEntries(lost, shape.n);
    const QJsonObject data = journalData::entriesRedone(
        lost.front().line, lost.back().line, cards.recorded, cards.takenOut, state.validated);
    if (Status written = replaceFile(file, writeCds(validations)); !written) {
        m_services.dialogs.warn(apurixCaption(),
                                written.message() +
                                    QStringLiteral("\nAs entradas que faltam no arquivo (linhas "
                                                   "%1 a %2 do registro) serão completadas na "
                                                   "próxima vez que o Apurix for aberto.")
                                        .arg(lost.front().line)
                                        .arg(lost.back().line));
        return true; // nothing differs but what a later start completes
    }
    if (!recordInJournal(m_services.dialogs, tables.journal, JournalEvent::ValidationsRecovered,
                         data, QString()))
        return true;
    m_services.dialogs.inform(
        apurixCaption(),
        QStringLiteral("O Apurix parou da última vez depois de registrar %1 no registro de "
                       "auditoria e antes de gravá-las em %2. Elas foram completadas agora a "
                       "partir do registro (%3), e isso foi registrado.")
            .arg(lost.size() == 1 ? QStringLiteral("uma entrada de validação")
                                  : QStringLiteral("%1 entradas de validação").arg(lost.size()),
                 tables.validations.fileName(), describeEntryCards(cards)));
    return true;
}

// The entries the user left without writing them to ValRifa.cds are recorded as discarded,
// so the file and the journal agree again; false when that could not be recorded (the next
// start then completes them from the journal).
bool ApurixWindow::recordDiscardedEntries()
{
    ListDigest file;
    if (!validatedListDigestOfFile(tables.validations.fileName(), file))
        return false;
    const JournalState& state = tables.journal.state();
    const std::span<const JournalEntry> lost = entriesLacking(state, file);
    if (lost.empty() || !state.model)
        return false;
    const EntryCards cards = cardsOfEntries(lost, state.model->cards);
    return tables.journal
        .append(JournalEvent::ValidationsDiscarded,
                journalData::entriesRedone(lost.front().line, lost.back().line, cards.recorded,
                                           cards.takenOut, file))
        .isOk();
}

// The validated cards as the program holds them, or as ValRifa.cds holds them; nothing when
// the file cannot be read (the window says so when it opens it).
std::optional<ListDigest> ApurixWindow::storedValidations()
{
    if (tables.validations.isOpen())
        return validatedListDigest(tables.validations.data());
    ListDigest digest;
    if (!validatedListDigestOfFile(tables.validations.fileName(), digest))
        return std::nullopt;
    return digest;
}

// Modelo.cds as the journal last described it: the model and draw options, or none.
void ApurixWindow::checkModelFile()
{
    std::optional<ModelState> model;
    if (!readModelFile(tables.model.fileName(), model))
        return; // told when the window opens it, and the model can be chosen again
    const JournalState& state = tables.journal.state();
    if (!model || model == state.model)
        return;
    m_services.dialogs.warn(apurixCaption(),
                            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: "
                                           "o registro tem o modelo \"%2\", o arquivo tem \"%3\" "
                                           "(ou outras opções do sorteio).\n%4")
                                .arg(tables.model.fileName(),
                                     state.model ? state.model->caption : QString(), model->caption,
                                     kNothingFixed));
    (void)recordInJournal(m_services.dialogs, tables.journal, JournalEvent::FilesDiffer,
                          journalData::modelDiffers(state.model, *model), QString());
}

// What Emissar prints on the cards must be the rule the journal holds. The file is only told
// about and recorded, never rewritten: the organiser declares the rule again.
void ApurixWindow::checkFederalRuleFile()
{
    const JournalState& state = tables.journal.state();
    const QString found = federalRuleFileTextOf(federalRuleFileName());
    const QString recorded = declaredFederalRuleFileText(state);
    if (found == recorded)
        return;
    const std::optional<FederalRule> declared = declaredFederalRule();
    m_services.dialogs.warn(
        apurixCaption(),
        QStringLiteral("O arquivo %1, que o Emissar imprime nas cartelas, não confere com a regra "
                       "do sorteio pela Loteria Federal do registro de auditoria (%2). Confira as "
                       "cartelas já impressas e declare a regra de novo (\"Regra…\"), ou "
                       "desmarque o sorteio pela Loteria Federal.")
            .arg(federalRuleFileName(),
                 declared ? federalRuleSentence(*declared) : QStringLiteral("nenhuma regra")));
    if (state.federalFileFound != found)
        (void)recordInJournal(m_services.dialogs, tables.journal, JournalEvent::FilesDiffer,
                              journalData::federalRuleDiffers(recorded, found), QString());
}

} // namespace zelvora
