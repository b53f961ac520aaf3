#include "UnitVar.h"

#include "FileNames.h"
#include "FocusLeaving.h"
#include "UnitCar10.h"
#include "UnitMenu.h"
#include "Widgets.h"
#include "WholeNumber.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace zelvora {

namespace {

const QString settingsFile = QStringLiteral("Variaveis.cds");

// The twelve boxes in the order of the settings file, with their field prefix and the label of
// the variable sheet each one places.
struct BoxRole {
    const char* prefix;
    QString label;
};

const std::array<BoxRole, 12>& boxRoles()
{
    static const std::array<BoxRole, 12> roles{{
        {"CQ1", TFormCar10::stubLabel(1)},   {"CQ2", TFormCar10::stubLabel(2)},
        {"CQ3", TFormCar10::stubLabel(3)},   {"CQ4", TFormCar10::stubLabel(4)},
        {"CQ5", TFormCar10::stubLabel(5)},   {"CCart", QStringLiteral("LabelCCart")},
        {"Q1", TFormCar10::numberLabel(1)},  {"Q2", TFormCar10::numberLabel(2)},
        {"Q3", TFormCar10::numberLabel(3)},  {"Q4", TFormCar10::numberLabel(4)},
        {"Q5", TFormCar10::numberLabel(5)},  {"Cart", QStringLiteral("LabelCart")},
    }};
    return roles;
}

QString topField(const BoxRole& role) { return QString::fromLatin1(role.prefix) + QStringLiteral("Top"); }
QString leftField(const BoxRole& role) { return QString::fromLatin1(role.prefix) + QStringLiteral("Left"); }

// Hidden boxes print their labels here, outside the A4 page.
constexpr QPoint offThePage(1800, 1800);

// Card panel: the card at report scale, within these totals for the grid.
constexpr int cardAreaWidth = 782;
constexpr int cardAreaHeight = 1055;

// The boxes as designed, in the order of the settings file: a column of six for the stub at
// the left, another for the card, six rows 30 apart from the top.
constexpr int stubColumnLeft = 18;
constexpr int cardColumnLeft = 218;
constexpr int firstRowTop = 10;
constexpr int rowStep = 30;
constexpr int edgeGap = 2; // the least room kept between a box and the card's edge
const std::array<QSize, 12> designedBoxSizes{{
    {69, 23}, {69, 23}, {69, 23}, {69, 23}, {69, 23}, {61, 19},
    {76, 27}, {76, 27}, {76, 27}, {76, 27}, {76, 27}, {61, 19},
}};

// Where the boxes stand, and how big they are, until the user places them on a card whose
// inside is `card`: as designed where the card is large enough. A narrower card brings the
// card's column in from its right edge, a shorter one the rows closer, and on the shortest the
// number boxes lose a few pixels of height, so that every box lies inside the card and none
// covers another.
std::array<QRect, 12> defaultBoxPlaces(QSize card)
{
    const int lastHeight = designedBoxSizes[11].height();
    const int step = std::min(rowStep, (card.height() - 2 * edgeGap - lastHeight) / 5);
    const int top = std::min(firstRowTop, (card.height() - 5 * step - lastHeight) / 2);
    const int cardLeft = std::min(cardColumnLeft,
                                  card.width() - designedBoxSizes[6].width() - stubColumnLeft);
    std::array<QRect, 12> places;
    for (size_t i = 0; i < places.size(); ++i) {
        const int row = int(i % 6);
        const QSize designed = designedBoxSizes[i];
        places[i] = QRect(QPoint(i < 6 ? stubColumnLeft : cardLeft, top + row * step),
                          QSize(designed.width(), std::min(designed.height(), step - 1)));
    }
    return places;
}

// The sample card's cut line: a third of the way across, at most 190, and clear of the stub's
// default column.
int sampleCutLine(QSize card)
{
    const int stubRight = stubColumnLeft + designedBoxSizes[0].width();
    return std::min(190, std::max(card.width() / 3, stubRight + 3 * edgeGap));
}

// A rectangle or a line of the miniature sheet.
class Shape : public QWidget {
public:
    Shape(QWidget* parent, const char* name, QRect box, int penWidth = 1)
        : QWidget(parent), m_penWidth(penWidth)
    {
        setObjectName(QString::fromLatin1(name));
        setGeometry(box);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_penWidth > 1) {
            p.fillRect(rect(), Qt::white);
            p.setPen(QPen(Qt::black, m_penWidth));
            const int half = m_penWidth / 2;
            p.drawRect(rect().adjusted(half, half, -half - 1, -half - 1));
        } else {
            p.fillRect(rect(), Qt::black);
        }
    }

private:
    int m_penWidth;
};

// The sample card under the boxes, drawn at report scale like the printed card: a stub at the
// left behind a cut line, the raffle's text on the right.
class SampleCard : public QWidget {
public:
    explicit SampleCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image1"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xfd, 0xfa, 0xf0));
        const int cut = sampleCutLine(size());
        p.fillRect(QRect(0, 0, cut, height()), QColor(0xf0, 0xf0, 0xf0));
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawLine(cut, 0, cut, height());
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        // The raffle's text at the right, where the default boxes leave room on a wide card.
        const QRect text(cut + 8, 8, width() - cut - 16, height() - 16);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 13, QFont::Bold));
        const QFontMetrics headingMetrics(p.font());
        p.drawText(text, Qt::AlignRight | Qt::AlignTop,
                   headingMetrics.elidedText(QStringLiteral("RIFA BENEFICENTE"), Qt::ElideRight,
                                             text.width()));
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
        const QFontMetrics metrics(p.font());
        const QString lines[] = {
            QStringLiteral("1º prêmio: uma bicicleta"),
            QStringLiteral("2º prêmio: um vale-compras"),
            QStringLiteral("Sorteio pela Loteria Federal"),
            QStringLiteral("Valor: R$ 10,00"),
        };
        int top = text.top() + headingMetrics.height() + 6;
        for (const QString& line : lines) {
            p.drawText(QRect(text.left(), top, text.width(), metrics.height()),
                       Qt::AlignRight | Qt::AlignTop,
                       metrics.elidedText(line, Qt::ElideRight, text.width()));
            top += metrics.height() + 4;
        }
    }
};

} // namespace

TFormVar::TFormVar(Services services, MainWindow& mainForm, QWidget* parent)
    : QWidget(parent, Qt::Window), TableVar(settingsFile), m_services(services), m_main(mainForm)
{
    setObjectName(QStringLiteral("FormVar"));
    setWindowTitle(QStringLiteral("Posicionamento dos quadros na cartela variavel"));
    buildControls();
    connectHandlers();
    FormCreate();
}

// ---------------------------------------------------------------- controls

void TFormVar::buildControls()
{
    setFixedSize(1273, 733);
    Label3 = makeHeading(this, QStringLiteral("CARTELA"), {415, 8, 200, 18}, "Label3");
    Label1 = makeHeading(this,
                         QStringLiteral("Clique e arraste os quadros para a posição desejada   "),
                         {412, 29, 500, 18}, "Label1");
    buildCardPanel();
    CheckGrade = makeButton<QCheckBox>(this, "CheckGrade",
                                       QStringLiteral("Suprime a grade dos quadros"),
                                       {48, 20, 300, 20});
    CheckCanhoto = makeButton<QCheckBox>(this, "CheckCanhoto",
                                         QStringLiteral("Suprime os números do canhoto"),
                                         {48, 43, 300, 20});
    buildGridControls();
    buildMiniature();
    ButtonOK = makeButton<QPushButton>(this, "ButtonOK", QStringLiteral("Emite"),
                                       {133, 346, 100, 33});
    ButtonOK->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setTabOrder(CheckGrade, CheckCanhoto);
    setTabOrder(CheckCanhoto, EditColunas);
    setTabOrder(EditColunas, EditLinhas);
    setTabOrder(EditLinhas, ButtonOK);
}

void TFormVar::buildCardPanel()
{
    PanelCartela = new QFrame(this);
    PanelCartela->setObjectName(QStringLiteral("PanelCartela"));
    PanelCartela->setFrameShape(QFrame::Box);
    PanelCartela->setLineWidth(1);
    PanelCartela->move(412, 51);
    // Box positions count from the inside of the border, as on the printed card.
    auto* inside = new QWidget(PanelCartela);
    inside->setObjectName(QStringLiteral("PanelCartelaInside"));
    inside->move(1, 1);
    Image1 = new SampleCard(inside);

    auto box = [&](const char* name, const QString& caption, QSize size) {
        auto* b = makeButton<QPushButton>(inside, name, caption, QRect(QPoint(), size));
        b->setCursor(Qt::SizeAllCursor);
        QFont small = b->font();
        small.setPointSize(8);
        b->setFont(small);
        b->setToolTip(QStringLiteral("Arraste com o mouse ou mova com as setas"));
        b->installEventFilter(this);
        return b;
    };
    for (int j = 1; j <= 5; ++j) {
        const QByteArray name = "BCQuadro" + QByteArray::number(j);
        BCQuadro[size_t(j - 1)] = box(name.constData(), QStringLiteral("Canhoto N%1").arg(j),
                                      {69, 23});
    }
    BCCartela = box("BCCartela", QStringLiteral("Canh.Cart."), {61, 19});
    for (int j = 1; j <= 5; ++j) {
        const QByteArray name = "BQuadro" + QByteArray::number(j);
        BQuadro[size_t(j - 1)] = box(name.constData(), QStringLiteral("Numero %1").arg(j), {76, 27});
    }
    BCartela = box("BCartela", QStringLiteral("Cartela"), {61, 19});
}

void TFormVar::buildGridControls()
{
    Label2 = makeHeading(this, QStringLiteral("Cartelas por folha A4"), {26, 82, 185, 18}, "Label2");
    PanelCPF = makePanel(this, "PanelCPF", {24, 102, 187, 161});
    PanelCPF->setAutoFillBackground(true);
    QPalette silver = PanelCPF->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    PanelCPF->setPalette(silver);
    makeLabel(PanelCPF, QStringLiteral("Colunas (1 a 4)"), {10, 14, 110, 18}, "Label16");
    EditColunas = makeEdit(PanelCPF, "EditColunas", QStringLiteral("Colunas"), {124, 11, 50, 24});
    makeLabel(PanelCPF, QStringLiteral("Linhas (2 a 7)"), {10, 50, 110, 18}, "Label17");
    EditLinhas = makeEdit(PanelCPF, "EditLinhas", QStringLiteral("Linhas"), {124, 47, 50, 24});
    makeLabel(PanelCPF, QStringLiteral("Cartelas por folha"), {10, 88, 167, 18}, "Label18");
    LabelCPF = makeHeading(PanelCPF, QStringLiteral("10"), {10, 110, 167, 36}, "LabelCPF");
    LabelCPF->setAlignment(Qt::AlignCenter);
    LabelCPF->setAccessibleName(QStringLiteral("Cartelas por folha"));
    QFont big = LabelCPF->font();
    big.setPointSize(16);
    LabelCPF->setFont(big);
    QPalette blue = LabelCPF->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LabelCPF->setPalette(blue);
}

void TFormVar::buildMiniature()
{
    ShapeA4 = new Shape(this, "ShapeA4", {231, 104, 114, 161}, 3);
    for (int i = 1; i <= 6; ++i) {
        const QByteArray name = "ShapeH" + QByteArray::number(i);
        ShapeH[size_t(i - 1)] = new Shape(this, name.constData(), {231, 104, 114, 1});
    }
    ShapeV1 = new Shape(this, "ShapeV1", {231, 104, 1, 161});
    ShapeV2 = new Shape(this, "ShapeV2", {231, 104, 1, 161});
    Shapev3 = new Shape(this, "Shapev3", {231, 104, 1, 161});
}

void TFormVar::connectHandlers()
{
    whenFocusLeaves(EditColunas, [this] { EditColunasExit(); });
    whenFocusLeaves(EditLinhas, [this] { EditLinhasExit(); });
    // Toggled, not clicked: the keyboard and accessibility tools change them too.
    connect(CheckGrade, &QCheckBox::toggled, this, &TFormVar::CheckGradeClick);
    connect(CheckCanhoto, &QCheckBox::toggled, this, &TFormVar::CheckCanhotoClick);
    connect(ButtonOK, &QPushButton::clicked, this, &TFormVar::ButtonOKClick);
}

QWidget* TFormVar::panelInside() const { return Image1->parentWidget(); }

std::array<QPushButton*, 12> TFormVar::boxes() const
{
    return {BCQuadro[0], BCQuadro[1], BCQuadro[2], BCQuadro[3], BCQuadro[4], BCCartela,
            BQuadro[0],  BQuadro[1],  BQuadro[2],  BQuadro[3],  BQuadro[4],  BCartela};
}

// ---------------------------------------------------------------- start

void TFormVar::placeDefaultBoxes()
{
    const auto all = boxes();
    const std::array<QRect, 12> places = defaultBoxPlaces(m_defaultsCard);
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setGeometry(places[i]);
}

void TFormVar::followCard(QSize card)
{
    const auto all = boxes();
    const std::array<QRect, 12> now = defaultBoxPlaces(card);
    // Before any placing, there are no defaults to follow.
    const std::optional<std::array<QRect, 12>> before =
        m_defaultsCard.isEmpty() ? std::nullopt : std::optional(defaultBoxPlaces(m_defaultsCard));
    for (size_t i = 0; i < all.size(); ++i) {
        if (before && all[i]->pos() == (*before)[i].topLeft())
            all[i]->move(now[i].topLeft());
        all[i]->resize(now[i].size());
    }
    m_defaultsCard = card;
}

void TFormVar::FormCreate()
{
    Linhas = 5;
    Colunas = 2;
    sizeCardPanel();
    placeDefaultBoxes();
    if (fileExistsAnyCase(settingsFile))
        loadSettings();
    EditColunas->setText(QString::number(Colunas));
    EditLinhas->setText(QString::number(Linhas));
    EditColunasExit();
    EditLinhasExit();
}

void TFormVar::loadSettings()
{
    // Each field is read on its own; a file the earlier programs wrote without the grid fields
    // still gives its positions.
    auto readInt = [this](const QString& field) -> std::optional<int> {
        const QVariant v = TableVar.hasCurrent() ? TableVar.value(field) : QVariant();
        bool ok = false;
        const int value = v.toInt(&ok);
        return v.isValid() && ok ? std::optional<int>(value) : std::nullopt;
    };
    if (!TableVar.open()) {
        (void)TableVar.close();
        removeFileAnyCase(settingsFile);
        return;
    }
    TableVar.first();
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::optional<int> top = readInt(topField(boxRoles()[i]));
        if (top)
            all[i]->move(all[i]->x(), *top);
        const std::optional<int> left = top ? readInt(leftField(boxRoles()[i])) : std::nullopt;
        if (!left) {
            // A file that cannot be read is dropped; the grid and the stub keep their defaults.
            (void)TableVar.close();
            removeFileAnyCase(settingsFile);
            return;
        }
        all[i]->move(*left, all[i]->y());
    }
    const std::optional<int> rows = readInt(QStringLiteral("Linhas"));
    const std::optional<int> columns = readInt(QStringLiteral("Colunas"));
    const std::optional<int> stub = readInt(QStringLiteral("SCanhoto"));
    const bool gridRead = rows && columns && stub;
    Linhas = gridRead ? *rows : 5;
    Colunas = gridRead ? *columns : 2;
    SCanhoto = gridRead && *stub != 0;
    CheckCanhoto->setChecked(SCanhoto); // a change applies the stub rule
    (void)TableVar.close(); // only read: nothing to write
}

// ---------------------------------------------------------------- grid

void TFormVar::EditColunasExit()
{
    const int value = wholeNumber(EditColunas->text()).value_or(2);
    Colunas = value < 1 || value > 4 ? 2 : value;
    EditColunas->setText(QString::number(Colunas));
    const int step = ShapeA4->width() / Colunas;
    // The dividers in use are taken in this order; the others rest on the sheet's left edge.
    QWidget* const lines[] = {ShapeV2, Shapev3, ShapeV1};
    for (int i = 0; i < 3; ++i) {
        const int steps = i < Colunas - 1 ? i + 1 : 0;
        lines[i]->move(ShapeA4->x() + steps * step, ShapeA4->y());
    }
    sizeCardPanel();
}

void TFormVar::EditLinhasExit()
{
    const std::optional<int> value = wholeNumber(EditLinhas->text());
    Linhas = !value ? 2 : (*value < 2 || *value > 7 ? 5 : *value);
    EditLinhas->setText(QString::number(Linhas));
    const int step = ShapeA4->height() / Linhas;
    // The last rows - 1 dividers are in use; the others rest on the sheet's top edge.
    const int idle = 6 - (Linhas - 1);
    for (int i = 0; i < 6; ++i) {
        const int steps = i < idle ? 0 : i - idle + 1;
        ShapeH[size_t(i)]->move(ShapeA4->x(), ShapeA4->y() + steps * step);
    }
    sizeCardPanel();
}

void TFormVar::sizeCardPanel()
{
    LabelCPF->setText(QString::number(Linhas * Colunas));
    PanelCartela->resize(cardAreaWidth / Colunas, cardAreaHeight / Linhas);
    const QRect inside = PanelCartela->contentsRect();
    panelInside()->setGeometry(inside);
    Image1->setGeometry(0, 0, inside.width(), inside.height());
    followCard(inside.size());
}

// ---------------------------------------------------------------- dragging

bool TFormVar::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QPushButton*>(watched);
    if (!box || box->parentWidget() != panelInside())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        D1MouseDown(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseMove:
        D1MouseMove(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        D1MouseUp(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::KeyPress: {
        // Without a mouse the focused box moves with the arrows, ten pixels at a time with Shift.
        auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
        QPoint by;
        switch (key->key()) {
        case Qt::Key_Left: by = {-step, 0}; break;
        case Qt::Key_Right: by = {step, 0}; break;
        case Qt::Key_Up: by = {0, -step}; break;
        case Qt::Key_Down: by = {0, step}; break;
        default: return QWidget::eventFilter(watched, event);
        }
        box->move(box->pos() + by);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TFormVar::D1MouseDown(QWidget* box, QPoint at)
{
    // The box under the mouse receives every mouse event until the button is released.
    m_dragged = box;
    box->raise();
    Capturing = true;
    MouseDownSpot = at;
}

void TFormVar::D1MouseMove(QWidget* box, QPoint at)
{
    if (Capturing && box == m_dragged)
        box->move(box->pos() + at - MouseDownSpot);
}

void TFormVar::D1MouseUp(QWidget* box, QPoint at)
{
    if (!Capturing || box != m_dragged)
        return;
    Capturing = false;
    m_dragged = nullptr;
    box->move(box->pos() + at - MouseDownSpot);
}

// ---------------------------------------------------------------- options

void TFormVar::CheckGradeClick()
{
    if (m_sheet)
        m_sheet->setNumberFrames(!CheckGrade->isChecked());
}

void TFormVar::CheckCanhotoClick()
{
    for (QPushButton* b : BCQuadro)
        b->hide();
    BCCartela->hide();
    SCanhoto = true;
    if (CheckCanhoto->isChecked())
        return;
    for (size_t j = 0; j < 5; ++j)
        BCQuadro[j]->setVisible(!BQuadro[j]->isHidden());
    BCCartela->show();
    SCanhoto = false;
}

// ---------------------------------------------------------------- preview

void TFormVar::ButtonOKClick()
{
    if (!m_sheet || !m_cards)
        return;
    // Another issuing may have rewritten or released the cards since this window was opened.
    if (Status s = m_main.selectIssuedCards(*m_cards); !s) {
        m_services.dialogs.warn(windowTitle(), s.message());
        return;
    }
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i) {
        QPushButton* box = all[i];
        // "Numero 1" and "Cartela" always print.
        const bool shown = box == BQuadro[0] || box == BCartela || !box->isHidden();
        m_sheet->element(boxRoles()[i].label).geometry.moveTopLeft(shown ? box->pos()
                                                                         : offThePage);
    }
    m_main.labelFillingOn = true;
    m_sheet->setGrid(Colunas, Linhas, m_main.RBTexto->isChecked());
    m_services.viewer.preview(m_sheet->Quickrep1);
    m_main.labelFillingOn = false;
}

// ---------------------------------------------------------------- closing

void TFormVar::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept(); // hidden, not destroyed: issuing shows the window again
}

void TFormVar::FormClose()
{
    if (m_cards)
        m_main.releaseIssuedCards(*m_cards);
    const Status s = saveSettings();
    if (!s)
        m_services.dialogs.warn(windowTitle(),
                                QStringLiteral("As posições dos quadros não puderam ser gravadas "
                                               "em %1.\n\n%2").arg(settingsFile, s.message()));
}

Status TFormVar::saveSettings()
{
    QList<FieldDef> fields;
    for (const BoxRole& role : boxRoles()) {
        fields.append({topField(role), FieldType::Integer});
        fields.append({leftField(role), FieldType::Integer});
    }
    fields.append({QStringLiteral("Linhas"), FieldType::Integer});
    fields.append({QStringLiteral("Colunas"), FieldType::Integer});
    fields.append({QStringLiteral("SCanhoto"), FieldType::Boolean});
    // The new file replaces the old one in a single step, so a failed write keeps the old one.
    Status s = TableVar.createDataset(fields);
    if (s)
        s = TableVar.append();
    if (s) {
        const auto all = boxes();
        for (size_t i = 0; i < all.size(); ++i) {
            TableVar.setInt(topField(boxRoles()[i]), all[i]->y());
            TableVar.setInt(leftField(boxRoles()[i]), all[i]->x());
        }
        TableVar.setInt(u"Linhas", Linhas);
        TableVar.setInt(u"Colunas", Colunas);
        TableVar.setBool(u"SCanhoto", SCanhoto);
        s = TableVar.post();
    }
    if (s)
        s = TableVar.close(); // a failed close keeps the rows; the next closing builds them anew
    return s;
}

} // namespace zelvora
