/*
 * Declares the rule a Loteria Federal draw will follow: the extraction's date, the tickets
 * emitted, the rule kind, and what happens when the formed number is on no card taking part.
 * openFor builds a forecast from the card holders and fills the controls with m_filling set, so
 * their signals do not recompute. It then computes once and opens the dialog. Every later change
 * of date, count or choice goes through showChances, which rebuilds the rule with chosenRule and
 * shows the forecast's fairness and the line printed on the cards. accept checks the rule, asks
 * before an unusual declaration, and closes only when the Declare callback succeeds.
 */
#include "FederalRuleDialog.h"

#include "ApurixCaption.h"
#include "ApurixControls.h"
#include "ControlStyle.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelvora {

namespace {

const QString kTitle = QStringLiteral("Sorteio pela Loteria Federal");

// Gives a control its object name, from Latin-1, and its accessible name, then returns it, so a
// control can be created and named in one expression.
template <class Control>
Control* named(Control* control, const char* name, const QString& accessibleName)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(accessibleName);
    return control;
}

} // namespace

FederalRuleDialog::FederalRuleDialog(Services services, Declare declare, QWidget* parent)
    : QDialog(parent), m_services(services), m_declare(std::move(declare))
{
    setObjectName(apurixControl::federalRuleDialog);
    setWindowTitle(kTitle);
    buildControls();
    connect(extractionBox, &QDateEdit::dateChanged, this, &FederalRuleDialog::followExtractionDate);
    // The count becomes "typed" at the first change made outside openFor's filling, and it stays
    // typed until the next openFor. The value followExtractionDate proposes is set under a signal
    // blocker, so that value never marks it.
    connect(emittedBox, &QSpinBox::valueChanged, this, [this] {
        m_emittedTyped = m_emittedTyped || !m_filling;
        showChances();
    });
    // When a choice moves, one radio toggles off and the other on. Only the "on" signal
    // recomputes, so each change computes once.
    for (QRadioButton* choice :
         {traditionalButton, uniformButton, nextPrizeButton, nextNumberButton})
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showChances();
        });
    connect(declareButton, &QPushButton::clicked, this, &FederalRuleDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &FederalRuleDialog::reject);
}

void FederalRuleDialog::buildControls()
{
    auto* explanation = new QLabel(
        QStringLiteral("A cartela ganhadora sai do resultado da extração, que qualquer "
                       "comprador pode conferir. Declare a regra antes da extração: ela fica no "
                       "registro de auditoria e pode ser impressa nas cartelas pelo Emissar."),
        this);
    explanation->setWordWrap(true);
    m_model = new QLabel(this);
    m_model->setObjectName(apurixControl::federalModel);

    extractionBox = named(new QDateEdit(this), apurixControl::extractionBox,
                          QStringLiteral("Data da extração"));
    extractionBox->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    extractionBox->setCalendarPopup(true);
    emittedBox = named(new QSpinBox(this), apurixControl::emittedBox,
                       QStringLiteral("Bilhetes emitidos na extração"));
    emittedBox->setRange(fewestEmitted, mostEmitted);
    emittedBox->setSingleStep(1000);
    emittedRange =
        makeResult(this, apurixControl::emittedRange, QStringLiteral("Bilhetes emitidos"), {});
    auto* emitted = new QHBoxLayout;
    emitted->addWidget(emittedBox);
    emitted->addWidget(emittedRange, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Data da extração:"), extractionBox);
    form->addRow(QStringLiteral("Bilhetes emitidos:"), emitted);

    // The two radio buttons of each pair share a QButtonGroup, so checking one unchecks the other.
    // The caller receives both through the reference parameters.
    const auto choiceBox = [this](const QString& title, QRadioButton*& first, const char* firstName,
                                  QRadioButton*& second, const char* secondName) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        first = named(new QRadioButton(box), firstName, QString());
        second = named(new QRadioButton(box), secondName, QString());
        auto* group = new QButtonGroup(box);
        for (QRadioButton* button : {first, second}) {
            group->addButton(button);
            layout->addWidget(button);
        }
        return box;
    };
    // The rule buttons get their text in openFor, since it depends on the model's digits. The
    // fallback texts below do not, so they are fixed here.
    QGroupBox* rule =
        choiceBox(QStringLiteral("Regra"), traditionalButton, apurixControl::traditionalButton,
                  uniformButton, apurixControl::uniformButton);
    QGroupBox* fallback =
        choiceBox(QStringLiteral("Se o número formado não estiver em uma cartela participante"),
                  nextPrizeButton, apurixControl::nextPrizeButton, nextNumberButton,
                  apurixControl::nextNumberButton);
    nextPrizeButton->setText(QStringLiteral("Próximo prêmio: o próximo prêmio, pela mesma regra "
                                            "(sem mais prêmios, o próximo número)"));
    nextNumberButton->setText(QStringLiteral("Próximo número: o próximo número acima que esteja "
                                             "em uma cartela participante"));

    auto* chancesBox = new QGroupBox(QStringLiteral("Chance de cada cartela"), this);
    // The forecast runs to several paragraphs: it scrolls rather than stretch the window.
    auto* chancesView = new QScrollArea(chancesBox);
    chancesView->setWidgetResizable(true);
    chancesView->setFrameShape(QFrame::NoFrame);
    chancesView->setMinimumHeight(180);
    chances = makeResult(chancesView, apurixControl::ruleChances,
                         QStringLiteral("Chance de cada cartela"), {});
    chances->setWordWrap(true);
    chances->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chancesView->setWidget(chances);
    (new QVBoxLayout(chancesBox))->addWidget(chancesView);
    printedLine = makeResult(this, apurixControl::printedLine,
                             QStringLiteral("Linha impressa nas cartelas"), {});
    printedLine->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    declareButton =
        named(buttons->addButton(QStringLiteral("Declarar a regra"), QDialogButtonBox::AcceptRole),
              apurixControl::declareButton, QStringLiteral("Declarar a regra"));
    declareButton->setDefault(true);
    cancelButton =
        named(buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole),
              apurixControl::cancelButton, QStringLiteral("Cancelar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_model);
    layout->addLayout(form);
    layout->addWidget(rule);
    layout->addWidget(fallback);
    layout->addWidget(chancesBox);
    layout->addWidget(printedLine);
    layout->addWidget(buttons);
    // The dialog never shrinks below what its layout needs. The chances scroll inside their area
    // instead of growing it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(640);
}

void FederalRuleDialog::openFor(const FederalRule& rule, const QString& modelCaption,
                                const NumberHolders& holders, bool onlyValidated, bool resultTyped)
{
    // m_rule keeps the parts no control edits, the cards and digits, which chosenRule starts from.
    m_rule = rule;
    // The forecast is rebuilt at each opening, from that opening's holders and its validated-only
    // choice.
    m_forecast = std::make_unique<FederalForecast>(holders, onlyValidated);
    m_resultTyped = resultTyped;
    // The count counts as typed when the rule's value differs from the date's usual emission. A
    // Saturday rule holding 92000, for example, keeps its 92000 when the date moves. A date with
    // no usual emission also counts as typed, because an empty optional never equals a value.
    m_emittedTyped = usualEmission(rule.extraction) != rule.emitted;
    m_filling = true;
    m_model->setText(QStringLiteral("Modelo da rifa: %1").arg(modelCaption));
    traditionalButton->setText(
        QStringLiteral("Tradicional: %1")
            .arg(ruleDescription(FederalRuleKind::Traditional, rule.digits)));
    uniformButton->setText(
        QStringLiteral("Uniforme: %1").arg(ruleDescription(FederalRuleKind::Uniform, rule.digits)));
    // Setting the date and the choices here fires their signals, but showChances returns at once
    // while m_filling is set.
    extractionBox->setDate(rule.extraction);
    emittedBox->setValue(rule.emitted);
    (rule.kind == FederalRuleKind::Traditional ? traditionalButton : uniformButton)
        ->setChecked(true);
    (rule.fallback == FederalFallback::NextPrize ? nextPrizeButton : nextNumberButton)
        ->setChecked(true);
    m_filling = false;
    // The single computation for the opening, now that every control holds the rule's values.
    showChances();
    // QDialog::open shows the dialog window-modal and returns at once. The outcome comes through
    // accept or reject.
    open();
}

FederalRule FederalRuleDialog::chosenRule() const
{
    // Starts from the stored rule, so the cards and digits pass through unchanged; only the fields
    // the controls edit are replaced.
    FederalRule rule = m_rule;
    rule.extraction = extractionBox->date();
    rule.emitted = emittedBox->value();
    rule.kind =
        traditionalButton->isChecked() ? FederalRuleKind::Traditional : FederalRuleKind::Uniform;
    rule.fallback =
        nextPrizeButton->isChecked() ? FederalFallback::NextPrize : FederalFallback::NextNumber;
    return rule;
}

// The Federal emits 92000 tickets for Wednesdays and 96000 for Saturdays; the box can still be
// changed for an extraction that differs, and a count the organiser typed stays.
void FederalRuleDialog::followExtractionDate()
{
    // A count is proposed only when the date has a usual emission, openFor is not filling, and the
    // organiser has not typed a count. The blocker stops that proposal from marking the count as
    // typed or from computing the chances a second time.
    if (const std::optional<int> usual = usualEmission(extractionBox->date());
        usual && !m_filling && !m_emittedTyped) {
        const QSignalBlocker proposed(emittedBox);
        emittedBox->setValue(*usual);
    }
    showChances();
}

void FederalRuleDialog::showChances()
{
    if (m_filling)
        return;
    const FederalRule rule = chosenRule();
    // Tickets are numbered from zero, so with 96000 emitted the range ends at prizeText(95999).
    emittedRange->setText(QStringLiteral("de 00000 a %1").arg(prizeText(rule.emitted - 1)));
    // Kept for accept, which passes these paragraphs to Declare together with the rule.
    m_fairness = m_forecast->fairness(rule);
    chances->setText(m_fairness.join(QStringLiteral("\n\n")));
    printedLine->setText(QStringLiteral("Nas cartelas (Emissar, \"%1\"): %2")
                             .arg(federalRuleChoiceCaption(), printedRuleLine(rule)));
}

void FederalRuleDialog::accept()
{
    const FederalRule rule = chosenRule();
    // A rule with a problem is refused before any question is asked, and the dialog stays open.
    if (const std::optional<QString> problem = ruleProblem(rule)) {
        m_services.dialogs.warn(kTitle, *problem);
        return;
    }
    // After the extraction the result is known: allowed, to mend a mistake, but never unseen.
    if (rule.extraction < m_services.clock.today() &&
        !m_services.dialogs.askYesNo(
            kTitle,
            QStringLiteral("A extração de %1 já aconteceu. Uma regra declarada depois da "
                           "extração fica registrada como tal e aparece na ata do sorteio. "
                           "Deseja declarar assim mesmo?")
                .arg(extractionDateText(rule.extraction)),
            false))
        return;
    // Like the question about a past extraction, this one defaults to No. Declining either one
    // leaves the dialog open with nothing declared.
    if (m_resultTyped &&
        !m_services.dialogs.askYesNo(
            kTitle,
            QStringLiteral("Um resultado da extração já foi digitado com a regra declarada. "
                           "A alteração fica no registro de auditoria e aparece na ata do "
                           "sorteio. Deseja alterar a regra?"),
            false))
        return;
    // The dialog closes only after Declare has recorded the rule. On failure the warning shows
    // Declare's reason and the dialog stays open for another try.
    if (Status declared = m_declare(rule, m_fairness); !declared) {
        m_services.dialogs.warn(apurixCaption(), declared.message());
        return;
    }
    QDialog::accept();
}

} // namespace zelvora
