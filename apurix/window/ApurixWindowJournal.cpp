// Apurix's window and the audit journal: opening it at start, telling the organiser what it
// found, and comparing the table files with the journal's last state.
#include "ApurixWindow.h"

#include "Catalogue.h"
#include "JournalRecording.h"

namespace zelvora {

namespace {

const QString kNothingFixed =
    QStringLiteral("Nada foi corrigido: a diferença foi registrada no registro de auditoria e "
                   "aparece na ata do sorteio e na verificação (./zelvora verify).");

} // namespace

void ApurixWindow::openJournal()
{
    AuditJournal& journal = tables.journal;
    const JournalOpening opening = journal.open();
    if (opening.partialBytes > 0)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("A última linha do registro de auditoria (%1) estava incompleta: a "
                           "gravação foi interrompida. Os %2 bytes dela foram guardados em %3; as "
                           "linhas anteriores estão intactas e o registro continua.")
                .arg(journal.fileName())
                .arg(opening.partialBytes)
                .arg(opening.partialKeptIn));
    if (!opening.newBreaks.empty())
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O registro de auditoria (%1) foi alterado: a linha %2 não confere "
                           "(%3). O arquivo não foi modificado; a quebra foi registrada depois "
                           "da última linha e a ata do sorteio a informa.")
                .arg(journal.fileName())
                .arg(opening.newBreaks.front().line)
                .arg(opening.newBreaks.front().reason));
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
        (void)recordInJournal(
            m_services.dialogs, journal, JournalEvent::Started,
            journalData::started(validations.value_or(validatedListDigest({})), storedModel()),
            QString());
        return;
    }
    checkFilesAgainstJournal(validations);
}

// Files that disagree with the journal (changed behind the program's back, or a crash between
// writing one and the other) are reported and recorded, never put back.
void ApurixWindow::checkFilesAgainstJournal(const std::optional<ListDigest>& validations)
{
    AuditJournal& journal = tables.journal;
    const JournalState& state = journal.state();
    if (validations && *validations != state.validated) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: o registro "
                           "(linha %2) tem %3 cartelas validadas, o arquivo tem %4. Isso acontece "
                           "quando o arquivo é alterado fora do Apurix ou quando o programa para "
                           "entre as duas gravações.\n%5")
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
    if (const std::optional<ModelState> model = storedModel(); model && model != state.model) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não confere com o registro de auditoria: o registro tem "
                           "o modelo \"%2\", o arquivo tem \"%3\" (ou outras opções do "
                           "sorteio).\n%4")
                .arg(tables.model.fileName(), state.model ? state.model->caption : QString(),
                     model->caption, kNothingFixed));
        (void)recordInJournal(m_services.dialogs, journal, JournalEvent::FilesDiffer,
                              journalData::modelDiffers(state.model, *model), QString());
    }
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

// The model and draw options of Modelo.cds, when the window has it open.
std::optional<ModelState> ApurixWindow::storedModel()
{
    if (!tables.model.isOpen() || tables.model.recordCount() == 0)
        return std::nullopt;
    tables.model.first();
    const int cards = tables.model.intValue(u"QuantModelo");
    return ModelState{tables.model.stringValue(u"Modelo"), cards, shapeFromCardCount(cards).k,
                      tables.model.boolValue(u"Sortear"), tables.model.boolValue(u"SoVal")};
}

// What Emissar prints on the cards must be the rule the journal holds. The file is only told
// about, never rewritten: the organiser declares the rule again.
void ApurixWindow::checkFederalRuleFile()
{
    std::optional<FederalRule> inFile;
    const Status read = readFederalRuleFile(federalRuleFileName(), inFile);
    const std::optional<FederalRule> declared = declaredFederalRule();
    if (read && inFile == declared)
        return;
    m_services.dialogs.warn(
        apurixCaption(),
        QStringLiteral("O arquivo %1, que o Emissar imprime nas cartelas, não confere com a regra "
                       "do sorteio pela Loteria Federal do registro de auditoria (%2). Confira as "
                       "cartelas já impressas e declare a regra de novo (\"Regra…\"), ou "
                       "desmarque o sorteio pela Loteria Federal.")
            .arg(federalRuleFileName(),
                 declared ? federalRuleSentence(*declared) : QStringLiteral("nenhuma regra")));
}

} // namespace zelvora
