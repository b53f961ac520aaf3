// The controls of Apurix's window: picture, model box and actions across the top; below them
// the model chooser, the validation panel or the draw panel, one at a time.
#include "ApurixWindow.h"

#include "Catalogue.h"
#include "FocusLeaving.h"
#include "ValidationGrid.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace zelvora {

namespace {

void setColors(QWidget* w, const QColor& window, const QColor& text)
{
    QPalette palette = w->palette();
    if (window.isValid()) {
        palette.setColor(QPalette::Window, window);
        w->setAutoFillBackground(true);
    }
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    w->setPalette(palette);
}

void setFontOf(QWidget* w, int points, bool bold)
{
    QFont font = w->font();
    font.setPointSize(points);
    font.setBold(bold);
    w->setFont(font);
}

// A label whose text is a result: screen readers read the text, and the description says
// what it is.
QLabel* makeResult(QWidget* parent, const char* name, const QString& meaning, QRect box)
{
    QLabel* label = makeLabel(parent, QString(), box, name);
    label->setTextFormat(Qt::PlainText); // stored texts are shown as they are, never as markup
    label->setAccessibleDescription(meaning);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

const QString digitNames[5] = {QStringLiteral("Unidade"), QStringLiteral("Dezena"),
                               QStringLiteral("Centena"), QStringLiteral("Milhar"),
                               QStringLiteral("Dezena de milhar")};

} // namespace

void TFormApurix::buildControls()
{
    setFixedSize(1183, 713);
    Image1 = makeLabel(this, QString(), {8, 8, 424, 211}, "Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(brandPicture(Image1->size(), QStringLiteral("Validação e sorteio")));
    Image1->setAccessibleName(QStringLiteral("Zelvora"));
    buildTop();
    buildModelChooser();
    buildValidation();
    buildDrawPanel();
    setTabOrder(PanelModelo, PanelAcoes);
}

void TFormApurix::buildTop()
{
    PanelModelo = makePanel(this, "PanelModelo", {440, 8, 400, 211});
    QLabel* title = makeHeading(PanelModelo, QStringLiteral("Sorteio da rifa com números  misturados"),
                                {8, 8, 384, 22});
    title->setAlignment(Qt::AlignCenter);
    makeLabel(PanelModelo, QStringLiteral("Modelo:"), {8, 40, 60, 22});
    LabelMod = makeResult(PanelModelo, "LabelMod", QStringLiteral("Modelo"), {70, 40, 322, 22});
    setColors(LabelMod, {}, Qt::blue);
    setFontOf(LabelMod, LabelMod->font().pointSize(), true);

    PanelSortear = makePanel(PanelModelo, "PanelSortear", {8, 76, 384, 127});
    CBSortear = makeButton<QCheckBox>(PanelSortear, "CBSortear",
                                      QStringLiteral("Sortear as cartelas pelo sistema:"),
                                      {10, 10, 364, 24});
    RBTodas = makeButton<QRadioButton>(PanelSortear, "RBTodas", QStringLiteral("Todas as cartelas"),
                                       {34, 46, 300, 24});
    RBSoVal = makeButton<QRadioButton>(PanelSortear, "RBSoVal",
                                       QStringLiteral("Somente as validadas"), {34, 80, 300, 24});
    RBSoVal->setChecked(true);

    PanelAcoes = makePanel(this, "PanelAcoes", {848, 8, 327, 211});
    ButtonZerar = makeButton<QPushButton>(PanelAcoes, "ButtonZerar",
                                          QStringLiteral("Iniciar validação e sorteio do zero"),
                                          {8, 8, 311, 42});
    ButtonVal = makeButton<QPushButton>(PanelAcoes, "ButtonVal",
                                        QStringLiteral("Validar as cartelas vendidas"), {8, 58, 311, 42});
    ButtonSor = makeButton<QPushButton>(PanelAcoes, "ButtonSor", QStringLiteral("Ir para o sorteio"),
                                        {8, 108, 311, 42});
    ProgressBar = new QProgressBar(PanelAcoes);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Preparando o sorteio"));
    ProgressBar->setGeometry(8, 144, 311, 6);
    ProgressBar->setTextVisible(false);
    ProgressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: #f0f0f0; } QProgressBar::chunk { background: red; }"));
    ProgressBar->hide();
    ButtonSai = makeButton<QPushButton>(PanelAcoes, "ButtonSai", QStringLiteral("Sair do sistema"),
                                        {8, 161, 311, 42});
}

void TFormApurix::buildModelChooser()
{
    PanelTipos = makePanel(this, "PanelTipos", {13, 225, 1157, 300});
    QLabel* title = makeHeading(
        PanelTipos, QStringLiteral("Escolha o modelo de rifa para o sorteio com números  misturados"),
        {8, 8, 1141, 24});
    title->setAlignment(Qt::AlignCenter);
    const auto spaces = numberSpaces();
    for (size_t col = 0; col < spaces.size(); ++col) {
        const int left = 8 + int(col) * 286;
        QLabel* heading = makeLabel(PanelTipos, spaces[col].columnLabel.toString(),
                                    {left, 42, 278, 24});
        heading->setFrameShape(QFrame::Box);
        heading->setAlignment(Qt::AlignCenter);
        int row = 0;
        for (const RaffleModel& model : allModels()) {
            if (model.m != spaces[col].m)
                continue;
            const QByteArray name = model.controlName.toLatin1();
            modelButtons.push_back(makeButton<QRadioButton>(
                PanelTipos, name.constData(), model.caption.toString(),
                {left + 12, 76 + row * 30, 262, 26}));
            ++row;
        }
    }
    // Buttons were made column by column; the choice examines them in catalogue order.
    std::vector<QRadioButton*> ordered;
    for (const RaffleModel& model : allModels())
        for (QRadioButton* b : modelButtons)
            if (b->objectName() == model.controlName)
                ordered.push_back(b);
    modelButtons = ordered;
    ButtonModelo = makeButton<QPushButton>(PanelTipos, "ButtonModelo",
                                           QStringLiteral("Selecionar o tipo marcado para o sorteio"),
                                           {378, 240, 400, 40});
}

void TFormApurix::buildValidation()
{
    PanelValida = makePanel(this, "PanelValida", {200, 234, 881, 347});
    setColors(PanelValida, Qt::white, {});
    makeHeading(PanelValida, QStringLiteral("Validação das cartelas para o sorteio eletrônico"),
                {10, 8, 420, 24});
    makeLabel(PanelValida, QStringLiteral("Cartelas validadas"), {10, 42, 130, 22});
    LabelValidadas = makeResult(PanelValida, "LabelValidadas", QStringLiteral("Cartelas validadas"),
                                {145, 42, 100, 22});
    makeLabel(PanelValida, QStringLiteral("Última validada"), {10, 68, 130, 22});
    LabelUltval = makeResult(PanelValida, "LabelUltval", QStringLiteral("Última validada"),
                             {145, 68, 100, 22});
    for (QLabel* counter : {LabelValidadas, LabelUltval}) {
        setColors(counter, {}, Qt::red);
        setFontOf(counter, counter->font().pointSize(), true);
    }
    makeLabel(PanelValida, QStringLiteral("Lote:"), {10, 104, 90, 22});
    EditLote = makeEdit(PanelValida, "EditLote", QStringLiteral("Lote"), {105, 102, 100, 26});
    makeLabel(PanelValida, QStringLiteral("Lançamento:"), {10, 136, 90, 22});
    EditLan = makeEdit(PanelValida, "EditLan", QStringLiteral("Lançamento"), {105, 134, 100, 26});
    makeLabel(PanelValida, QStringLiteral("Cartela:"), {10, 168, 90, 22});
    EditVal = makeEdit(PanelValida, "EditVal", QStringLiteral("Cartela"), {105, 166, 150, 26});
    setTabOrder(EditLote, EditLan);
    setTabOrder(EditLan, EditVal);

    auto* memo = new QPlainTextEdit(PanelValida);
    memo->setObjectName(QStringLiteral("Memo3"));
    memo->setAccessibleName(QStringLiteral("Instruções"));
    memo->setGeometry(10, 204, 430, 76);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setPlainText(QStringLiteral(
        "(Para validar uma cartela digite seu número e tecle ENTER.\n"
        " Para validar um grupo de cartelas, digite o número da cartela \n"
        "inicial e final separados Por um hífen. Ex.30-47)"));
    ButtonSaiValida = makeButton<QPushButton>(PanelValida, "ButtonSaiValida",
                                              QStringLiteral("Sai da validação"), {10, 296, 200, 38});

    DBGrid1 = new QTableView(PanelValida);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("Cartelas validadas"));
    DBGrid1->setGeometry(452, 8, 421, 331);
    m_grid = new ValidationGridModel(TableVal, DBGrid1);
    DBGrid1->setModel(m_grid);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->hide(); // the selected row marks the current record
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    const int widths[] = {50, 46, 34, 250};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1)); // light yellow
    palette.setColor(QPalette::Text, Qt::blue);
    DBGrid1->setPalette(palette);
    setFontOf(DBGrid1, DBGrid1->font().pointSize(), true);
    PanelValida->hide();
}

void TFormApurix::buildDrawPanel()
{
    PanelSorteio = makePanel(this, "PanelSorteio", {31, 246, 1138, 367});
    setColors(PanelSorteio, Qt::white, {});

    constexpr QRect topBox{400, 8, 338, 150};
    constexpr int digitLefts[5] = {245, 197, 149, 101, 53}; // units on the right
    PanelEle = makePanel(PanelSorteio, "PanelEle", topBox);
    makeHeading(PanelEle, QStringLiteral("Sorteio pelo sistema"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    ButtonGS = makeButton<QPushButton>(PanelEle, "ButtonGS", QStringLiteral("Sorteia o número"),
                                       {8, 28, 322, 32});
    PanelMan = makePanel(PanelSorteio, "PanelMan", topBox);
    makeHeading(PanelMan, QStringLiteral("Sorteio manual"), {8, 4, 322, 20})
        ->setAlignment(Qt::AlignCenter);
    ButtonProcura = makeButton<QPushButton>(PanelMan, "ButtonProcura",
                                            QStringLiteral("Procura a cartela"), {8, 28, 322, 32});
    for (int i = 0; i < 5; ++i) {
        const QRect box(digitLefts[i], 68, 40, 73);
        const QByteArray panelName = "PanelS" + QByteArray::number(i + 1);
        PanelS[size_t(i)] = makeLabel(PanelEle, QString(), box, panelName.constData());
        PanelS[size_t(i)]->setAlignment(Qt::AlignCenter);
        PanelS[size_t(i)]->setAccessibleDescription(digitNames[i]);
        setColors(PanelS[size_t(i)], Qt::black, Qt::white);
        setFontOf(PanelS[size_t(i)], 40, true);

        const QByteArray editName = "EditS" + QByteArray::number(i + 1);
        EditS[size_t(i)] = makeEdit(PanelMan, editName.constData(), digitNames[i], box);
        EditS[size_t(i)]->setAlignment(Qt::AlignCenter);
        setFontOf(EditS[size_t(i)], 40, true);
    }
    // Typed from the left as a number is read: ten-thousands first, units last.
    for (int i = 4; i > 0; --i)
        setTabOrder(EditS[size_t(i)], EditS[size_t(i - 1)]);
    setTabOrder(EditS[0], ButtonProcura);

    PanelSorteada = makePanel(PanelSorteio, "PanelSorteada", {150, 166, 838, 136});
    makeHeading(PanelSorteada, QStringLiteral("Cartela Sorteada"), {8, 6, 220, 20});
    LabelCartela = makeResult(PanelSorteada, "LabelCartela", QStringLiteral("Cartela sorteada"),
                              {8, 30, 220, 70});
    LabelCartela->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFontOf(LabelCartela, 40, true);
    LabelV = makeResult(PanelSorteada, "LabelV", QStringLiteral("Cartela validada"),
                        {234, 30, 40, 70});
    setFontOf(LabelV, 28, true);
    makeHeading(PanelSorteada, QStringLiteral("Números da cartela"), {290, 6, 540, 20});
    LabelTexto = makeResult(PanelSorteada, "LabelTexto", QStringLiteral("Números da cartela"),
                            {290, 30, 540, 70});
    setColors(LabelTexto, {}, QColor(0x80, 0x00, 0x80)); // purple
    setFontOf(LabelTexto, 20, true);

    LabelLoteLan = makeResult(PanelSorteio, "LabelLoteLan", QStringLiteral("Lote e lançamento"),
                              {150, 310, 600, 26});
    setColors(LabelLoteLan, {}, Qt::blue);
    setFontOf(LabelLoteLan, 12, true);
    ButtonSaiGirar = makeButton<QPushButton>(PanelSorteio, "ButtonSaiGirar",
                                             QStringLiteral("Sai do sorteio"), {990, 322, 138, 36});
    PanelSorteio->hide();
}

void TFormApurix::connectHandlers()
{
    connect(ButtonModelo, &QPushButton::clicked, this, &TFormApurix::ButtonModeloClick);
    connect(CBSortear, &QCheckBox::toggled, this, &TFormApurix::CBSortearClick);
    connect(RBTodas, &QRadioButton::toggled, this, [this](bool on) { if (on) RBTodasClick(); });
    connect(RBSoVal, &QRadioButton::toggled, this, [this](bool on) { if (on) RBTodasClick(); });
    connect(ButtonZerar, &QPushButton::clicked, this, &TFormApurix::ButtonZerarClick);
    connect(ButtonVal, &QPushButton::clicked, this, &TFormApurix::ButtonValClick);
    connect(ButtonSor, &QPushButton::clicked, this, &TFormApurix::ButtonSorClick);
    connect(ButtonSai, &QPushButton::clicked, this, &TFormApurix::ButtonSaiClick);
    connect(EditVal, &QLineEdit::returnPressed, this, &TFormApurix::SaiEnterV);
    connect(ButtonSaiValida, &QPushButton::clicked, this, &TFormApurix::ButtonSaiValidaClick);
    connect(ButtonGS, &QPushButton::clicked, this, &TFormApurix::ButtonGSClick);
    connect(ButtonProcura, &QPushButton::clicked, this, &TFormApurix::ButtonProcuraClick);
    connect(ButtonSaiGirar, &QPushButton::clicked, this, &TFormApurix::ButtonSaiGirarClick);
    for (int i = 0; i < 5; ++i) {
        whenFocusLeaves(EditS[size_t(i)], [this, i] { digitBoxLeft(i + 1); });
        connect(EditS[size_t(i)], &QLineEdit::returnPressed, this, [this, i] {
            digitBoxLeft(i + 1);
            ButtonProcura->click();
        });
    }
}

} // namespace zelvora
