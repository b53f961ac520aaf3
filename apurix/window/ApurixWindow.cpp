// Apurix's window: start-up, the model chosen for the raffle, its draw options, the reset and
// the exit; opening the validation and the draw; and what both share (the model's parameters,
// the tables' files).
#include "ApurixWindow.h"

#include "ApurixControls.h"
#include "AtomicFile.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CdsFormat.h"
#include "ControlStyle.h"
#include "DrawList.h"
#include "DrawPanel.h"
#include "FileNames.h"
#include "JournalRecording.h"
#include "MixingTable.h"
#include "ModelChooser.h"
#include "Validation.h"
#include "ValidationPanel.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zelvora {

// The steps run in a fixed order: controls are built before connectParts wires their signals, and
// the panels exist before showRaffle shows or hides them.
ApurixWindow::ApurixWindow(Services services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(apurixControl::apurixWindow);
    setWindowTitle(QStringLiteral("Zelvora - Módulo de Validação e Sorteio - Versão 1.01"));
    // The lambda captures a reference to the window's own copy of the services' clock, so journal
    // entries carry the same time source as the rest of the window, converted to UTC.
    tables.journal.setClock([&clock = m_services.clock] { return clock.now().toUTC(); });
    // buildControls creates every control and panel that connectParts and showRaffle later reach
    // through the member pointers, so it must come before both.
    buildControls();
    // Closed tables take any index name; it is checked against the fields when they open.
    (void)tables.mixingTable.setIndexFieldNames(mixingCardField());
    connectParts();
    // The journal first: it completes what a crash kept from the files before they are opened.
    openJournal();
    // showRaffle sets m_settingUp while it ticks the boxes from the stored settings, so those
    // changes are not recorded again as the user's choices.
    showRaffle();
    showDrawWay(); // the Loteria Federal's rule is the journal's
}

// Tables the window could not write stay as the user left them (saveBeforeLeaving).
ApurixWindow::~ApurixWindow()
{
    (void)tables.closeTables();
    // Called after closeTables, in the same order closeEvent uses after saveBeforeLeaving.
    tables.keepJournalHead();
}

// ---------------------------------------------------------------- controls

void ApurixWindow::buildControls()
{
    // Every child is placed with absolute pixel rectangles, so the window keeps one size and
    // nothing is laid out again on resize.
    setFixedSize(1183, 713);
    picture = makeLabel(this, QString(), {8, 8, 424, 211}, apurixControl::picture);
    picture->setScaledContents(true);
    // A generated picture sized to the label; showRaffle replaces it with logotipo.jpg whenever
    // that file loads.
    picture->setPixmap(brandPicture(picture->size(), QStringLiteral("Validação e sorteio")));
    picture->setAccessibleName(QStringLiteral("Zelvora"));
    buildTop();
    modelChooser = new ModelChooser(this);
    // Both panels are given the window's tables; the draw panel also gets the CardDraw it shows.
    validationPanel = new ValidationPanel(m_services, tables, this);
    drawPanel = new DrawPanel(m_services, tables, draw, this);
    // Keyboard focus moves from the model box straight to the action buttons.
    setTabOrder(modelBox, actions);
}

void ApurixWindow::buildTop()
{
    modelBox = makePanel(this, apurixControl::modelBox, {440, 8, 400, 211});
    QLabel* title = makeHeading(modelBox, QStringLiteral("Sorteio da rifa com números  misturados"),
                                {8, 8, 384, 22});
    title->setAlignment(Qt::AlignCenter);
    makeLabel(modelBox, QStringLiteral("Modelo:"), {8, 32, 60, 22});
    // Filled from the stored model's caption in showRaffle and cleared by showNoModel.
    modelName =
        makeResult(modelBox, apurixControl::modelName, QStringLiteral("Modelo"), {70, 32, 322, 22});
    setColors(modelName, {}, Qt::blue);
    setFontOf(modelName, modelName->font().pointSize(), true);
    printOrderName = makeResult(modelBox, apurixControl::printOrderName,
                                QStringLiteral("Ordem de impressão"), {8, 54, 300, 20});
    printOrderButton = makeButton<QPushButton>(modelBox, apurixControl::printOrderButton,
                                               QStringLiteral("Ordem…"), {310, 53, 82, 22});

    // A child of modelBox that openDraw disables as a whole and enableActions turns back on.
    drawOptions = makePanel(modelBox, apurixControl::drawOptions, {8, 76, 384, 127});
    systemDrawBox = makeButton<QCheckBox>(drawOptions, apurixControl::systemDrawChoice,
                                          QStringLiteral("Sortear as cartelas pelo sistema:"),
                                          {10, 6, 364, 24});
    allCardsButton =
        makeButton<QRadioButton>(drawOptions, apurixControl::allCardsButton,
                                 QStringLiteral("Todas as cartelas"), {34, 32, 300, 22});
    validatedOnlyButton =
        makeButton<QRadioButton>(drawOptions, apurixControl::validatedOnlyButton,
                                 QStringLiteral("Somente as validadas"), {34, 56, 300, 22});
    // Checked before connectParts runs, so no toggled handler fires for this default; showNoModel
    // restores the same default.
    validatedOnlyButton->setChecked(true);
    federalDrawBox =
        makeButton<QCheckBox>(drawOptions, apurixControl::federalDrawChoice,
                              QStringLiteral("Sorteio pela Loteria Federal"), {10, 92, 250, 24});
    federalRuleButton = makeButton<QPushButton>(drawOptions, apurixControl::federalRuleButton,
                                                QStringLiteral("Regra…"), {262, 89, 112, 30});

    actions = makePanel(this, apurixControl::actions, {848, 8, 327, 211});
    // Each action button starts what its caption says.
    const auto action = [this](const char* name, const QString& caption, int top,
                               void (ApurixWindow::*start)()) {
        // Each button takes the full width of the actions panel and is 42 pixels tall, placed at
        // the top given by the caller.
        auto* button = makeButton<QPushButton>(actions, name, caption, {8, top, 311, 42});
        connect(button, &QPushButton::clicked, this, start);
    };
    action(apurixControl::startOverButton, QStringLiteral("Iniciar validação e sorteio do zero"), 8,
           &ApurixWindow::startOver);
    action(apurixControl::validationButton, QStringLiteral("Validar as cartelas vendidas"), 58,
           &ApurixWindow::openValidation);
    action(apurixControl::drawButton, QStringLiteral("Ir para o sorteio"), 108,
           &ApurixWindow::openDraw);
    // Hidden until openDraw builds the draw list, and hidden again as soon as draw.open returns.
    drawListProgress = new QProgressBar(actions);
    drawListProgress->setObjectName(apurixControl::drawListProgress);
    drawListProgress->setAccessibleName(QStringLiteral("Preparando o sorteio"));
    drawListProgress->setGeometry(8, 144, 311, 6);
    drawListProgress->setTextVisible(false);
    drawListProgress->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: #f0f0f0; } QProgressBar::chunk { "
                       "background: red; }"));
    drawListProgress->hide();
    // Goes through close(), so leaving by this button takes the same path through closeEvent as
    // closing the window frame.
    action(apurixControl::leaveProgramButton, QStringLiteral("Sair do sistema"), 161,
           &ApurixWindow::leaveProgram);
}

void ApurixWindow::connectParts()
{
    connect(modelChooser, &ModelChooser::chosen, this, &ApurixWindow::chooseModel);
    connect(systemDrawBox, &QCheckBox::toggled, this, &ApurixWindow::chooseSystemDraw);
    connect(federalDrawBox, &QCheckBox::toggled, this, &ApurixWindow::chooseFederalDraw);
    connect(federalRuleButton, &QPushButton::clicked, this, &ApurixWindow::openFederalRule);
    // The print order cannot be changed while a draw is running; the question's result is not
    // needed here.
    connect(printOrderButton, &QPushButton::clicked, this, [this] {
        if (!drawRunning())
            (void)askPrintOrder();
    });
    // toggled fires for the button losing its check as well as for the one gaining it, so
    // filtering on true makes chooseCardsTakingPart run once per change.
    for (QRadioButton* cardsTakingPart : {allCardsButton, validatedOnlyButton})
        connect(cardsTakingPart, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                chooseCardsTakingPart();
        });
    // Leaving either panel turns the options, the actions and the print order button back on.
    connect(validationPanel, &ValidationPanel::left, this, &ApurixWindow::enableActions);
    connect(drawPanel, &DrawPanel::left, this, &ApurixWindow::enableActions);
    // afterDraw restores the actions when the panel was left during the animation and carries out
    // a close asked for meanwhile.
    connect(drawPanel, &DrawPanel::drawEnded, this, &ApurixWindow::afterDraw);
}

// ---------------------------------------------------------------- set-up

void ApurixWindow::showRaffle()
{
    // chooseSystemDraw and chooseCardsTakingPart return at once while this is set, so filling the
    // boxes from the file records nothing.
    m_settingUp = true;
    // Every call starts from the chooser state; the model box and actions appear again only when
    // Modelo's file is found.
    showNoModel();
    validationPanel->hide();
    if (fileExistsAnyCase(tables.model.fileName())) {
        systemDrawBox->show();
        modelChooser->hide();
        actions->show();
        modelBox->show();
        // On failure openModelTable may already have set the file aside and gone back to the
        // chooser, so the settings are read only when it opened.
        if (openModelTable()) {
            // A model file without stored settings falls back to a default ModelSettings, with its
            // caption, card count and options.
            const ModelSettings settings = tables.model.settings().value_or(ModelSettings{});
            modelName->setText(settings.caption);
            // This card count later sets the progress bar's range and step in openDraw and sizes
            // the validation marks.
            tables.cardCount = settings.cards;
            checkPrintOrder();
            // The validation table is opened at start-up only for a system draw whose validations
            // file already exists; otherwise openValidation or openDraw open it later.
            if (settings.systemDraw) {
                systemDrawBox->setChecked(true);
                if (fileExistsAnyCase(tables.validations.fileName()))
                    openValidationTable();
            }
            (settings.onlyValidated ? validatedOnlyButton : allCardsButton)->setChecked(true);
        }
        showDrawWay();
    }
    // The logo is looked for on each call; a missing or unreadable file leaves the brand picture
    // in place.
    if (const QPixmap logo = loadWholePicture(resolveFileName(QStringLiteral("logotipo.jpg")));
        !logo.isNull())
        picture->setPixmap(logo);
    m_settingUp = false;
}

void ApurixWindow::showNoModel()
{
    modelName->clear();
    modelChooser->show();
    actions->hide();
    modelBox->hide();
    // These changes fire toggled; the handlers ignore them while m_settingUp is set or while the
    // model table is not open.
    systemDrawBox->setChecked(false);
    validatedOnlyButton->setChecked(true);
    allCardsButton->hide();
    validatedOnlyButton->hide();
    systemDrawBox->hide();
    federalDrawBox->hide();
    federalRuleButton->hide();
}

// Modelo.cds with the fields the window reads. A file that cannot be read may be set aside so
// the model is chosen again; the validations stay as they are.
bool ApurixWindow::openModelTable()
{
    // A Status that converts to false on failure and carries the message shown to the user.
    const Status opened = tables.model.open();
    if (!opened)
        offerModelChoiceAgain(opened);
    return bool(opened);
}

void ApurixWindow::offerModelChoiceAgain(const Status& problem)
{
    // Declining leaves the damaged file where it is and the window as it was.
    if (!m_services.dialogs.askYesNo(
            apurixCaption(),
            problem.message() +
                QStringLiteral("\n\nAs validações (%1) não são afetadas. Deseja escolher o modelo "
                               "da rifa de novo? O arquivo %2 será guardado com outro nome, e o "
                               "modelo escolhido deve ser o mesmo com que as cartelas foram "
                               "validadas.")
                    .arg(tables.validations.fileName(), tables.model.fileName()),
            false))
        return;
    QString keptAs;
    // The file is renamed with the clock's current time and keptAs receives the new name; if the
    // rename fails the user is warned and the chooser is not shown.
    if (Status s = setAsideAsBackup(tables.model.fileName(), m_services.clock.now(), &keptAs); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return;
    }
    m_services.dialogs.inform(apurixCaption(),
                              QStringLiteral("O arquivo danificado foi guardado como %1. "
                                             "Escolha o modelo da rifa.")
                                  .arg(QDir::toNativeSeparators(keptAs)));
    // With the damaged file out of the way, the chooser is shown so a model can be chosen again.
    showNoModel();
}

// ---------------------------------------------------------------- model choice

void ApurixWindow::chooseModel(const RaffleModel& model)
{
    // A model chosen while a draw runs is ignored.
    if (drawRunning())
        return;
    // The step is first recorded, then written; each part carries its own Status.
    const RecordedStep chosen = setup.chooseModel(model);
    // tellIfNotRecorded returns false when the step was not recorded, after telling the user that
    // the model was not chosen.
    if (!tellIfNotRecorded(m_services.dialogs, chosen.recorded,
                           QStringLiteral("O modelo não foi escolhido.")))
        return;
    if (!chosen.written) {
        // Nothing was stored: the chooser stays, with the choice made.
        m_services.dialogs.warn(apurixCaption(), chosen.written.message());
        return;
    }
    // showRaffle reads the model back from the file just written and shows its box instead of the
    // chooser.
    showRaffle();
}

// ---------------------------------------------------------------- draw options

void ApurixWindow::chooseSystemDraw()
{
    // Ignored while the set-up fills the boxes, and when no model table is open to store the
    // option in.
    if (m_settingUp || !tables.model.isOpen())
        return;
    if (!recordOptions()) {
        // Not recorded, so not made: the box goes back to what the file holds.
        m_settingUp = true;
        // m_settingUp is raised around the flip back so this toggle does not call this handler to
        // record it again.
        systemDrawBox->setChecked(!systemDrawBox->isChecked());
        m_settingUp = false;
        return;
    }
    // The dependent boxes are refreshed only once the option has been recorded.
    showDrawWay();
}

void ApurixWindow::chooseCardsTakingPart()
{
    if (m_settingUp || !tables.model.isOpen())
        return;
    if (!recordOptions()) {
        m_settingUp = true;
        (validatedOnlyButton->isChecked() ? allCardsButton : validatedOnlyButton)->setChecked(true);
        m_settingUp = false;
    }
}

// Recorded, then written at once, so the choice survives a crash as well as the exit.
bool ApurixWindow::recordOptions()
{
    // Both boxes are read together, so every step stores the whole pair of options, not only the
    // one just changed.
    const RecordedStep step =
        setup.chooseDrawOptions(systemDrawBox->isChecked(), validatedOnlyButton->isChecked());
    if (!tellIfNotRecorded(m_services.dialogs, step.recorded,
                           QStringLiteral("A opção do sorteio não foi alterada.")))
        return false;
    // A failed write only warns: the choice is recorded in the journal and stands, so true is
    // still returned.
    if (!step.written)
        m_services.dialogs.warn(apurixCaption(), step.written.message());
    return true;
}

// ---------------------------------------------------------------- reset and exit

// The files of the raffle are kept, renamed, never deleted: a reset chosen by mistake, or after
// a model file that could not be read, loses nothing.
void ApurixWindow::startOver()
{
    const QString caption = QStringLiteral("Iniciar o sorteio e validação");
    // Nothing is touched while a draw runs or unless the user confirms.
    if (drawRunning() ||
        !m_services.dialogs.askYesNo(caption,
                                     QStringLiteral("Você vai apagar as validações feitas e os "
                                                    "dados do sorteio. Confirma a inicialização?"),
                                     false))
        return;
    // What is only in memory reaches the files first, so the copies kept hold all of it.
    const RaffleSetup::Reset reset = setup.startOver(m_services.clock.now());
    // A failed write stops the reset before anything is set aside.
    if (!reset.written) {
        m_services.dialogs.warn(apurixCaption(),
                                reset.written.message()
                                    + QStringLiteral("\nA inicialização não foi feita."));
        return;
    }
    if (!tellIfNotRecorded(m_services.dialogs, reset.recorded,
                           QStringLiteral("A inicialização não foi feita.")))
        return;
    // Even after this warning the copies already kept are listed and the screen is refreshed
    // below.
    if (!reset.setAside)
        m_services.dialogs.warn(apurixCaption(),
                                reset.setAside.message() + QStringLiteral("\nA inicialização parou."));
    // kept lists where each renamed file went, one per line in the message.
    if (!reset.kept.isEmpty())
        m_services.dialogs.inform(caption,
                                  QStringLiteral("Os dados anteriores foram guardados em:\n%1")
                                      .arg(reset.kept.join(QLatin1Char('\n'))));
    // The grid and the raffle are shown again from what is now in the folder: showRaffle shows the
    // chooser when no model file remains.
    validationPanel->refreshGrid();
    showRaffle();
}

void ApurixWindow::leaveProgram()
{
    close();
}

void ApurixWindow::closeEvent(QCloseEvent* event)
{
    // The close is refused for now and retried by afterDraw when the draw ends.
    if (drawRunning()) {
        m_closePending = true; // the draw on screen ends first, then the window closes
        event->ignore();
        return;
    }
    // A refusal here keeps the window open with its tables still in memory.
    if (!saveBeforeLeaving()) {
        event->ignore();
        return;
    }
    tables.keepJournalHead();
    event->accept();
    // Emitted only after the event is accepted, so listeners hear of a close that really happens.
    emit closed();
}

// The window only goes when its tables are written or the user chose what to do without them:
// try again, keep a copy elsewhere, or leave anyway.
bool ApurixWindow::saveBeforeLeaving()
{
    // The loop ends only by returning: true once closeTables succeeds, false when the question is
    // dismissed; a retry, a failed copy or a declined confirmation goes round to close the tables
    // again.
    for (;;) {
        const Status closed = tables.closeTables();
        if (closed)
            return true;
        // The model's table first, as closeTables writes it first.
        const bool validations = !tables.model.isOpen();
        const QString& fileName =
            validations ? tables.validations.fileName() : tables.model.fileName();
        const QString pending =
            validations
                ? QStringLiteral("As validações não gravadas (%1) estão só na memória.")
                      .arg(unsavedValidations())
                : QStringLiteral("As opções do sorteio não gravadas estão só na memória.");
        const int choice = m_services.dialogs.choose(
            apurixCaption(),
            closed.message() + QStringLiteral("\n\n%1 O que deseja fazer?").arg(pending),
            {QStringLiteral("Tentar de novo"), QStringLiteral("Salvar uma cópia em outro lugar"),
             QStringLiteral("Sair sem gravar")},
            0);
        if (choice < 0)
            return false; // the question was closed: the window stays
        const TableData& rows = validations ? tables.validations.data() : tables.model.data();
        // Discarding validations also records in the journal that their entries were dropped; the
        // result of that record is not checked here.
        const auto discard = [&] {
            if (!validations)
                return tables.model.discard();
            tables.validations.discard();
            (void)tables.recordDiscardedEntries();
        };
        // The table is discarded only after its copy was written or the loss confirmed; choice 0
        // falls through and the loop tries again.
        if (choice == 1 && saveCopyElsewhere(fileName, rows))
            discard();
        else if (choice == 2 && confirmLeavingWithoutSaving(validations))
            discard();
    }
}

bool ApurixWindow::saveCopyElsewhere(const QString& fileName, const TableData& rows)
{
    const QString title = QStringLiteral("Salvar uma cópia de %1").arg(fileName);
    // The dialog starts in the home folder with the table's own file name.
    const std::optional<QString> path = m_services.dialogs.saveFile(
        title, QStringLiteral("Tabelas (*.cds)"), QDir::home().filePath(fileName));
    // A cancelled dialog or an empty path writes nothing and returns false, so the loop asks
    // again.
    if (!path || path->isEmpty())
        return false;
    if (QFileInfo::exists(*path) &&
        !m_services.dialogs.askYesNo(
            title, QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(*path),
            false))
        return false;
    // The rows are serialized with writeCds and written in one piece; a failure warns and returns
    // false.
    if (Status s = writeWholeFile(*path, writeCds(rows)); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return false;
    }
    // The user is told to bring the copy back to the raffle folder under its original name, which
    // is the name the tables open.
    m_services.dialogs.inform(
        apurixCaption(), QStringLiteral("Uma cópia de %1 foi gravada em %2. Para continuar "
                                        "esta rifa, copie-a para a pasta da rifa com o nome %1.")
                             .arg(fileName, QDir::toNativeSeparators(*path)));
    return true;
}

bool ApurixWindow::confirmLeavingWithoutSaving(bool validations)
{
    // Default text for the draw options; replaced when the validations are the table being lost.
    QString lost = QStringLiteral("As opções do sorteio não gravadas serão perdidas.");
    if (validations) {
        const int count = unsavedValidations();
        lost =
            (count == 1 ? QStringLiteral("1 validação não gravada será perdida")
                        : QStringLiteral("%1 validações não gravadas serão perdidas").arg(count)) +
            QStringLiteral(", e o registro de auditoria guardará que foram descartadas (se "
                           "nem o registro puder ser gravado, o Apurix as completará a partir "
                           "dele quando for aberto de novo).");
    }
    return m_services.dialogs.askYesNo(apurixCaption(), lost + QStringLiteral(" Sair mesmo assim?"),
                                       false);
}

// Cards recorded or taken out that the file does not hold: all of them when the file is gone.
int ApurixWindow::unsavedValidations()
{
    // An open table whose file is gone from the folder has none of its cards on disk, so its whole
    // count is unsaved; otherwise the tables' own counter is used.
    if (tables.validations.isOpen() && !fileExistsAnyCase(tables.validations.fileName()))
        return tables.validations.count();
    return tables.unsavedValidations;
}

// ---------------------------------------------------------------- validation

void ApurixWindow::openValidation()
{
    if (drawRunning())
        return;
    // The order the cards were printed in holds still while cards are validated or drawn.
    actions->setEnabled(false);
    printOrderButton->setEnabled(false);
    // Every early exit below goes through stop, so the controls disabled above come back.
    const auto stop = [this] { enableActions(); };
    // The file is created only when it is neither in the folder nor already open from memory.
    if (!fileExistsAnyCase(tables.validations.fileName()) && !tables.validations.isOpen()) {
        if (const Status created = tables.validations.createFile(); !created) {
            m_services.dialogs.warn(apurixCaption(), created.message());
            return stop();
        }
    }
    // Each step runs only if the one before succeeded; the first failure turns the controls back
    // on.
    if (!openValidationTable() || !loadModelParameters() || !printOrderKnown())
        return stop();
    validationPanel->open();
}

// ---------------------------------------------------------------- draw

// The draw list, every number of every card taking part, is written to Lista.cds and opened
// for the draw panel.
void ApurixWindow::openDraw()
{
    if (drawRunning())
        return;
    // Unlike the validation, the draw also locks the draw options, since the list built below
    // depends on them.
    drawOptions->setEnabled(false);
    actions->setEnabled(false);
    printOrderButton->setEnabled(false);
    const std::optional<FederalRule> federalRule = declaredFederalRule();
    // The panel is prepared with the current options before the parameters load; on any failure
    // below the controls come back without opening it.
    drawPanel->prepare(systemDrawBox->isChecked(), federalRule);
    if (!loadModelParameters() || !printOrderKnown())
        return enableActions();
    // single() gives a value only when all cards were printed in one order; mixed runs are refused
    // below.
    const std::optional<NumberOrder> order = tables.printOrder()->single();
    if (!order) {
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O sorteio não pode ser feito: as cartelas deste modelo foram "
                           "impressas nas duas ordens (%1), e um mesmo número pode estar em duas "
                           "cartelas impressas. Reimprima no Emissar, numa só ordem, as cartelas "
                           "impressas na outra.")
                .arg(printedRunsText(tables.printOrder()->runs)));
        return enableActions();
    }
    // The panel's number width follows the digits that loadModelParameters just loaded.
    drawPanel->fitDigitsTo(tables.digits);
    // A number typed by hand is looked for among all cards; the other ways follow the option.
    const bool onlyValidated =
        (systemDrawBox->isChecked() || federalRule) && validatedOnlyButton->isChecked();
    // Left as constructed when no validation table is open, so no card carries a mark.
    ValidationMarks marks;
    if (!validationMarks(onlyValidated, marks))
        return enableActions();

    // The lower bound of 1 keeps the range valid when the card count is zero.
    drawListProgress->setRange(1, std::max(tables.cardCount, 1));
    drawListProgress->reset();
    drawListProgress->show();
    // The bar moves a pixel at a time: setting it for cards that move no pixel would only
    // cost time.
    const int step = std::max(1, tables.cardCount / std::max(1, drawListProgress->width()));
    const auto progress = [&](int card) {
        // The last card always sets the bar, even when it is not a multiple of the step.
        if (card % step == 0 || card == tables.cardCount)
            drawListProgress->setValue(card);
    };
    // The progress callback is called per card while the list is built, and the bar is hidden
    // whatever the outcome.
    const CardDraw::Opening opening = draw.open(onlyValidated, marks, *order, progress);
    drawListProgress->hide();
    switch (opening.problem) {
    case CardDraw::Opening::Problem::None:
        break;
    // A list that could not be recorded is not opened; tellIfNotRecorded explains why.
    case CardDraw::Opening::Problem::NotRecorded:
        (void)tellIfNotRecorded(m_services.dialogs, opening.status,
                                QStringLiteral("O sorteio não foi aberto."));
        return enableActions();
    // Both cases show the Status's own message and leave the draw closed.
    case CardDraw::Opening::Problem::OldListStays:
    case CardDraw::Opening::Problem::NotWritten:
        m_services.dialogs.warn(apurixCaption(), opening.status.message());
        return enableActions();
    }
    // Reached only when the opening reported no problem.
    drawPanel->open();
}

// The validations that mark the cards of the draw: those the window holds, else ValRifa.cds.
// Without them a draw among validated cards cannot be made; the others go on unmarked.
bool ApurixWindow::validationMarks(bool onlyValidated, ValidationMarks& marks)
{
    // Validations in memory take priority over the file, even when the file is present.
    if (tables.validations.isOpen()) {
        if (!fileExistsAnyCase(tables.validations.fileName())) {
            // The in-memory validations are written back so the folder holds them again; the draw
            // goes on with memory whether this write succeeds or not.
            const Status rewritten = tables.writeValidations();
            m_services.dialogs.warn(
                apurixCaption(),
                QStringLiteral("O arquivo %1 não está na pasta. O sorteio usa as %2 validações "
                               "que o programa tem na memória. %3")
                    .arg(tables.validations.fileName())
                    .arg(tables.validations.count())
                    .arg(rewritten ? QStringLiteral("O arquivo foi gravado de novo.")
                                   : QStringLiteral("Não foi possível gravá-lo de novo: ") +
                                         rewritten.message()));
        }
    } else if (fileExistsAnyCase(tables.validations.fileName())) {
        // A file that cannot be read stops a draw among validated cards only; any other draw goes
        // on unmarked.
        if (const Status opened = openValidations(); !opened) {
            if (onlyValidated)
                return fileProblem(opened);
            m_services.dialogs.warn(
                apurixCaption(),
                opened.message() + QStringLiteral("\nO arquivo foi mantido como está. As marcas "
                                                  "de validação não estão disponíveis: as "
                                                  "cartelas aparecem sem a marca \"v\" e sem "
                                                  "lote."));
        }
    }
    // With no table open (no file yet, or one that cannot be read) no card is marked.
    if (tables.validations.isOpen())
        marks = ValidationMarks(tables.validations, tables.cardCount);
    return true;
}

// The draw options, the actions and the print order, shut while a panel was open.
void ApurixWindow::enableActions()
{
    drawOptions->setEnabled(true);
    actions->setEnabled(true);
    printOrderButton->setEnabled(true);
}

bool ApurixWindow::drawRunning() const
{
    // The draw panel alone knows whether a draw is under way; every guard in this window asks it
    // through here.
    return drawPanel->drawRunning();
}

void ApurixWindow::afterDraw()
{
    if (drawPanel->isHidden())
        enableActions(); // left during the animation: the actions come back now
    if (m_closePending) {
        // Cleared before close() so a close refused by saveBeforeLeaving does not fire again after
        // a later draw.
        m_closePending = false;
        close();
    }
}

// ---------------------------------------------------------------- shared steps

bool ApurixWindow::fileProblem(const Status& status)
{
    // Returns false so callers can return its result directly as their failure.
    m_services.dialogs.warn(
        apurixCaption(), status.message() + QStringLiteral("\nO arquivo foi mantido como está."));
    return false;
}

bool ApurixWindow::openValidationTable()
{
    const Status opened = openValidations();
    // Returns true on success, otherwise warns through fileProblem and returns false.
    return opened ? true : fileProblem(opened);
}

Status ApurixWindow::openValidations()
{
    const Status opened = tables.validations.open();
    // The grid is refreshed whether or not the open succeeded, so the panel always shows what the
    // table now holds.
    validationPanel->refreshGrid();
    return opened;
}

// The chosen model's mixing table, digit width and numbers per card.
bool ApurixWindow::loadModelParameters()
{
    // The model table is opened here only if it is not open yet; a failure there has already
    // offered the model choice again.
    if (!tables.model.isOpen() && !openModelTable())
        return false;
    using Problem = RaffleTables::ModelOpening::Problem;
    // Opens the chosen model's mixing table and reads its digit width and card count into the
    // tables.
    const RaffleTables::ModelOpening opening = tables.openChosenModel();
    switch (opening.problem) {
    case Problem::None:
        return true;
    // These problems carry their own message and are shown as they are.
    case Problem::MixingTableNotClosed:
    case Problem::UnknownCardCount:
        m_services.dialogs.warn(apurixCaption(), opening.status.message());
        return false;
    // The message names the missing file and the current folder where it was looked for.
    case Problem::MixingTableMissing:
        m_services.dialogs.warn(
            apurixCaption(),
            QStringLiteral("O arquivo %1 não está nesta pasta (%2). O Emissar cria as tabelas de "
                           "números da rifa na pasta em que é aberto pela primeira vez: abra o "
                           "Emissar nesta pasta e depois volte ao Apurix.")
                .arg(tables.mixingTable.fileName(), QDir::toNativeSeparators(QDir::currentPath())));
        return false;
    case Problem::MixingTableUnreadable:
        return fileProblem(opening.status);
    }
    // Reached only for a problem value outside the cases above, and treated as a failure.
    return false;
}

} // namespace zelvora
