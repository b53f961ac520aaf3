// Validation of the sold cards: one card at a time with its batch and entry numbers, or a group
// of consecutive cards, each recorded with its numbers in ValRifa.cds. A card typed with its
// check code, or scanned from its QR code, is recorded only when the code is the card's.
#include "ValidationPanel.h"

#include "ApurixCaption.h"
#include "ApurixControls.h"
#include "CardList.h"
#include "CardNumbers.h"
#include "Catalogue.h"
#include "CheckCode.h"
#include "ControlStyle.h"
#include "JournalRecording.h"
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

#include <algorithm>

namespace zelvora {

namespace {

const QString kCodeCaption = QStringLiteral("Código de verificação");

} // namespace

ValidationPanel::ValidationPanel(Services services, RaffleTables& tables, QWidget* parent)
    : QFrame(parent), m_services(services), m_tables(tables)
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
    setTabOrder(batchBox, entryBox);
    setTabOrder(entryBox, cardBox);
    setTabOrder(cardBox, codeBox);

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
    const int widths[] = {50, 46, 34, 250};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1)); // light yellow
    palette.setColor(QPalette::Text, Qt::blue);
    grid->setPalette(palette);
    setFontOf(grid, grid->font().pointSize(), true);
    hide();

    for (QLineEdit* box : {cardBox, codeBox})
        connect(box, &QLineEdit::returnPressed, this, &ValidationPanel::recordTypedCards);
    connect(leaveButton, &QPushButton::clicked, this, &ValidationPanel::leave);
    connect(codeRequiredBox, &QCheckBox::toggled, this, &ValidationPanel::chooseCodeRequirement);
}

void ValidationPanel::open()
{
    show();
    const QSignalBlocker settingUp(codeRequiredBox);
    codeRequiredBox->setChecked(m_tables.journal.state().codeRequired);
    validatedCount->setText(QString::number(m_tables.validations.recordCount()));
    lastValidated->clear();
    refreshGrid();
    // Only Emissar makes the key; without one the cards are validated without their codes.
    m_model = modelWithCards(m_tables.cardCount, m_tables.numbersPerCard);
    m_key = readRaffleKey();
    if (m_key.state == RaffleKey::State::Unusable)
        m_services.dialogs.warn(apurixCaption(), m_key.problem);
    else if (!m_key.notice.isEmpty())
        m_services.dialogs.inform(apurixCaption(), m_key.notice);
    cardBox->setFocus();
}

void ValidationPanel::recordTypedCards()
{
    if (!takeScannedCard())
        return;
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
    if (entry.kind == Entry::Kind::Nothing)
        return;
    if (!codeBox->text().trimmed().isEmpty() && !codeCanBeChecked(entry.cards))
        return;
    int lastValidatedCard = 0;
    EntryChanges changes;
    const QString batchTyped = batchBox->text(), entryTyped = entryBox->text();
    const int unsavedBefore = m_tables.unsavedValidations;
    const EntryEnd end = validateCards(entry.cards.first, entry.cards.last, entry.cards.group,
                                       lastValidatedCard, changes);
    if (changes.any() && !recordEntry(changes)) {
        undo(changes);
        m_tables.unsavedValidations = unsavedBefore; // the table holds what it did before
        batchBox->setText(batchTyped);
        entryBox->setText(entryTyped);
        if (changes.written)
            flushValidations();
        else
            refreshGrid();
        return;
    }
    // Every entry that recorded or took out a card reaches the disk before the next one.
    if (changes.any())
        flushValidations();
    if (end == EntryEnd::Finished) {
        lastValidated->setText(QString::number(lastValidatedCard));
        validatedCount->setText(QString::number(m_tables.validations.recordCount()));
        cardBox->clear();
        codeBox->clear();
    }
}

// A hand scanner types a card's QR code, and Enter, into the box that has the focus: the card
// and its code go to their boxes, where the organiser sees them. False for a card of another
// model, which is not validated.
bool ValidationPanel::takeScannedCard()
{
    for (QLineEdit* box : {cardBox, codeBox}) {
        const std::optional<ScannedCard> scanned = readCheckCodePayload(box->text());
        if (!scanned)
            continue;
        const QString ours = m_model ? modelShortName(*m_model)
                                     : QStringLiteral("%1 cartelas").arg(m_tables.cardCount);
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
        cardBox->setText(QString::number(scanned->card));
        codeBox->setText(scanned->code);
        return true;
    }
    return true;
}

// A code is checked for one card, under the folder's key.
bool ValidationPanel::codeCanBeChecked(const EntryRange& cards)
{
    if (cards.group) {
        m_services.dialogs.inform(
            kCodeCaption, QStringLiteral("Um código de verificação é de uma cartela só, e \"%1\" "
                                         "é um grupo de cartelas. Digite a cartela do código, ou "
                                         "apague o código para validar o grupo. Nada foi validado.")
                              .arg(cardBox->text().trimmed()));
        return false;
    }
    if (m_key.state == RaffleKey::State::Missing) {
        m_services.dialogs.inform(
            kCodeCaption,
            QStringLiteral("Não há chave da rifa (%1) nesta pasta (%2), e sem ela o código não "
                           "pode ser conferido. A chave fica na pasta em que o Emissar imprimiu "
                           "as cartelas: copie-a para esta pasta e abra a validação de novo, ou "
                           "apague o código para validar a cartela sem conferi-lo. Nada foi "
                           "validado.")
                .arg(raffleKeyFileName(), QDir::toNativeSeparators(QDir::currentPath())));
        return false;
    }
    if (!m_key.ready()) {
        m_services.dialogs.warn(kCodeCaption,
                                m_key.problem + QStringLiteral("\n\nA cartela não foi validada: "
                                                               "apague o código para validá-la "
                                                               "sem conferi-lo."));
        return false;
    }
    return true;
}

// A code that is not the card's is refused, and the refusal recorded: a forged card leaves a
// trace.
bool ValidationPanel::codeConfirmed(int card, const QString& typed)
{
    const std::optional<QString> code = typedCheckCode(typed);
    if (code && codeMatches(card, *code))
        return true;
    const QString reason = code ? QStringLiteral("não confere com ela")
                                : QStringLiteral("não tem a forma de um código de verificação");
    (void)recordInJournal(m_services.dialogs, m_tables.journal, JournalEvent::ValidationRefused,
                          journalData::validationRefused(card, typed, reason),
                          QStringLiteral("A recusa da cartela %1 não ficou registrada.").arg(card));
    const QString fault =
        code ? QStringLiteral("O código %1 não confere com a cartela %2.").arg(*code).arg(card)
             : QStringLiteral("\"%1\" não é um código de verificação da cartela %2: um código "
                              "tem 8 letras e algarismos, como K7QM-2XAP.")
                   .arg(typed)
                   .arg(card);
    m_services.dialogs.inform(kCodeCaption,
                              fault + QStringLiteral(" A cartela não foi validada: confira o "
                                                     "código impresso na cartela e no canhoto."));
    keepForRetyping();
    return false;
}

// Emissar prints a card's numbers mixed or in ascending order, and the code binds them as
// printed: the code of either order is the card's.
bool ValidationPanel::codeMatches(int card, const QString& code)
{
    if (!m_model)
        return false; // no card of a model outside the catalogue was ever printed with a code
    std::vector<std::vector<int>> printed{
        ascendingNumbers(card, m_tables.cardCount, m_tables.numbersPerCard)};
    if (std::optional<std::vector<int>> mixed =
            mixedNumbers(m_tables.mixingRows, card, m_tables.numbersPerCard))
        printed.push_back(std::move(*mixed));
    return std::any_of(printed.begin(), printed.end(), [&](const std::vector<int>& numbers) {
        return checkCode(m_key.bytes, *m_model, card, numbersLine(numbers, m_tables.digits)) ==
               code;
    });
}

// Declared in the journal, like every rule the validation follows; not recorded, not changed.
void ValidationPanel::chooseCodeRequirement(bool required)
{
    if (tellIfNotRecorded(m_services.dialogs, m_tables.requireCode(required),
                          QStringLiteral("A exigência do código não foi alterada.")))
        return;
    const QSignalBlocker back(codeRequiredBox);
    codeRequiredBox->setChecked(!required);
}

void ValidationPanel::refuseWithoutCode(int card)
{
    m_services.dialogs.inform(
        kCodeCaption,
        QStringLiteral("Esta rifa exige o código de verificação de cada cartela validada "
                       "(\"Exigir o código na validação\"), e a cartela %1 foi digitada sem ele. "
                       "Digite o código impresso na cartela ou leia o seu QR code. Nada foi "
                       "validado.")
            .arg(card));
    keepForRetyping();
}

// The boxes keep what was typed, selected, so that the next card typed or scanned replaces it.
void ValidationPanel::keepForRetyping()
{
    cardBox->selectAll();
    codeBox->selectAll();
}

ValidationPanel::EntryEnd ValidationPanel::validateCards(int first, int last, bool group,
                                                         int& lastValidatedCard,
                                                         EntryChanges& changes)
{
    // Within one entry the boxes only change after a single card, and cards of a group are
    // recorded without batch numbers: a batch and entry pair found free stays free.
    std::optional<std::pair<int, int>> freePair;
    const QString code = codeBox->text().trimmed(); // typed with a single card only
    for (int c = first; c <= last; ++c) {
        if (c > m_tables.cardCount) {
            m_services.dialogs.inform(
                QStringLiteral("Cartela acima do limite"),
                QStringLiteral("Só pode validar cartela até o limite do modelo."));
            return EntryEnd::Stopped;
        }
        if (m_tables.validations.locate(u"Cartela", c)) {
            if (first != last) // "47-" names one card: it may be taken out like a card typed alone
                continue;
            askToExclude(changes);
            return EntryEnd::Stopped;
        }
        const int batch = numberOrZero(batchBox->text());
        int entry = numberOrZero(entryBox->text());
        if (batch > 0 && freePair != std::pair(batch, entry)) {
            if (m_tables.validations.locate(u"Lote", batch, u"Lan", entry)) {
                m_services.dialogs.inform(
                    QStringLiteral("Exclusão de cartela"),
                    QStringLiteral("Lote/Lançamento já existe. Cartela não validada."));
                return EntryEnd::Stopped;
            }
            freePair = std::pair(batch, entry);
        }
        if (code.isEmpty() && m_tables.journal.state().codeRequired) {
            refuseWithoutCode(c);
            return EntryEnd::Stopped;
        }
        if (!code.isEmpty() && !codeConfirmed(c, code))
            return EntryEnd::Stopped;
        if (!recordCard(c, group, batch, entry))
            return EntryEnd::Stopped;
        changes.recorded.push_back(c);
        if (!code.isEmpty()) {
            changes.codeChecked.push_back(c);
            changes.codeMac = checkCodeMac(m_key.bytes, typedCheckCode(code).value_or(code));
        }
        if (!group) {
            changes.batch = batch;
            changes.entry = entry;
        }
        lastValidatedCard = c;
        if (entry == 100) {
            flushValidations();
            changes.written = true;
            m_tables.validations.locate(u"Lote", batch, u"Lan", 100);
        }
        if (!group && entry >= 100) {
            m_services.sounds.play(QStringLiteral("cem.wav"));
            if (m_services.dialogs.askYesNo(
                    QStringLiteral("Término de lote"),
                    QStringLiteral("Lote já chegou a 100 cartelas. Inicia novo lote?"), true)) {
                batchBox->setText(QString::number(qint64(batch) + 1)); // no overflow at the top
                entry = 0;
            }
        }
        if (!group && batch > 0)
            entryBox->setText(QString::number(qint64(entry) + 1));
    }
    return EntryEnd::Finished;
}

bool ValidationPanel::recordCard(int card, bool group, int batch, int entry)
{
    Dataset& validations = m_tables.validations;
    const std::optional<std::vector<int>> numbers = m_tables.printedNumbersOf(card);
    if (!numbers) {
        m_services.dialogs.warn(apurixCaption(),
                                QStringLiteral("O arquivo %1 não tem os números da cartela %2. "
                                               "A cartela não foi validada.")
                                    .arg(m_tables.mixingTable.fileName())
                                    .arg(card));
        return false;
    }
    if (Status s = validations.append(); !s) {
        m_services.dialogs.warn(apurixCaption(), s.message());
        return false;
    }
    validations.setInt(u"Cartela", card);
    for (size_t j = 0; j < numbers->size(); ++j)
        validations.setString(QStringLiteral("N%1").arg(j + 1),
                              formatNumber((*numbers)[j], m_tables.digits));
    validations.setString(u"Texto", cardNumbersText(*numbers, m_tables.digits));
    if (group) {
        validations.setInt(u"Lote", 0);
        validations.setInt(u"Lan", 0);
    } else {
        m_services.sounds.play(entry >= 100 ? QStringLiteral("cem.wav")
                                            : QStringLiteral("beep.wav"));
        validations.setInt(u"Lote", batch);
        validations.setInt(u"Lan", entry);
    }
    if (!validations.post())
        return false;
    ++m_tables.unsavedValidations;
    return true;
}

// The card typed alone is validated already: offer to take it out.
void ValidationPanel::askToExclude(EntryChanges& changes)
{
    Dataset& validations = m_tables.validations;
    m_services.sounds.play(QStringLiteral("validada.wav"));
    QString batch = QStringLiteral("Indefinido");
    QString entry = batch;
    const QVariant storedBatch = validations.value(u"Lote");
    const QVariant storedEntry = validations.value(u"Lan");
    if (storedBatch.isValid() && storedEntry.isValid()) {
        batch = QString::number(storedBatch.toInt());
        entry = QString::number(storedEntry.toInt());
    }
    if (m_services.dialogs.askYesNo(
            QStringLiteral("Exclusão de cartela"),
            QStringLiteral("Cartela já validada no lote %1 lançamento %2. Exclui da validação?")
                .arg(batch, entry),
            false)) {
        std::vector<std::pair<QString, QVariant>> record;
        for (const FieldDef& field : validations.fieldDefs())
            record.emplace_back(field.name, validations.value(field.name));
        const int card = validations.intValue(u"Cartela");
        if (validations.deleteRecord()) {
            ++m_tables.unsavedValidations;
            changes.takenOutCard = card;
            changes.takenOutRecord = std::move(record);
            changes.batch = storedBatch.toInt();
            changes.entry = storedEntry.toInt();
        }
    }
    cardBox->clear();
    codeBox->clear();
}

bool ValidationPanel::recordEntry(const EntryChanges& changes)
{
    std::vector<int> recorded = changes.recorded;
    std::sort(recorded.begin(), recorded.end()); // the journal lists them in card order
    const ValidationRecord record{cardListText(recorded),
                                  changes.takenOutCard > 0 ? QString::number(changes.takenOutCard)
                                                           : QString(),
                                  changes.batch,
                                  changes.entry,
                                  validatedListDigest(m_tables.validations.data()),
                                  cardListText(changes.codeChecked),
                                  changes.codeMac};
    return recordInJournal(m_services.dialogs, m_tables.journal, JournalEvent::Validation,
                           journalData::validation(record),
                           QStringLiteral("A entrada não foi feita: nenhuma cartela "
                                          "dela foi validada nem excluída."));
}

// The table goes back to what it held before the entry, so it never holds what the journal
// does not.
void ValidationPanel::undo(const EntryChanges& changes)
{
    Dataset& validations = m_tables.validations;
    for (int card : changes.recorded)
        if (validations.locate(u"Cartela", card))
            (void)validations.deleteRecord();
    if (changes.takenOutCard > 0 && validations.append()) {
        for (const auto& [field, value] : changes.takenOutRecord)
            validations.setValue(field, value);
        (void)validations.post();
    }
}

void ValidationPanel::flushValidations()
{
    if (Status s = m_tables.writeValidations(); !s)
        m_services.dialogs.warn(
            apurixCaption(),
            s.message() +
                QStringLiteral("\nAs validações continuam na memória; "
                               "o programa tenta gravá-las de novo na próxima validação."));
    refreshGrid();
}

void ValidationPanel::leave()
{
    m_key.bytes.fill('\0'); // the secret does not linger after the validation
    m_key = RaffleKey();
    flushValidations();
    hide();
    emit left();
}

void ValidationPanel::refreshGrid()
{
    const Dataset& validations = m_tables.validations;
    m_gridModel->refresh();
    if (validations.isOpen() && validations.hasCurrent() && validations.recNo() > 0) {
        grid->selectRow(validations.recNo() - 1);
        grid->scrollTo(m_gridModel->index(validations.recNo() - 1, 0));
    }
}

} // namespace zelvora
