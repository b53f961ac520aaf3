// Validation of the sold cards: one card at a time with its batch and entry numbers, or a group
// of consecutive cards, each recorded with its numbers in ValRifa.cds. A card typed with its
// check code, or scanned from its QR code, is recorded only when the code is the card's.
#include "ValidationPanel.h"

#include "ApurixCaption.h"
#include "ApurixControls.h"
#include "CardNumbers.h"
#include "CheckCode.h"
#include "ControlStyle.h"
#include "JournalRecording.h"
#include "RaffleKey.h"
#include "RaffleTables.h"
#include "Validation.h"
#include "ValidationGrid.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>


namespace zelvora {

namespace {

// Title of every message about check codes, and the code box's accessible name.
const QString kCodeCaption = QStringLiteral("Código de verificação");
// What an entry the journal could not take left undone.
const QString kEntryNotMade =
    QStringLiteral("A entrada não foi feita: nenhuma cartela dela foi validada nem excluída.");

} // namespace

// m_validation works over the same tables the panel reads. The panel is built hidden, and open
// shows it.
ValidationPanel::ValidationPanel(Services services, RaffleTables& tables, QWidget* parent)
    : QFrame(parent), m_services(services), m_tables(tables), m_validation(tables)
{
    setUpPanel(this, apurixControl::validationPanel, {200, 234, 881, 347});
    setColors(this, Qt::white, {});
    makeHeading(this, QStringLiteral("Validação das cartelas para o sorteio eletrônico"),
                {10, 8, 420, 24});
    makeLabel(this, QStringLiteral("Cartelas validadas"), {10, 42, 130, 22});
    validatedCount = makeResult(this, apurixControl::validatedCount,
                                QStringLiteral("Cartelas validadas"), {145, 42, 100, 22});
    makeLabel(this, QStringLiteral("Última validada"), {10, 68, 130, 22});
    lastValidated = makeResult(this, apurixControl::lastValidated,
                               QStringLiteral("Última validada"), {145, 68, 100, 22});
    // Both counters are drawn in red bold type, the bold keeping the counter's own point size.
    for (QLabel* counter : {validatedCount, lastValidated}) {
        setColors(counter, {}, Qt::red);
        setFontOf(counter, counter->font().pointSize(), true);
    }
    makeLabel(this, QStringLiteral("Lote:"), {10, 104, 90, 22});
    batchBox = makeEdit(this, apurixControl::batchBox, QStringLiteral("Lote"), {105, 102, 100, 26});
    makeLabel(this, QStringLiteral("Lançamento:"), {10, 136, 90, 22});
    entryBox =
        makeEdit(this, apurixControl::entryBox, QStringLiteral("Lançamento"), {105, 134, 100, 26});
    makeLabel(this, QStringLiteral("Cartela:"), {10, 168, 90, 22});
    cardBox =
        makeEdit(this, apurixControl::cardBox, QStringLiteral("Cartela"), {105, 166, 150, 26});
    makeLabel(this, QStringLiteral("Código:"), {265, 168, 55, 22});
    codeBox = makeEdit(this, apurixControl::codeBox, kCodeCaption, {325, 166, 115, 26});
    // Tab goes batch, entry, card, code, the order in which a card's stub is read.
    setTabOrder(batchBox, entryBox);
    setTabOrder(entryBox, cardBox);
    setTabOrder(cardBox, codeBox);

    // The instructions are read-only and take no focus, so Tab skips them and a scanner's typing
    // never lands in them.
    auto* instructions = new QPlainTextEdit(this);
    instructions->setObjectName(apurixControl::instructions);
    instructions->setAccessibleName(QStringLiteral("Instruções"));
    instructions->setGeometry(10, 204, 430, 76);
    instructions->setLineWrapMode(QPlainTextEdit::NoWrap);
    instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructions->setReadOnly(true);
    instructions->setFocusPolicy(Qt::NoFocus);
    instructions->setPlainText(
        QStringLiteral("(Para validar uma cartela digite seu número e tecle ENTER.\n"
                       " Para validar um grupo de cartelas, digite o número da cartela \n"
                       "inicial e final separados Por um hífen. Ex.30-47)"));
    auto* leaveButton =
        makeButton<QPushButton>(this, apurixControl::leaveValidationButton,
                                QStringLiteral("Sai da validação"), {10, 296, 200, 38});
    codeRequiredBox =
        makeButton<QCheckBox>(this, apurixControl::codeRequiredChoice,
                              QStringLiteral("Exigir o código na validação"), {220, 303, 225, 24});

    grid = new QTableView(this);
    grid->setObjectName(apurixControl::validationGrid);
    grid->setAccessibleName(QStringLiteral("Cartelas validadas"));
    grid->setGeometry(452, 8, 421, 331);
    // The grid model reads the validations table directly. For a card's numbers it calls the
    // lambda, which gives an empty text when the print order is unknown or the mixing table lacks
    // the card.
    m_gridModel = new ValidationGridModel(
        m_tables.validations,
        [this](int card) {
            const auto numbers = m_tables.printedNumbersOf(card);
            return numbers ? cardNumbersText(*numbers, m_tables.digits) : QString();
        },
        grid);
    grid->setModel(m_gridModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->hide(); // the selected row marks the current record
    grid->horizontalHeader()->setStretchLastSection(false);
    // Fixed widths for the four columns; the last one is not stretched, so these widths hold.
    const int widths[] = {50, 46, 34, 250};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1)); // light yellow
    palette.setColor(QPalette::Text, Qt::blue);
    grid->setPalette(palette);
    setFontOf(grid, grid->font().pointSize(), true);
    hide();

    // Enter in the card box or the code box records the entry, so a scanner that ends its input
    // with Enter validates from whichever of the two has the focus.
    for (QLineEdit* box : {cardBox, codeBox})
        connect(box, &QLineEdit::returnPressed, this, &ValidationPanel::recordTypedCards);
    connect(leaveButton, &QPushButton::clicked, this, &ValidationPanel::leave);
    connect(codeRequiredBox, &QCheckBox::toggled, this, &ValidationPanel::chooseCodeRequirement);
}

void ValidationPanel::open()
{
    show();
    // The blocker keeps this setting, read from the journal, from reaching chooseCodeRequirement
    // and recording the same requirement again.
    const QSignalBlocker settingUp(codeRequiredBox);
    codeRequiredBox->setChecked(m_tables.journal.state().codeRequired);
    // The count comes from the table. The last validated is cleared, so it only ever shows a card
    // recorded since the panel opened.
    validatedCount->setText(QString::number(m_tables.validations.count()));
    lastValidated->clear();
    refreshGrid();
    // The raffle key is opened on each opening. An unusable key only warns: cards can still be
    // validated without a code.
    const RaffleKey& key = m_validation.open();
    if (key.state == RaffleKey::State::Unusable)
        m_services.dialogs.warn(apurixCaption(), key.problem);
    else if (!key.notice.isEmpty())
        m_services.dialogs.inform(apurixCaption(), key.notice);
    cardBox->setFocus();
}

void ValidationPanel::recordTypedCards()
{
    // A scanned payload in either box is turned into card and code before parsing; a card of
    // another model stops here.
    if (!takeScannedCard())
        return;
    // An empty card box does nothing, even when a code was typed.
    if (cardBox->text().isEmpty())
        return;
    const Entry entry = parseEntry(cardBox->text());
    if (entry.kind == Entry::Kind::Unclear) {
        // Read literally, "126-127-128" would validate 126 alone without a word.
        m_services.dialogs.inform(QStringLiteral("Cartela não validada"),
                                  QStringLiteral("Digite o número de uma cartela (ex. 57) ou a "
                                                 "cartela inicial e a final de um grupo, separadas "
                                                 "por um hífen (ex. 30-47). Nada foi validado."));
        return;
    }
    // An entry read as nothing is ignored without a message.
    if (entry.kind == Entry::Kind::Nothing)
        return;
    const QString code = codeBox->text().trimmed();
    // An empty code skips the code check. A code typed for a group, or without a usable key, stops
    // here with its own message.
    if (!code.isEmpty() && !codeCanBeChecked(entry.cards))
        return;
    // A batch or entry that is not a number goes in as zero.
    const ValidationRequest request{entry.cards, numberOrZero(batchBox->text()),
                                    numberOrZero(entryBox->text()), code};
    showOutcome(request, m_validation.validate(request));
}

// A hand scanner types a card's QR code, and Enter, into the box that has the focus: the card
// and its code go to their boxes, where the organiser sees them. False for a card of another
// model, which is not validated.
bool ValidationPanel::takeScannedCard()
{
    // The card box is tried before the code box, and the first one holding a payload wins. When
    // neither does, the typed text stays as it is and validation goes on.
    for (QLineEdit* box : {cardBox, codeBox}) {
        const std::optional<ScannedCard> scanned = readCheckCodePayload(box->text());
        if (!scanned)
            continue;
        const QString ours = m_validation.modelName();
        if (scanned->model != ours) {
            m_services.dialogs.inform(kCodeCaption,
                                      QStringLiteral("O QR code lido é da cartela %1 do modelo %2, "
                                                     "e esta rifa é do modelo %3. Nada foi "
                                                     "validado.")
                                          .arg(scanned->card)
                                          .arg(scanned->model, ours));
            keepForRetyping();
            return false;
        }
        // The payload is replaced by the plain card number and its code, so parseEntry reads a
        // single card.
        cardBox->setText(QString::number(scanned->card));
        codeBox->setText(scanned->code);
        return true;
    }
    return true;
}

bool ValidationPanel::codeCanBeChecked(const EntryRange& cards)
{
    // Only Possible lets validation go on; every other case explains itself and returns false.
    switch (m_validation.codeCheck(cards)) {
    case CodeCheck::Possible:
        return true;
    case CodeCheck::ForAGroup:
        m_services.dialogs.inform(
            kCodeCaption, QStringLiteral("Um código de verificação é de uma cartela só, e \"%1\" "
                                         "é um grupo de cartelas. Digite a cartela do código, ou "
                                         "apague o código para validar o grupo. Nada foi validado.")
                              .arg(cardBox->text().trimmed()));
        return false;
    case CodeCheck::NoKey:
        m_services.dialogs.inform(
            kCodeCaption,
            QStringLiteral("Não há chave da rifa (%1) nesta pasta (%2), e sem ela o código não "
                           "pode ser conferido. A chave fica na pasta em que o Emissar imprimiu "
                           "as cartelas: copie-a para esta pasta e abra a validação de novo, ou "
                           "apague o código para validar a cartela sem conferi-lo. Nada foi "
                           "validado.")
                .arg(raffleKeyFileName(), QDir::toNativeSeparators(QDir::currentPath())));
        return false;
    case CodeCheck::KeyUnusable:
        m_services.dialogs.warn(kCodeCaption,
                                m_validation.key().problem
                                    + QStringLiteral("\n\nA cartela não foi validada: "
                                                     "apague o código para validá-la "
                                                     "sem conferi-lo."));
        return false;
    }
    // Any value outside the cases above also stops validation.
    return false;
}

void ValidationPanel::showOutcome(const ValidationRequest& request,
                                  const ValidationOutcome& outcome)
{
    using Stop = ValidationOutcome::Stop;
    // The sound and the move to the next batch entry happen only for a single card actually
    // recorded. A group never moves the batch and entry boxes.
    if (!request.cards.group && !outcome.recorded.empty())
        afterSingleCard(request);
    // showStop gives the message for every stop except None and NotRecorded, which are handled
    // below.
    showStop(outcome);
    // The journal refused the entry: its reason is shown with kEntryNotMade. The file write is
    // still checked, which also refreshes the grid.
    if (outcome.stop == Stop::NotRecorded) {
        tellIfNotRecorded(m_services.dialogs, Status::fail(outcome.problem), kEntryNotMade);
        warnIfNotWritten(outcome.written);
        return;
    }
    // A write is reported only when some card was recorded; warnIfNotWritten refreshes the grid
    // either way.
    if (!outcome.recorded.empty())
        warnIfNotWritten(outcome.written);
    // Only an entry with no stop updates the counters and clears the boxes. After any other stop
    // the typed text stays for correction. The last validated shows the last card in recorded, or
    // 0 when none was.
    if (outcome.stop == Stop::None) {
        lastValidated->setText(
            QString::number(outcome.recorded.empty() ? 0 : outcome.recorded.back()));
        validatedCount->setText(QString::number(m_tables.validations.count()));
        cardBox->clear();
        codeBox->clear();
    }
}

// What the organiser hears and is asked after a card typed alone was recorded: a beep, or at
// the batch's 100th entry a tone and whether a new batch starts; the boxes move to the next
// entry.
void ValidationPanel::afterSingleCard(const ValidationRequest& request)
{
    // batchIsFull judges by the entry number alone. A full batch plays cem.wav and asks whether a
    // new batch starts; any other entry only beeps.
    const bool full = batchIsFull(request.entry);
    m_services.sounds.play(full ? QStringLiteral("cem.wav") : QStringLiteral("beep.wav"));
    bool newBatch = false;
    if (full) {
        m_services.sounds.play(QStringLiteral("cem.wav"));
        // The question defaults to Yes. The answer decides what nextBatchEntry proposes.
        newBatch = m_services.dialogs.askYesNo(
            QStringLiteral("Término de lote"),
            QStringLiteral("Lote já chegou a 100 cartelas. Inicia novo lote?"), true);
    }
    // Each part of the next batch entry is optional: a box whose part comes back empty keeps its
    // text.
    const NextBatchEntry next = nextBatchEntry(request.batch, request.entry, newBatch);
    if (next.batch)
        batchBox->setText(QString::number(*next.batch));
    if (next.entry)
        entryBox->setText(QString::number(*next.entry));
}

void ValidationPanel::showStop(const ValidationOutcome& outcome)
{
    using Stop = ValidationOutcome::Stop;
    // Each stop gets its own message. CodeMissing and CodeRefused also select the typed text, so a
    // rescan replaces it.
    switch (outcome.stop) {
    case Stop::None:
    case Stop::NotRecorded:
        return;
    case Stop::OverLimit:
        m_services.dialogs.inform(QStringLiteral("Cartela acima do limite"),
                                  QStringLiteral("Só pode validar cartela até o limite do modelo."));
        return;
    case Stop::AlreadyValidated:
        // The stop carries the card already validated, with its batch and entry when known;
        // askToTakeOut offers to remove it.
        askToTakeOut(*outcome.validated);
        return;
    case Stop::BatchEntryTaken:
        m_services.dialogs.inform(QStringLiteral("Exclusão de cartela"),
                                  QStringLiteral("Lote/Lançamento já existe. Cartela não validada."));
        return;
    case Stop::CodeMissing:
        m_services.dialogs.inform(
            kCodeCaption,
            QStringLiteral("Esta rifa exige o código de verificação de cada cartela validada "
                           "(\"Exigir o código na validação\"), e a cartela %1 foi digitada sem "
                           "ele. Digite o código impresso na cartela ou leia o seu QR code. Nada "
                           "foi validado.")
                .arg(outcome.card));
        keepForRetyping();
        return;
    case Stop::CodeRefused: {
        // A refusal is itself a journal line. When that line failed, its warning comes first, and
        // the refusal message is shown regardless.
        const ValidationOutcome::CodeRefusal& refusal = *outcome.codeRefusal;
        (void)tellIfNotRecorded(
            m_services.dialogs, refusal.recorded,
            QStringLiteral("A recusa da cartela %1 não ficou registrada.").arg(outcome.card));
        // wellFormed separates a code of the right form that does not match the card from text
        // that is not a code at all.
        const QString fault =
            refusal.wellFormed
                ? QStringLiteral("O código %1 não confere com a cartela %2.")
                      .arg(refusal.code)
                      .arg(outcome.card)
                : QStringLiteral("\"%1\" não é um código de verificação da cartela %2: um "
                                 "código tem 8 letras e algarismos, como K7QM-2XAP.")
                      .arg(refusal.code)
                      .arg(outcome.card);
        m_services.dialogs.inform(kCodeCaption,
                                  fault + QStringLiteral(" A cartela não foi validada: confira o "
                                                         "código impresso na cartela e no "
                                                         "canhoto."));
        keepForRetyping();
        return;
    }
    case Stop::NoNumbers:
        m_services.dialogs.warn(apurixCaption(),
                                QStringLiteral("O arquivo %1 não tem os números da cartela %2. "
                                               "A cartela não foi validada.")
                                    .arg(m_tables.mixingTable.fileName())
                                    .arg(outcome.card));
        return;
    case Stop::NotTaken:
        m_services.dialogs.warn(apurixCaption(), outcome.problem);
        return;
    }
}

// Declared in the journal, like every rule the validation follows; not recorded, not changed.
void ValidationPanel::chooseCodeRequirement(bool required)
{
    // When the journal takes the new requirement, the box already shows it. When it does not, the
    // box is turned back under a blocker, so this slot does not run again.
    if (tellIfNotRecorded(m_services.dialogs, m_validation.requireCode(required),
                          QStringLiteral("A exigência do código não foi alterada.")))
        return;
    const QSignalBlocker back(codeRequiredBox);
    codeRequiredBox->setChecked(!required);
}

// The boxes keep what was typed, selected, so that the next card typed or scanned replaces it.
void ValidationPanel::keepForRetyping()
{
    cardBox->selectAll();
    codeBox->selectAll();
}

// The card typed alone is validated already: offer to take it out.
void ValidationPanel::askToTakeOut(const ValidatedCard& card)
{
    m_services.sounds.play(QStringLiteral("validada.wav"));
    // Batch and entry both show "Indefinido" unless the validated card has both.
    QString batch = QStringLiteral("Indefinido");
    QString entry = batch;
    if (card.batch && card.entry) {
        batch = QString::number(*card.batch);
        entry = QString::number(*card.entry);
    }
    // The question defaults to No, so Enter keeps the card validated.
    if (m_services.dialogs.askYesNo(
            QStringLiteral("Exclusão de cartela"),
            QStringLiteral("Cartela já validada no lote %1 lançamento %2. Exclui da validação?")
                .arg(batch, entry),
            false)) {
        // A take-out is recorded in the journal and then written to the file. If the journal
        // refused it, only the grid is refreshed. Otherwise the write is checked, which refreshes
        // the grid too.
        const CardValidation::TakeOut takenOut = m_validation.takeOut(card.card);
        if (tellIfNotRecorded(m_services.dialogs, takenOut.recorded, kEntryNotMade))
            warnIfNotWritten(takenOut.written);
        else
            refreshGrid();
    }
    // The boxes are emptied whether or not the card was taken out.
    cardBox->clear();
    codeBox->clear();
}

void ValidationPanel::warnIfNotWritten(const Status& written)
{
    // A failed write keeps the validations in memory and only warns. The grid is refreshed either
    // way.
    if (!written)
        m_services.dialogs.warn(
            apurixCaption(),
            written.message() +
                QStringLiteral("\nAs validações continuam na memória; "
                               "o programa tenta gravá-las de novo na próxima validação."));
    refreshGrid();
}

void ValidationPanel::leave()
{
    // The validation is closed before the table is written. A failed write only warns, and the
    // panel still leaves.
    m_validation.close();
    warnIfNotWritten(m_tables.writeValidations());
    hide();
    // Lets the window give its actions back once the panel is hidden.
    emit left();
}

void ValidationPanel::refreshGrid()
{
    m_gridModel->refresh();
    // lastPosition is negative for an empty table, which leaves no selection. Otherwise the last
    // record's row is selected and scrolled into view.
    if (const int position = m_tables.validations.lastPosition(); position >= 0) {
        grid->selectRow(position);
        grid->scrollTo(m_gridModel->index(position, 0));
    }
}

} // namespace zelvora
