/*
 * Runs the main window. Choosing a model fills the interval boxes, and the appearance controls
 * restyle the card sheets. The issue button passes the interval to selectIssuedCards, which
 * rewrites the numbers lines of the model's mixing table and reopens TableCart on that file,
 * filtered to the chosen cards. The sheets then preview from TableCart, either directly or through
 * the layout editor. m_selected records which issuing holds TableCart, so a later release leaves
 * another issuing's selection alone.
 */
#include "UnitMenu.h"

#include "Catalogue.h"
#include "FocusLeaving.h"
#include "Footer.h"
#include "Issuing.h"
#include "Links.h"
#include "MixingTable.h"
#include "UnitCar10.h"
#include "UnitCart.h"
#include "UnitVar.h"
#include "WholeNumber.h"
#include "CardTextEditor.h"

#include <QCloseEvent>
#include <QEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace zelvora {

namespace {

const QString appCaption = QStringLiteral("Zelvora");

} // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("MainForm"));
    TableCart100.setFileName(QStringLiteral("Cart100.cds"));
    TableCart1000.setFileName(QStringLiteral("Cart1000.cds"));
    TableCart10000.setFileName(QStringLiteral("Cart10000.cds"));
    TableCart100000.setFileName(QStringLiteral("Cart100000.cds"));
    (void)TableCart.setIndexFieldNames(QStringLiteral("Cartela"));
    // Every row change of TableCart goes through TableCartAfterScroll, which fills the car10
    // labels only while labelFillingOn is set.
    TableCart.setOnRowChange([this] { TableCartAfterScroll(TableCart); });
    buildControls();
    connectHandlers();
    // FormCreate comes last: it checks a model button and so runs handlers that need the controls
    // built and connected.
    FormCreate();
}

MainWindow::~MainWindow()
{
    // Tables keep the numbers lines of the last issuing; a failed write here loses nothing the
    // next issuing does not write again.
    for (Dataset* t : {&TableCart, &TableCart100, &TableCart1000, &TableCart10000, &TableCart100000})
        (void)t->close();
}

void MainWindow::connectHandlers()
{
    // Toggled, not clicked: the keyboard and accessibility tools choose them too.
#define ZELVORA_CONNECT_CHOICE(name)                                                           \
    connect(findChild<QRadioButton*>(QStringLiteral(#name)), &QRadioButton::toggled, this,     \
            [this](bool on) { if (on) name##Click(); });
    // Expands once per model button, so each one turning on runs its own Click method; a child
    // radio must carry exactly the button's name.
    ZELVORA_MODEL_BUTTONS(ZELVORA_CONNECT_CHOICE)
#undef ZELVORA_CONNECT_CHOICE
    connect(RBTexto, &QRadioButton::toggled, this, &MainWindow::RBTextoClick);
    connect(ButtonTexto, &QPushButton::clicked, this, &MainWindow::ButtonTextoClick);
    connect(ButtonImagem, &QPushButton::clicked, this, &MainWindow::ButtonImagemClick);
    connect(ButtonCor, &QPushButton::clicked, this, &MainWindow::ButtonCorClick);
    // Leaving any of these three boxes refreshes the footer caption.
    for (QWidget* box : {static_cast<QWidget*>(EditRod), static_cast<QWidget*>(EditFim),
                         static_cast<QWidget*>(EditNFim)})
        whenFocusLeaves(box, [this] { EditRodExit(); });
    const std::pair<QPushButton*, QUrl> videos[] = {
        {ButtonComoFunciona, links::howItWorksVideo()},
        {ButtonCorel, links::corelVideo()},
        {ButtonApurix, links::apurixVideo()},
    };
    for (const auto& [button, address] : videos)
        connect(button, &QPushButton::clicked, this, [this, address] { openVideo(address); });
    connect(ButtonPes, &QPushButton::clicked, this, &MainWindow::ButtonPesClick);
    connect(ButtonSaiPes, &QPushButton::clicked, this, &MainWindow::ButtonSaiPesClick);
    whenFocusLeaves(EditNumero, [this] { EditNumeroExit(); });
    connect(ButtonOKPes, &QPushButton::clicked, this, &MainWindow::ButtonOKPesClick);
    connect(EditNumero, &QLineEdit::returnPressed, this, &MainWindow::ButtonOKPesClick);
    connect(ButtonLista, &QPushButton::clicked, this, &MainWindow::ButtonListaClick);
    // The filter catches double-clicks on the model buttons; see eventFilter.
    for (QRadioButton* b : modelButtons)
        b->installEventFilter(this);
    whenFocusLeaves(EditNCF, [this] { EditNCFExit(); });
    connect(ButtonOKGera, &QPushButton::clicked, this, &MainWindow::ButtonOKGeraClick);
    // Enter in this box makes the stack file at once, without going through ButtonOKGera.
    connect(EditNCF, &QLineEdit::returnPressed, this, &MainWindow::makeStackFileFromBox);
    connect(ButtonSaiPIlha, &QPushButton::clicked, this, &MainWindow::ButtonSaiPIlhaClick);
    connect(ButtonEmite, &QPushButton::clicked, this, &MainWindow::ButtonEmiteClick);
}

// ---------------------------------------------------------------- start-up

void MainWindow::FormCreate()
{
    // Off at start, so row changes do not write into the car10 labels.
    labelFillingOn = false;
    findChild<QRadioButton*>(QStringLiteral("RB20005"))->setChecked(true); // fills the ranges
    setWindowTitle(appCaption + QStringLiteral(" Versão 3.21"));
    openMixingTables();
    // A missing or unreadable footer file falls back to the designed footer text.
    EditRod->setText(readFooterFile().value_or(designedFooterText()));
}

// Each number space gets its table opened or built. A damaged file is reported with its kept
// copy's path, relative to the working folder. A failing status is warned about without stopping
// the loop over the remaining spaces.
void MainWindow::openMixingTables()
{
    for (const NumberSpace& space : numberSpaces()) {
        const MixingStartResult r = openOrBuildMixingTable(mixingTable(space.m), space);
        if (!r.damagedKeptAs.isEmpty()) {
            m_services.dialogs.inform(
                appCaption,
                QStringLiteral("O arquivo %1 não pôde ser lido e foi guardado como %2.\n\nUma "
                               "nova tabela de números misturados foi criada. Cartelas já "
                               "impressas em números misturados não correspondem mais à nova "
                               "tabela.")
                    .arg(space.mixingTable.toString(), QDir().relativeFilePath(r.damagedKeptAs)));
        }
        if (!r.status)
            fail(r.status.message());
    }
}

int MainWindow::fixedCardsPerSheet() const
{
    if (RButton4->isChecked())
        return 4;
    if (RButton5->isChecked())
        return 5;
    if (RButton6->isChecked())
        return 6;
    // 0 when none of the three fixed counts is checked.
    return 0;
}

Dataset& MainWindow::mixingTable(int m)
{
    switch (m) {
    case 100: return TableCart100;
    case 1000: return TableCart1000;
    case 10000: return TableCart10000;
    // Any m other than 100, 1000 or 10000 lands on the 100000 table.
    default: return TableCart100000;
    }
}

// ---------------------------------------------------------------- model buttons

const RaffleModel* MainWindow::currentModel() const
{
    // The first checked model button decides; none checked gives nullptr, which ButtonEmiteClick
    // treats as nothing to do.
    for (QRadioButton* b : modelButtons) {
        if (b->isChecked())
            return modelByControlName(b->objectName());
    }
    return nullptr;
}

void MainWindow::modelClicked(QStringView controlName)
{
    // The control name must name a model, since model is used unchecked; the card interval resets
    // to 1..n and the list range to 0..listRangeEnd.
    const RaffleModel* model = modelByControlName(controlName);
    EditIn->setText(QStringLiteral("1"));
    EditFim->setText(QString::number(model->n));
    EditNIn->setText(QStringLiteral("0"));
    EditNFim->setText(QString::number(model->listRangeEnd));
}

// u## #name pastes the u prefix onto the stringized button name, so RB20005Click passes
// u"RB20005".
#define ZELVORA_DEFINE_CLICK(name)                                                             \
    void MainWindow::name##Click() { modelClicked(u## #name); }
ZELVORA_MODEL_BUTTONS(ZELVORA_DEFINE_CLICK)
#undef ZELVORA_DEFINE_CLICK

// ---------------------------------------------------------------- card definitions

std::vector<report::Report*> MainWindow::sheets() const
{
    std::vector<report::Report*> all;
    if (m_forms.cart)
        all.push_back(&m_forms.cart->QuickRep1);
    if (m_forms.car10)
        all.push_back(&m_forms.car10->Quickrep1);
    return all;
}

void MainWindow::RBTextoClick()
{
    const bool text = RBTexto->isChecked();
    for (report::Report* sheet : sheets()) {
        // The shown part gets width 392 and the other 0; only the width changes, and the two
        // buttons follow the same choice.
        sheet->detail.part(QStringLiteral("QRTexto")).geometry.setWidth(text ? 392 : 0);
        sheet->detail.part(QStringLiteral("QRImagem")).geometry.setWidth(text ? 0 : 392);
    }
    ButtonTexto->setEnabled(text);
    ButtonImagem->setEnabled(!text);
}

void MainWindow::ButtonTextoClick()
{
    if (!m_forms.edit)
        return;
    m_forms.edit->show();
    m_forms.edit->raise();
    m_forms.edit->activateWindow();
}

void MainWindow::ButtonImagemClick()
{
    // A cancelled dialog still holds the name chosen last, and that picture is loaded again.
    if (auto chosen = m_services.dialogs.openFile(QStringLiteral("Imagem  JPG de fundo"),
                                                  QStringLiteral("jpg (*.jpg *.JPG *.jpeg *.JPEG)"),
                                                  QDir::currentPath()))
        m_pictureFile = *chosen;
    loadCardPicture(m_pictureFile);
}

void MainWindow::loadCardPicture(const QString& fileName)
{
    // An empty name or a picture that fails to load leaves every sheet's picture as it was; a good
    // one goes to each sheet that exists.
    if (fileName.isEmpty())
        return;
    QImage picture;
    if (!picture.load(fileName))
        return; // the current picture stays
    for (report::Report* sheet : sheets())
        sheet->detail.part(QStringLiteral("QRImagem")).picture = picture;
}

void MainWindow::ButtonCorClick()
{
    const QColor current = ButtonCor->palette().color(QPalette::ButtonText);
    // A cancelled color dialog reapplies the current color.
    applyNumberColor(m_services.dialogs.chooseColor(current).value_or(current));
}

void MainWindow::applyNumberColor(const QColor& color)
{
    QPalette palette = ButtonCor->palette();
    palette.setColor(QPalette::ButtonText, color);
    ButtonCor->setPalette(palette);
    if (m_forms.cart)
        m_forms.cart->element(QStringLiteral("Numeros")).color = color;
    if (m_forms.car10) {
        // Only the five number labels of car10 take the color; its stub labels keep theirs.
        for (int j = 1; j <= 5; ++j)
            m_forms.car10->element(TFormCar10::numberLabel(j)).color = color;
    }
}

void MainWindow::EditRodExit()
{
    // Also runs when EditFim or EditNFim lose focus; see connectHandlers.
    if (m_forms.cart)
        m_forms.cart->element(QStringLiteral("QRLabelAR")).caption = EditRod->text();
}

// ---------------------------------------------------------------- videos and panels

// Without a browser the address is all the user can take elsewhere: the message shows it whole.
void MainWindow::openVideo(const QUrl& address)
{
    if (m_services.browser.openUrl(address))
        return;
    m_services.dialogs.inform(
        appCaption, QStringLiteral("Não foi possível abrir um navegador de internet neste "
                                   "computador. Para ver o vídeo, abra este endereço em um "
                                   "navegador:\n\n%1")
                        .arg(address.toString()));
}

void MainWindow::ButtonPesClick()
{
    PanelPes->show();
    PanelPes->raise();
    EditNumero->setFocus();
}

void MainWindow::ButtonSaiPesClick() { PanelPes->hide(); }
// Leaving the search box clears the card shown for the last search.
void MainWindow::EditNumeroExit() { LabelCartela->clear(); }
void MainWindow::ButtonSaiPIlhaClick() { PanelPilha->hide(); }

// ---------------------------------------------------------------- issuing

void MainWindow::fail(const QString& text) { m_services.dialogs.warn(appCaption, text); }

void MainWindow::ButtonEmiteClick()
{
    const RaffleModel* model = currentModel();
    if (!model)
        return;
    // The interval must lie between 1 and the model's card count n.
    const auto interval =
        typedInterval(QStringLiteral("Intervalo das cartelas"), EditIn, EditFim, 1, model->n);
    if (!interval)
        return;
    // sheetOrder and chosen keep their defaults, so this issuing prints first to last in table
    // order.
    const IssuedCards cards{model, interval->first, interval->second,
                            RBAlea->isChecked() ? NumberOrder::Mixed : NumberOrder::Ascending};
    labelFillingOn = false;
    if (m_forms.cart) {
        // A readable footer file overrides the footer typed in EditRod for this issuing.
        if (auto footer = readFooterFile())
            m_forms.cart->element(QStringLiteral("QRLabelAR")).caption = *footer;
        if (RButton4->isChecked())
            m_forms.cart->setCardsPerSheet(4);
        else if (RButton5->isChecked())
            m_forms.cart->setCardsPerSheet(5);
        else if (RButton6->isChecked())
            m_forms.cart->setCardsPerSheet(6);
    }
    // presence[j] is set when the model has at least j + 2 numbers per card: k = 3 gives true,
    // true, false, false.
    for (int j = 0; j < 4; ++j)
        presence[size_t(j)] = model->k >= j + 2;

    m_selected.reset(); // the button always writes the numbers lines anew
    if (Status s = selectIssuedCards(cards); !s) {
        fail(s.message());
        return;
    }
    if (RButton10->isChecked())
        openLayoutEditor(cards); // which previews the variable sheet with its own "Emite"
    else
        previewFixedSheets(cards);
}

Status MainWindow::selectIssuedCards(const IssuedCards& cards)
{
    // A preview draws its pages from `TableCart` whenever they are shown, printed or saved.
    for (report::Report* sheet : sheets())
        m_services.viewer.closePreviews(*sheet);
    // Reuse happens only while m_selected still matches; ButtonEmiteClick clears it first, so
    // pressing that button always rewrites.
    if (m_selected == cards && TableCart.isOpen())
        return Status::ok();
    m_selected.reset();
    const RaffleModel& model = *cards.model;
    Dataset& t = mixingTable(model.m);
    // Each step runs only if every earlier one succeeded, so s carries the first failure to the
    // end.
    Status s = t.close();
    if (s)
        s = t.open();
    if (s)
        s = t.setFiltered(false);
    if (s)
        s = rewriteNumbersLines(t, model, cards.first, cards.last, cards.order);
    // t is closed once rewritten, before TableCart opens the file t used.
    if (s)
        s = t.close();
    if (s)
        s = TableCart.close();
    if (s) {
        TableCart.setFileName(t.fileName());
        s = TableCart.open();
    }
    if (s)
        s = TableCart.setFilter(issuingFilter(model, QString::number(cards.first),
                                              QString::number(cards.last)));
    if (s)
        s = TableCart.setFiltered(true);
    // On failure TableCart is left unfiltered and closed and m_selected stays empty, so no later
    // release or reuse acts on a partial selection.
    if (!s) {
        (void)TableCart.setFiltered(false);
        (void)TableCart.close();
        return s;
    }
    m_selected = cards;
    // Only a full selection names the sheets' output files.
    for (report::Report* sheet : sheets())
        sheet->fileName = cardSheetFileName(cards);
    return Status::ok();
}

void MainWindow::releaseIssuedCards(const IssuedCards& cards)
{
    // Another issuing may have taken `TableCart` meanwhile; its cards stay selected.
    if (m_selected != cards)
        return;
    m_selected.reset();
    (void)TableCart.setFiltered(false);
    (void)TableCart.close(); // only read: nothing to write
}

std::optional<std::pair<int, int>> MainWindow::typedInterval(const QString& boxes,
                                                           QLineEdit* firstBox,
                                                           QLineEdit* lastBox, int low, int high)
{
    std::pair<int, int> interval;
    const std::pair<QLineEdit*, int*> boxValues[] = {{firstBox, &interval.first},
                                                     {lastBox, &interval.second}};
    // Boxes are checked first, then last; the first invalid one is refused, so with low 1 and high
    // 500, typing 600 refuses that box.
    for (auto [box, value] : boxValues) {
        const std::optional<int> typed = wholeNumberIn(box->text(), low, high);
        if (!typed) {
            refuseBox(box, QStringLiteral("%1: digite números inteiros de %2 a %3.")
                               .arg(boxes).arg(low).arg(high));
            return std::nullopt;
        }
        *value = *typed;
    }
    // An inverted interval such as 40 to 12 refuses the first box.
    if (interval.first > interval.second) {
        refuseBox(firstBox, QStringLiteral("%1: o primeiro número (%2) é maior que o último (%3).")
                                .arg(boxes).arg(interval.first).arg(interval.second));
        return std::nullopt;
    }
    return interval;
}

// Takes the same steps as refuseBox in Notices, with appCaption reaching the warning through fail.
void MainWindow::refuseBox(QLineEdit* box, const QString& text)
{
    fail(text);
    box->setFocus();
    box->selectAll();
}

void MainWindow::openLayoutEditor(const IssuedCards& cards)
{
    TFormVar* editor = m_forms.var;
    if (!editor)
        return;
    editor->setIssuedCards(cards);
    // Frame buttons 1 to 4 follow presence[0] to presence[3]; button 0 is left as it is.
    for (size_t j = 1; j < 5; ++j) {
        editor->BQuadro[j]->setVisible(presence[j - 1]);
        editor->BCQuadro[j]->setVisible(presence[j - 1]);
    }
    editor->CheckCanhotoClick();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::TableCartAfterScroll(Dataset& table)
{
    if (!labelFillingOn || !m_forms.car10)
        return;
    // The labels take the row's Texto, split by numberSlots, and its Cartela value.
    m_forms.car10->showCard(numberSlots(table.stringValue(u"Texto")), table.intValue(u"Cartela"));
}

void MainWindow::previewFixedSheets(const IssuedCards& cards)
{
    if (m_forms.cart) {
        // Each fit warning is shown in its own message before the preview.
        for (const QString& warning : m_forms.cart->fitWarnings())
            m_services.dialogs.inform(appCaption, warning);
        m_services.viewer.preview(m_forms.cart->QuickRep1);
    }
    // The selection is released once preview returns, unless another issuing has taken TableCart
    // meanwhile.
    releaseIssuedCards(cards);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The press that comes first has already made the model current.
    if (event->type() == QEvent::MouseButtonDblClick &&
        std::find(modelButtons.begin(), modelButtons.end(), watched) != modelButtons.end())
        RB502DblClick();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The card text lives only in the editor, hidden or not.
    if (m_forms.edit && !m_forms.edit->closeForProgramEnd()) {
        // When the editor refuses to close, the window stays open and closed is not emitted.
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace zelvora
