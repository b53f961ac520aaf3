/*
 * Each setup step appends its journal line first and changes a file only once that line is taken,
 * so a refused line leaves every file as it was. The caller gets both statuses in a RecordedStep
 * or Reset. Model choice, draw options and the Federal rule's declaration and withdrawal share
 * m_tables' journal and files. startOver also writes the open tables before anything is recorded.
 */
#include "RaffleSetup.h"

#include "Catalogue.h"
#include "CdsFormat.h"
#include "FederalRule.h"
#include "FileNames.h"
#include "RaffleTables.h"

#include <QDir>

namespace zelvora {

RaffleSetup::RaffleSetup(RaffleTables& tables) : m_tables(tables) {}

RecordedStep RaffleSetup::chooseModel(const RaffleModel& model)
{
    RecordedStep step;
    // The last two flags are the same false and true written to Modelo.cds below, so the journal
    // line and the file describe the same options.
    const ModelState chosen{model.caption.toString(), model.n, model.k, false, true};
    step.recorded =
        m_tables.journal.append(JournalEvent::ModelChosen, journalData::modelChosen(chosen));
    if (!step.recorded)
        return step;
    // cardCount changes only after the journal took the line; a refused line leaves the tables'
    // card count as it was.
    m_tables.cardCount = model.n;
    step.written = m_tables.model.write({chosen.caption, model.n, false, true});
    return step;
}

RecordedStep RaffleSetup::chooseDrawOptions(bool systemDraw, bool onlyValidated)
{
    RecordedStep step;
    // The options live in the open model table. Without it nothing is recorded, and the failure
    // comes back as the recorded status with written still ok.
    if (!m_tables.model.isOpen())
        return {Status::fail(QStringLiteral("O arquivo %1 não está aberto.")
                                 .arg(m_tables.model.fileName())),
                Status::ok()};
    step.recorded = m_tables.journal.append(
        JournalEvent::OptionsChanged, journalData::optionsChanged(systemDraw, onlyValidated));
    if (step.recorded)
        step.written = m_tables.model.storeOptions(systemDraw, onlyValidated);
    return step;
}

RecordedStep RaffleSetup::declareFederalRule(const FederalRule& rule,
                                             const QString& modelCaption,
                                             const QStringList& chances)
{
    RecordedStep step;
    step.recorded =
        m_tables.journal.append(JournalEvent::FederalRuleDeclared,
                                journalData::federalRuleDeclared(rule, modelCaption, chances));
    if (step.recorded)
        step.written = replaceFile(federalRuleFileName(), writeCds(federalRuleTable(rule)));
    return step;
}

RecordedStep RaffleSetup::withdrawFederalRule(const QString& modelCaption, const QDateTime& when)
{
    RecordedStep step;
    const std::optional<FederalDeclaration>& declared = m_tables.journal.state().federal;
    if (!declared)
        return step;
    // The withdrawal line carries the rule the journal holds as declared, with an empty list of
    // chances.
    step.recorded =
        m_tables.journal.append(JournalEvent::FederalRuleWithdrawn,
                                journalData::federalRuleDeclared(declared->rule, modelCaption, {}));
    // A RegraFederal.cds already gone leaves written ok; only an existing file is set aside.
    if (step.recorded && fileExistsAnyCase(federalRuleFileName()))
        step.written = setAsideAsBackup(federalRuleFileName(), when);
    return step;
}

RaffleSetup::Reset RaffleSetup::startOver(const QDateTime& when)
{
    Reset reset;
    // Both tables are written first; if either fails, no reset is recorded and no file moves.
    reset.written = m_tables.closeTables();
    if (!reset.written)
        return reset;
    // The tables are closed now, so this reads ValRifa.cds; when it cannot be read, the journal's
    // last validated list is recorded as discarded instead.
    const std::optional<ListDigest> discarded = m_tables.storedValidations();
    reset.recorded = m_tables.journal.append(
        JournalEvent::Reset,
        journalData::reset(discarded.value_or(m_tables.journal.state().validated)));
    if (!reset.recorded)
        return reset;
    // The validations go first: a model kept without them starts empty, while validations
    // left behind would join the next raffle.
    for (const QString& name :
         {m_tables.validations.fileName(), federalRuleFileName(), m_tables.model.fileName()}) {
        QString keptAs;
        if (!fileExistsAnyCase(name))
            continue;
        reset.setAside = setAsideAsBackup(name, when, &keptAs);
        // The first file that cannot be set aside stops the loop; files set aside before it stay
        // set aside and are listed in kept.
        if (!reset.setAside)
            break;
        reset.kept << QDir::toNativeSeparators(keptAs);
    }
    return reset;
}

} // namespace zelvora
