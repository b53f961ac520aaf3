// The controls of the main window, placed as the user knows them: logo, videos and card
// definitions at the top, the models across the middle, issuing and the number list below.
#include "UnitMenu.h"

#include "Catalogue.h"
#include "Widgets.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace zelvora {

// Each builder stores the controls it makes in the members the handlers use; the models panel also
// fills `modelButtons`. All geometry is absolute, in window pixels.
void MainWindow::buildControls()
{
    // The panels tile this fixed size with 8-pixel margins, e.g. the list panel spans 616 + 329 =
    // 945, leaving 8 of the 953, and the issuing panel ends at 454 + 141 = 595 of 603.
    setFixedSize(953, 603);
    Image1 = makeLabel(this, QString(), {8, 8, 200, 100}, "Image1");
    // The picture is drawn at the label's own 200 × 100 size.
    Image1->setPixmap(brandPicture(Image1->size(), QStringLiteral("Rifas em papel A4")));
    // The label shows only a picture, so it needs a name for screen readers.
    Image1->setAccessibleName(QStringLiteral("Zelvora"));

    QWidget* videos = buildVideosPanel();
    QWidget* card = buildCardPanel();
    PanelTipos = buildModelsPanel();
    QWidget* issuing = buildIssuingPanel();
    QWidget* list = buildListPanel();
    // Tab order follows the reading order of the window.
    setTabOrder(videos, card);
    // The stack and search panels are children of `PanelTipos`, so they are reached within its
    // place in the order.
    setTabOrder(card, PanelTipos);
    setTabOrder(PanelTipos, issuing);
    setTabOrder(issuing, list);
}

QWidget* MainWindow::buildVideosPanel()
{
    // Starts at 216, just right of the logo (8 + 200 + 8).
    QFrame* panel = makePanel(this, "Panel5", {216, 8, 360, 100});
    makeHeading(panel, QStringLiteral("Vídeos tutoriais do programa"), {8, 3, 344, 18});
    ButtonComoFunciona = makeButton<QPushButton>(panel, "ButtonComoFunciona",
        QStringLiteral("Como funciona o programa"), {8, 22, 344, 24});
    ButtonCorel = makeButton<QPushButton>(panel, "ButtonCorel",
        QStringLiteral("Montando sua cartela no Corel"), {8, 48, 344, 24});
    ButtonApurix = makeButton<QPushButton>(panel, "ButtonApurix",
        QStringLiteral("Módulo de validação e sorteio (vendido separadamente)"), {8, 74, 344, 24});
    return panel;
}

QWidget* MainWindow::buildCardPanel()
{
    // Starts at 584 = 216 + 360 + 8 and ends at 945, in line with the models panel below.
    QFrame* panel = makePanel(this, "Panel2", {584, 8, 361, 100});
    makeHeading(panel, QStringLiteral("Definições da cartela"), {8, 3, 345, 18});
    RBTexto = makeButton<QRadioButton>(panel, "RBTexto", QStringLiteral("Texto"), {8, 26, 80, 22});
    // Text is the starting card definition, which is why the picture button below starts disabled.
    RBTexto->setChecked(true);
    // Radio buttons exclude each other per parent, so this pair is separate from the model
    // buttons.
    RBImagem = makeButton<QRadioButton>(panel, "RBImagem", QStringLiteral("Imagem"), {8, 52, 80, 22});
    ButtonTexto = makeButton<QPushButton>(panel, "ButtonTexto", QStringLiteral("Texto da cartela"),
                                          {100, 22, 253, 24});
    ButtonImagem = makeButton<QPushButton>(panel, "ButtonImagem",
                                           QStringLiteral("Imagem da cartela"), {100, 48, 253, 24});
    ButtonImagem->setEnabled(false);
    ButtonCor = makeButton<QPushButton>(panel, "ButtonCor", QStringLiteral("Cor dos números"),
                                        {100, 74, 253, 24});
    QFont bold = ButtonCor->font();
    bold.setBold(true);
    ButtonCor->setFont(bold);
    return panel;
}

QWidget* MainWindow::buildModelsPanel()
{
    // Ends at 116 + 330 = 446, 8 pixels above the issuing and list panels.
    QFrame* panel = makePanel(this, "PanelTipos", {8, 116, 937, 330});
    QLabel* title = makeHeading(panel, QStringLiteral("Tipos de cartelas de rifa (em papel tamanho A4)"),
                                {8, 6, 921, 20});
    title->setAlignment(Qt::AlignCenter);
    const auto spaces = numberSpaces();
    // `lefts` has five entries, the last being only a right edge, so at most four columns fit;
    // each is `lefts[col + 1] - left - 2` wide, e.g. 224 - 8 - 2 = 214 for the first.
    for (size_t col = 0; col < spaces.size(); ++col) {
        // The last heading is the longest: the columns leave it the most room.
        static constexpr int lefts[] = {8, 224, 450, 676, 929};
        const int left = lefts[col];
        makeLabel(panel, spaces[col].columnLabel.toString(),
                  {left, 34, lefts[col + 1] - left - 2, 18});
        int row = 0;
        // Each column keeps the models of its number space in catalogue order, so `modelButtons`
        // ends up column by column.
        for (const RaffleModel& model : allModels()) {
            if (model.m != spaces[col].m)
                continue;
            // `name` outlives the call, so the pointer from `constData()` stays valid while the
            // button takes its object name.
            const QByteArray name = model.controlName.toLatin1();
            auto* button = makeButton<QRadioButton>(panel, name.constData(),
                                                    model.caption.toString(),
                                                    {left + 8, 58 + row * 28, 218, 24});
            modelButtons.push_back(button);
            ++row;
        }
    }
    // Spans 282 to 322, inside the panel's 330-pixel height.
    PanelRod = makePanel(panel, "PanelRod", {8, 282, 921, 40});
    makeLabel(PanelRod, QStringLiteral("Texto do rodapé"), {8, 11, 110, 18});
    EditRod = makeEdit(PanelRod, "EditRod", QStringLiteral("Texto do rodapé"), {120, 8, 792, 24});
    // Built after the footer box, so as later siblings these panels are drawn over it; the stack
    // panel reaches 190 + 96 = 286, past the box's top at 282.
    buildStackPanel(panel);
    buildSearchPanel(panel);
    return panel;
}

void MainWindow::buildSearchPanel(QWidget* parent)
{
    PanelPes = makePanel(parent, "PanelPes", {478, 196, 451, 82});
    // Opaque silver, so the model buttons under it do not show through while it is open.
    PanelPes->setAutoFillBackground(true);
    QPalette palette = PanelPes->palette();
    palette.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    PanelPes->setPalette(palette);
    makeHeading(PanelPes, QStringLiteral("Pesquisa número"), {8, 4, 200, 18}, "Label8");
    makeLabel(PanelPes, QStringLiteral("Número"), {8, 30, 56, 18}, "Label9");
    EditNumero = makeEdit(PanelPes, "EditNumero", QStringLiteral("Número"), {66, 27, 100, 24});
    // Starts empty; the search writes its answer here, wrapping within 300 pixels.
    LabelCartela = makeHeading(PanelPes, QString(), {8, 54, 300, 24}, "LabelCartela");
    LabelCartela->setWordWrap(true);
    // No fixed name: screen readers then read the answer itself.
    LabelCartela->setAccessibleDescription(QStringLiteral("Resultado da pesquisa"));
    QPalette blue = LabelCartela->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelCartela->setPalette(blue);
    ButtonOKPes = makeButton<QPushButton>(PanelPes, "ButtonOKPes",
                                          QStringLiteral("Procurar cartela"), {314, 8, 128, 30});
    ButtonOKPes->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ButtonSaiPes = makeButton<QPushButton>(PanelPes, "ButtonSaiPes", QStringLiteral("Sai"),
                                           {314, 44, 128, 30});
    ButtonSaiPes->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Starts hidden, like the stack panel; both float over the model buttons.
    PanelPes->hide();
}

void MainWindow::buildStackPanel(QWidget* parent)
{
    // Between the last row of model buttons and the footer box, whose top edge it covers while
    // it is open; opaque, so the box does not show through.
    PanelPilha = makePanel(parent, "PanelPilha", {8, 190, 462, 96});
    PanelPilha->setAutoFillBackground(true);
    makeHeading(PanelPilha, QStringLiteral("Geração do arquivo para impressão em pilha"),
                {8, 2, 446, 18});
    makeLabel(PanelPilha, QStringLiteral("Arquivo selecionado:"), {8, 21, 180, 18});
    // The file labels have no fixed accessible name, so screen readers read their text; the
    // description says what the text is.
    LabelOrigem = makeLabel(PanelPilha, QString(), {190, 21, 140, 18}, "LabelOrigem");
    LabelOrigem->setAccessibleDescription(QStringLiteral("Arquivo selecionado"));
    makeLabel(PanelPilha, QStringLiteral("Número de cartelas por folha"), {8, 40, 180, 18});
    EditNCF = makeEdit(PanelPilha, "EditNCF", QStringLiteral("Cartelas por folha"),
                       {190, 39, 60, 20});
    makeLabel(PanelPilha, QStringLiteral("Arquivo a gerar:"), {8, 59, 180, 18});
    LabelDestino = makeLabel(PanelPilha, QString(), {190, 59, 140, 18}, "LabelDestino");
    LabelDestino->setAccessibleDescription(QStringLiteral("Arquivo a gerar"));
    // Spans the panel's width so a long file name has room.
    stackResult = makeLabel(PanelPilha, QString(), {8, 77, 446, 17}, "StackResult");
    stackResult->setAccessibleDescription(QStringLiteral("Arquivo gerado"));
    ButtonOKGera = makeButton<QPushButton>(PanelPilha, "ButtonOKGera",
                                           QStringLiteral("Gera o arquivo"), {340, 21, 114, 26});
    ButtonSaiPIlha = makeButton<QPushButton>(PanelPilha, "ButtonSaiPIlha", QStringLiteral("Sai"),
                                             {340, 51, 114, 26});
    // Hidden until a double click on a model button fills its labels and shows it.
    PanelPilha->hide();
}

QWidget* MainWindow::buildIssuingPanel()
{
    QFrame* panel = makePanel(this, "Panel4", {8, 454, 600, 141});
    ButtonEmite = makeButton<QPushButton>(panel, "ButtonEmite",
                                          QStringLiteral("Emite as cartelas de rifa"),
                                          {8, 8, 200, 44});
    QFont bold = ButtonEmite->font();
    bold.setBold(true);
    // Bold like `ButtonCor`, marking the window's main actions.
    ButtonEmite->setFont(bold);
    makeLabel(panel, QStringLiteral("Intervalo das cartelas"), {8, 62, 200, 18});
    EditIn = makeEdit(panel, "EditIn", QStringLiteral("Primeira cartela"), {8, 84, 88, 24});
    makeLabel(panel, QStringLiteral("a"), {100, 87, 12, 18});
    EditFim = makeEdit(panel, "EditFim", QStringLiteral("Última cartela"), {116, 84, 88, 24});

    // The group box is the parent of the four sheet choices, so they exclude each other but not
    // the order choices or the model buttons.
    auto* perSheet = new QGroupBox(QStringLiteral("Cartelas por folha A4"), panel);
    perSheet->setObjectName(QStringLiteral("GroupCartelasPorFolha"));
    perSheet->setGeometry(216, 4, 206, 130);
    makeLabel(perSheet, QStringLiteral("Com canhoto"), {10, 22, 180, 18});
    RButton4 = makeButton<QRadioButton>(perSheet, "RButton4", QStringLiteral("4 "), {10, 42, 56, 22});
    RButton5 = makeButton<QRadioButton>(perSheet, "RButton5", QStringLiteral("5 "), {70, 42, 56, 22});
    RButton6 = makeButton<QRadioButton>(perSheet, "RButton6", QStringLiteral("6 "), {130, 42, 56, 22});
    for (QRadioButton* b : {RButton4, RButton5, RButton6})
        b->setToolTip(QStringLiteral("Com canhoto"));
    // Four cards per sheet is the default, so `fixedCardsPerSheet` starts at 4.
    RButton4->setChecked(true);
    makeLabel(perSheet, QStringLiteral("Canhoto Opcional"), {10, 74, 180, 18});
    // The variable sheet; while it is checked, `fixedCardsPerSheet` gives 0.
    RButton10 = makeButton<QRadioButton>(perSheet, "RButton10", QStringLiteral("4 a 28"),
                                         {10, 94, 100, 22});
    RButton10->setToolTip(QStringLiteral("Sem canhoto com números alocáveis"));

    // A separate parent, so the order pair is exclusive on its own.
    auto* order = new QGroupBox(panel);
    order->setObjectName(QStringLiteral("GroupOrdem"));
    order->setGeometry(430, 4, 162, 130);
    RBNaOrdem = makeButton<QRadioButton>(order, "RBNaOrdem", QStringLiteral("Ordem crescente"),
                                         {10, 30, 146, 22});
    // Ascending order is the default; `RBAlea` mixes the numbers.
    RBNaOrdem->setChecked(true);
    RBAlea = makeButton<QRadioButton>(order, "RBAlea", QStringLiteral("Números misturados"),
                                      {10, 70, 146, 22});
    return panel;
}

QWidget* MainWindow::buildListPanel()
{
    // Sits beside the issuing panel: 608 + 8 = 616.
    QFrame* panel = makePanel(this, "PanelLista", {616, 454, 329, 141});
    ButtonLista = makeButton<QPushButton>(panel, "ButtonLista",
                                          QStringLiteral("Llista números misturados "),
                                          {8, 8, 313, 32});
    ButtonLista->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    makeLabel(panel, QStringLiteral("Intervalo a emitir"), {8, 48, 200, 18});
    EditNIn = makeEdit(panel, "EditNIn", QStringLiteral("Primeiro número"), {8, 70, 88, 24});
    makeLabel(panel, QStringLiteral("a"), {100, 73, 12, 18});
    EditNFim = makeEdit(panel, "EditNFim", QStringLiteral("Último número"), {116, 70, 88, 24});
    // Opens the search panel over the models; it fills the panel's width like `ButtonLista`.
    ButtonPes = makeButton<QPushButton>(panel, "ButtonPes", QStringLiteral("Pesquisa número"),
                                        {8, 102, 313, 32});
    return panel;
}

} // namespace zelvora
