// The controls of the main window, placed as the user knows them: logo, videos and card
// definitions at the top, the models across the middle, issuing and the number list below.
#include "MainWindow.h"

#include "Catalogue.h"
#include "EmissarControls.h"
#include "FederalRule.h"
#include "FederalRuleLine.h"
#include "NumberSearchPanel.h"
#include "StackPanel.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace zelvora {

void MainWindow::buildControls()
{
    // The window cannot be resized because every panel below is placed at fixed coordinates inside
    // it. For example, the models panel spans x 8 to 945 and the two lower panels end at 945,
    // which leaves the same 8-pixel margin on each side of the 953-pixel width.
    setFixedSize(953, 691);
    logo = makeLabel(this, QString(), {8, 8, 200, 100}, emissarControl::logo);
    // The picture is drawn at the label's size, so makeLabel must already have given the label its
    // 200×100 geometry.
    logo->setPixmap(brandPicture(logo->size(), QStringLiteral("Rifas em papel A4")));
    logo->setAccessibleName(QStringLiteral("Zelvora"));

    // The panels are built in reading order. Only the models panel is kept as a member; the other
    // panels are reached through the controls stored while they are built.
    QWidget* videos = buildVideosPanel();
    QWidget* card = buildCardPanel();
    modelsPanel = buildModelsPanel();
    QWidget* issuing = buildIssuingPanel();
    QWidget* list = buildListPanel();
    // Tab order follows the reading order of the window.
    setTabOrder(videos, card);
    setTabOrder(card, modelsPanel);
    setTabOrder(modelsPanel, issuing);
    setTabOrder(issuing, list);
}

QWidget* MainWindow::buildVideosPanel()
{
    // The videos panel (x 216 to 576) and the card panel (x 584 to 945) share the top row with the
    // logo, separated by 8-pixel gaps.
    QFrame* panel = makePanel(this, emissarControl::videosPanel, {216, 8, 360, 124});
    makeHeading(panel, QStringLiteral("Vídeos tutoriais do programa"), {8, 3, 344, 18});
    howItWorksButton =
        makeButton<QPushButton>(panel, emissarControl::howItWorksButton,
                                QStringLiteral("Como funciona o programa"), {8, 22, 344, 24});
    corelVideoButton =
        makeButton<QPushButton>(panel, emissarControl::corelVideoButton,
                                QStringLiteral("Montando sua cartela no Corel"), {8, 48, 344, 24});
    apurixVideoButton = makeButton<QPushButton>(
        panel, emissarControl::apurixVideoButton,
        QStringLiteral("Módulo de validação e sorteio (vendido separadamente)"), {8, 74, 344, 24});
    return panel;
}

QWidget* MainWindow::buildCardPanel()
{
    QFrame* panel = makePanel(this, emissarControl::cardDefinitions, {584, 8, 361, 124});
    makeHeading(panel, QStringLiteral("Definições da cartela"), {8, 3, 345, 18});
    textChoice = makeButton<QRadioButton>(panel, emissarControl::textChoice,
                                          QStringLiteral("Texto"), {8, 26, 80, 22});
    // Text is the starting filling. The picture button below starts disabled to match it.
    textChoice->setChecked(true);
    // Both choices share the card panel as parent, so as radio buttons they exclude each other.
    pictureChoice = makeButton<QRadioButton>(panel, emissarControl::pictureChoice,
                                             QStringLiteral("Imagem"), {8, 52, 80, 22});
    textButton = makeButton<QPushButton>(panel, emissarControl::textButton,
                                         QStringLiteral("Texto da cartela"), {100, 22, 253, 24});
    pictureButton =
        makeButton<QPushButton>(panel, emissarControl::pictureButton,
                                QStringLiteral("Imagem da cartela"), {100, 48, 253, 24});
    pictureButton->setEnabled(false);
    numberColourButton =
        makeButton<QPushButton>(panel, emissarControl::numberColourButton,
                                QStringLiteral("Cor dos números"), {100, 74, 253, 24});
    // The font is copied from the button and changed, so only the weight differs from the button's
    // inherited font.
    QFont bold = numberColourButton->font();
    bold.setBold(true);
    numberColourButton->setFont(bold);
    checkCodeChoice =
        makeButton<QCheckBox>(panel, emissarControl::checkCodeChoice,
                              QStringLiteral("Código de verificação"), {8, 100, 180, 20});
    checkCodeChoice->setToolTip(
        QStringLiteral("Imprime em cada cartela e canhoto um código que só esta pasta da rifa "
                       "sabe fazer; o Apurix confere o código ao validar a cartela."));
    qrCodeChoice = makeButton<QCheckBox>(panel, emissarControl::qrCodeChoice,
                                         QStringLiteral("QR code"), {196, 100, 157, 20});
    qrCodeChoice->setToolTip(QStringLiteral("Imprime também o código em um QR code, que um "
                                            "leitor lê para o Apurix."));
    // The QR code box starts disabled. Only the check code box above can be ticked at start.
    qrCodeChoice->setEnabled(false);
    return panel;
}

QWidget* MainWindow::buildModelsPanel()
{
    QFrame* panel = makePanel(this, emissarControl::modelsPanel, {8, 140, 937, 330});
    QLabel* title = makeHeading(
        panel, QStringLiteral("Tipos de cartelas de rifa (em papel tamanho A4)"), {8, 6, 921, 20});
    title->setAlignment(Qt::AlignCenter);
    // Each number space becomes one column: a heading plus one radio button per model of that
    // space. All model buttons share this panel, so exactly one model can be checked across every
    // column.
    const auto spaces = numberSpaces();
    for (size_t col = 0; col < spaces.size(); ++col) {
        // The last heading is the longest: the columns leave it the most room.
        static constexpr int lefts[] = {8, 224, 450, 676, 929};
        const int left = lefts[col];
        makeLabel(panel, spaces[col].columnLabel.toString(),
                  {left, 34, lefts[col + 1] - left - 2, 18});
        int row = 0;
        for (const RaffleModel& model : modelsOfSpace(spaces[col].m)) {
            // The Latin-1 bytes are kept in `name` so that `constData()` points at live memory
            // while makeButton uses it as the object name.
            const QByteArray name = model.controlName.toLatin1();
            auto* button =
                makeButton<QRadioButton>(panel, name.constData(), model.caption.toString(),
                                         {left + 8, 58 + row * 28, 218, 24});
            // Buttons are appended column by column and, within a column, in the order
            // modelsOfSpace gives. The order of `modelButtons` therefore follows the catalogue.
            modelButtons.push_back(button);
            ++row;
        }
    }
    // The footer panel is nested inside the models panel (y 282 to 322 of its 330-pixel height),
    // so it moves and tabs with the models.
    footerPanel = makePanel(panel, emissarControl::footerPanel, {8, 282, 921, 40});
    makeLabel(footerPanel, QStringLiteral("Texto do rodapé"), {8, 11, 110, 18});
    footerBox = makeEdit(footerPanel, emissarControl::footerBox, QStringLiteral("Texto do rodapé"),
                         {120, 8, 572, 24});
    federalRuleChoice = makeButton<QCheckBox>(footerPanel, emissarControl::federalRuleChoice,
                                              federalRuleChoiceCaption(), {704, 10, 208, 20});
    federalRuleChoice->setToolTip(
        QStringLiteral("Imprime em cada cartela, acima dos números, a regra do sorteio pela "
                       "Loteria Federal declarada no Apurix (%1).")
            .arg(federalRuleFileName()));
    // The stack and search panels reach the mixing tables only through this lambda, which calls
    // back into mixingTable on the main window. Both panels are children of `panel`, so the
    // captured `this` outlives them.
    const auto mixingTableOf = [this](int m) -> Dataset& { return mixingTable(m); };
    stackPanel = new StackPanel(panel, m_services, mixingTableOf);
    // The search panel is given a function rather than a model, so it reads the checked model
    // button each time it asks, not the one checked at build time.
    searchPanel = new NumberSearchPanel(
        panel, m_services, [this] { return currentModel(); }, mixingTableOf);
    return panel;
}

QWidget* MainWindow::buildIssuingPanel()
{
    QFrame* panel = makePanel(this, emissarControl::issuingPanel, {8, 478, 600, 205});
    issueButton =
        makeButton<QPushButton>(panel, emissarControl::issueButton,
                                QStringLiteral("Emite as cartelas de rifa"), {8, 8, 200, 44});
    QFont bold = issueButton->font();
    bold.setBold(true);
    issueButton->setFont(bold);
    makeLabel(panel, QStringLiteral("Intervalo das cartelas"), {8, 62, 200, 18});
    firstCardBox = makeEdit(panel, emissarControl::firstCardBox, QStringLiteral("Primeira cartela"),
                            {8, 84, 88, 24});
    makeLabel(panel, QStringLiteral("a"), {100, 87, 12, 18});
    lastCardBox = makeEdit(panel, emissarControl::lastCardBox, QStringLiteral("Última cartela"),
                           {116, 84, 88, 24});

    // The four sheet choices share this group box as parent, so the three fixed counts and "4 a
    // 28" exclude one another. fixedCardsPerSheet reports the checked count, or 0 for the variable
    // sheet.
    auto* perSheet = new QGroupBox(QStringLiteral("Cartelas por folha A4"), panel);
    perSheet->setObjectName(emissarControl::cardsPerSheetGroup);
    perSheet->setGeometry(216, 4, 206, 130);
    makeLabel(perSheet, QStringLiteral("Com canhoto"), {10, 22, 180, 18});
    fourPerSheet = makeButton<QRadioButton>(perSheet, emissarControl::fourPerSheet,
                                            QStringLiteral("4 "), {10, 42, 56, 22});
    fivePerSheet = makeButton<QRadioButton>(perSheet, emissarControl::fivePerSheet,
                                            QStringLiteral("5 "), {70, 42, 56, 22});
    sixPerSheet = makeButton<QRadioButton>(perSheet, emissarControl::sixPerSheet,
                                           QStringLiteral("6 "), {130, 42, 56, 22});
    for (QRadioButton* b : {fourPerSheet, fivePerSheet, sixPerSheet})
        b->setToolTip(QStringLiteral("Com canhoto"));
    // Four per sheet, with stub, is the starting layout.
    fourPerSheet->setChecked(true);
    makeLabel(perSheet, QStringLiteral("Canhoto Opcional"), {10, 74, 180, 18});
    variableSheetChoice = makeButton<QRadioButton>(perSheet, emissarControl::variableSheetChoice,
                                                   QStringLiteral("4 a 28"), {10, 94, 100, 22});
    variableSheetChoice->setToolTip(QStringLiteral("Sem canhoto com números alocáveis"));

    // A separate group makes ascending and mixed order a choice of their own, independent of the
    // cards-per-sheet group.
    auto* order = new QGroupBox(panel);
    order->setObjectName(emissarControl::orderGroup);
    order->setGeometry(430, 4, 162, 130);
    ascendingChoice =
        makeButton<QRadioButton>(order, emissarControl::ascendingChoice,
                                 QStringLiteral("Ordem crescente"), {10, 30, 146, 22});
    ascendingChoice->setChecked(true);
    mixedChoice = makeButton<QRadioButton>(order, emissarControl::mixedChoice,
                                           QStringLiteral("Números misturados"), {10, 70, 146, 22});
    // The print-shop controls fill the strip below the two groups (y 140 onward) in this same
    // panel.
    buildPrintShopControls(panel);
    return panel;
}

// The choices print shops ask for: sheets ready for the guillotine, reprinting a few cards, and
// a printer that puts the page where it belongs.
void MainWindow::buildPrintShopControls(QWidget* panel)
{
    makeLabel(panel, QStringLiteral("Ordem das folhas:"), {8, 145, 120, 18});
    // The frame exists only to give the two sheet-order buttons a parent of their own, so they
    // exclude each other but not the radio buttons elsewhere in the panel. Its border is removed
    // so it does not show.
    QFrame* sheetOrder = makePanel(panel, emissarControl::sheetOrderPanel, {130, 140, 292, 28});
    sheetOrder->setFrameShape(QFrame::NoFrame);
    normalSheetOrder = makeButton<QRadioButton>(sheetOrder, emissarControl::normalSheetOrder,
                                                QStringLiteral("normal"), {0, 3, 80, 22});
    normalSheetOrder->setChecked(true);
    stackSheetOrder =
        makeButton<QRadioButton>(sheetOrder, emissarControl::stackSheetOrder,
                                 QStringLiteral("para corte em pilha"), {84, 3, 200, 22});
    stackSheetOrder->setToolTip(
        QStringLiteral("Cortando a pilha de folhas de uma vez, cada monte fica com cartelas "
                       "seguidas, e os montes seguem um ao outro."));

    makeLabel(panel, QStringLiteral("Cartelas avulsas"), {8, 177, 120, 18});
    chosenCardsBox = makeEdit(panel, emissarControl::chosenCardsBox,
                              QStringLiteral("Cartelas avulsas"), {130, 174, 292, 24});
    // The placeholder shows the accepted forms: single cards and first-last ranges, separated by
    // commas.
    chosenCardsBox->setPlaceholderText(QStringLiteral("ex.: 17, 230-233, 1999"));
    chosenCardsBox->setToolTip(
        QStringLiteral("Só estas cartelas, nesta ordem, com os mesmos números da emissão. Em "
                       "branco, emite o intervalo das cartelas."));
    // The calibration button sits under the order group, aligned with its x 430 and width 162.
    calibrationButton =
        makeButton<QPushButton>(panel, emissarControl::calibrationButton,
                                QStringLiteral("Calibrar impressora…"), {430, 172, 162, 28});
}

QWidget* MainWindow::buildListPanel()
{
    // The list panel takes the right-hand side of the bottom row (x 616 to 945), matching the
    // issuing panel's top and 205-pixel height.
    QFrame* panel = makePanel(this, emissarControl::listPanel, {616, 478, 329, 205});
    numberListButton =
        makeButton<QPushButton>(panel, emissarControl::numberListButton,
                                QStringLiteral("Llista números misturados "), {8, 8, 313, 32});
    numberListButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    makeLabel(panel, QStringLiteral("Intervalo a emitir"), {8, 48, 200, 18});
    // The two boxes hold the interval of mixed numbers to list; previewNumberList reads them as
    // numbers from 0 to the model's m − 1.
    firstNumberBox = makeEdit(panel, emissarControl::firstNumberBox,
                              QStringLiteral("Primeiro número"), {8, 70, 88, 24});
    makeLabel(panel, QStringLiteral("a"), {100, 73, 12, 18});
    lastNumberBox = makeEdit(panel, emissarControl::lastNumberBox, QStringLiteral("Último número"),
                             {116, 70, 88, 24});
    numberSearchButton =
        makeButton<QPushButton>(panel, emissarControl::numberSearchButton,
                                QStringLiteral("Pesquisa número"), {8, 102, 313, 32});
    return panel;
}

} // namespace zelvora
