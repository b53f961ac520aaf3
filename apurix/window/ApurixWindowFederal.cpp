// Apurix's window and the draw by the Loteria Federal: the rule declared before the extraction
// (in the journal, and in RegraFederal.cds for Emissar to print), its change and withdrawal.
#include "ApurixWindow.h"

#include "CardNumbers.h"
#include "CdsFormat.h"
#include "FederalRuleDialog.h"
#include "FileNames.h"
#include "JournalRecording.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace zelvora {

namespace {

const QString kFederalCaption = QStringLiteral("Sorteio pela Loteria Federal");

// The next Wednesday or Saturday, today included: the Federal's usual extractions.
QDate nextExtraction(QDate from)
{
    QDate day = from;
    while (!usualEmission(day))
        day = day.addDays(1);
    return day;
}

} // namespace

std::optional<FederalRule> ApurixWindow::declaredFederalRule() const
{
    const std::optional<FederalDeclaration>& declared = tables.journal.state().federal;
    return declared ? std::optional(declared->rule) : std::nullopt;
}

// One way of drawing at a time: the other is unticked before this one can be ticked.
void ApurixWindow::showDrawWay()
{
    if (modelBox->isHidden())
        return;
    const bool federal = declaredFederalRule().has_value();
    const bool system = systemDrawBox->isChecked();
    const bool settingUp = std::exchange(m_settingUp, true);
    federalDrawBox->setChecked(federal);
    m_settingUp = settingUp;
    federalDrawBox->show();
    federalRuleButton->show();
    federalRuleButton->setEnabled(federal);
    systemDrawBox->setEnabled(!federal);
    federalDrawBox->setEnabled(!system);
    allCardsButton->setVisible(system || federal);
    validatedOnlyButton->setVisible(system || federal);
}

void ApurixWindow::chooseFederalDraw()
{
    if (m_settingUp)
        return;
    if (federalDrawBox->isChecked()) {
        showDrawWay(); // ticked once the rule is declared
        openFederalRule();
    } else {
        withdrawFederalRule();
    }
}

void ApurixWindow::openFederalRule()
{
    if (drawRunning() || !loadModelParameters() || !printOrderKnown())
        return;
    if (!federalRuleDialog)
        federalRuleDialog = new FederalRuleDialog(
            m_services,
            [this](const FederalRule& rule, const QStringList& fairness) {
                return declareFederalRule(rule, fairness);
            },
            this);
    FederalRule rule;
    if (const std::optional<FederalRule> declared = declaredFederalRule()) {
        rule = *declared;
    } else {
        rule.extraction = nextExtraction(m_services.clock.today());
        rule.emitted = usualEmission(rule.extraction).value_or(rule.emitted);
    }
    rule.cards = tables.cardCount;
    rule.digits = tables.digits;
    // The chances forecast are those of every card of the model taking part.
    federalRuleDialog->openFor(
        rule, modelName->text(),
        holdersOfCards(tables.mixingRows, tables.cardCount, tables.numbersPerCard, tables.spaceSize,
                       {}, tables.printOrder()->single().value_or(NumberOrder::Mixed)),
        validatedOnlyButton->isChecked(), tables.journal.state().federalResultTyped);
}

// Recorded first: a rule the journal does not hold was never declared. The file is what
// Emissar prints on the cards.
Status ApurixWindow::declareFederalRule(const FederalRule& rule, const QStringList& fairness)
{
    const RecordedStep declared = setup.declareFederalRule(rule, modelName->text(), fairness);
    if (!declared.recorded)
        return Status::fail(declared.recorded.message()
                            + QStringLiteral("\nA regra não foi declarada."));
    showDrawWay();
    if (!declared.written)
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("A regra foi declarada e está no registro de auditoria, mas o arquivo "
                           "%1 não pôde ser gravado: %2\nO Emissar só imprime a regra nas "
                           "cartelas depois que ele for gravado: declare a regra de novo.")
                .arg(federalRuleFileName(), declared.written.message()));
    return Status::ok();
}

void ApurixWindow::withdrawFederalRule()
{
    if (!declaredFederalRule())
        return;
    if (!drawRunning()
        && m_services.dialogs.askYesNo(
            kFederalCaption,
            QStringLiteral("Desmarcar o sorteio pela Loteria Federal? A regra declarada deixa de "
                           "valer, o Emissar deixa de imprimi-la nas cartelas e isso fica no "
                           "registro de auditoria."),
            false)) {
        const RecordedStep withdrawn =
            setup.withdrawFederalRule(modelName->text(), m_services.clock.now());
        if (tellIfNotRecorded(m_services.dialogs, withdrawn.recorded,
                              QStringLiteral("O sorteio pela Loteria Federal continua marcado."))
            && !withdrawn.written)
            m_services.dialogs.warn(apurixCaption(),
                                    withdrawn.written.message()
                                        + QStringLiteral("\nO Emissar ainda pode imprimir a regra "
                                                         "retirada: apague o arquivo."));
    }
    showDrawWay();
}

} // namespace zelvora
