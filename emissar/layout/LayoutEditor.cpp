#include "LayoutEditor.h"

#include "CardBoxPlaces.h"
#include "FileNames.h"
#include "FocusLeaving.h"
#include "MainWindow.h"
#include "Notices.h"
#include "ReadFile.h"
#include "SampleCard.h"
#include "SheetMiniature.h"
#include "SheetParts.h"
#include "VariableCardSheet.h"
#include "WholeNumber.h"
#include "Widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <optional>

namespace zelvora {

namespace {

const QString settingsFile = QStringLiteral("Variaveis.cds");

// The boxes in the order of the settings file, with their field prefix and the part of the
// variable sheet each one places: the stub's five numbers and card number, the card's, then the
// check codes and the QR code, which files of the earlier programs do not hold.
struct BoxRole {
    QString prefix;
    QString part;
};

constexpr size_t boxCount = LayoutEditor::boxCount;
static_assert(boxCount == cardBox::count);
constexpr size_t boxesInEveryFile = cardBox::inEveryFile;

const std::array<BoxRole, boxCount>& boxRoles()
{
    static const std::array<BoxRole, boxCount> roles = [] {
        std::array<BoxRole, boxCount> all;
        for (int j = 1; j <= 5; ++j) {
            all[size_t(j - 1)] = {QStringLiteral("CQ%1").arg(j),
                                  VariableCardSheet::stubNumberPart(j)};
            all[size_t(j + 5)] = {QStringLiteral("Q%1").arg(j), VariableCardSheet::numberPart(j)};
        }
        all[5] = {QStringLiteral("CCart"), sheetPart::stubCardNumber};
        all[11] = {QStringLiteral("Cart"), sheetPart::cardNumber};
        all[12] = {QStringLiteral("Cod"), sheetPart::checkCode};
        all[13] = {QStringLiteral("CCod"), sheetPart::stubCheckCode};
        all[14] = {QStringLiteral("QR"), sheetPart::qrCode};
        return all;
    }();
    return roles;
}

QString topField(const BoxRole& role)
{
    return role.prefix + QStringLiteral("Top");
}
QString leftField(const BoxRole& role)
{
    return role.prefix + QStringLiteral("Left");
}

// Hidden boxes print their labels here, outside the A4 page.
constexpr QPoint offThePage(1800, 1800);

// Card panel: the card at report scale, within these totals for the grid.
constexpr int cardAreaWidth = 782;
constexpr int cardAreaHeight = 1055;

} // namespace

LayoutEditor::LayoutEditor(Services services, MainWindow& mainWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), layoutTable(settingsFile), m_services(services),
      m_main(mainWindow)
{
    setObjectName(QStringLiteral("FormVar"));
    setWindowTitle(QStringLiteral("Posicionamento dos quadros na cartela variavel"));
    buildControls();
    connectControls();
    startUp();
}

LayoutEditor::~LayoutEditor() = default;

// ---------------------------------------------------------------- controls

void LayoutEditor::buildControls()
{
    setFixedSize(1273, 733);
    cardHeading = makeHeading(this, QStringLiteral("CARTELA"), {415, 8, 200, 18}, "Label3");
    dragHint =
        makeHeading(this, QStringLiteral("Clique e arraste os quadros para a posição desejada   "),
                    {412, 29, 500, 18}, "Label1");
    buildCardPanel();
    noFramesChoice = makeButton<QCheckBox>(
        this, "CheckGrade", QStringLiteral("Suprime a grade dos quadros"), {48, 20, 300, 20});
    noStubChoice = makeButton<QCheckBox>(
        this, "CheckCanhoto", QStringLiteral("Suprime os números do canhoto"), {48, 43, 300, 20});
    buildGridControls();
    m_miniature = std::make_unique<SheetMiniature>(this);
    issueButton =
        makeButton<QPushButton>(this, "ButtonOK", QStringLiteral("Emite"), {133, 346, 100, 33});
    issueButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setTabOrder(noFramesChoice, noStubChoice);
    setTabOrder(noStubChoice, columnsBox);
    setTabOrder(columnsBox, rowsBox);
    setTabOrder(rowsBox, issueButton);
}

void LayoutEditor::buildCardPanel()
{
    cardPanel = new QFrame(this);
    cardPanel->setObjectName(QStringLiteral("PanelCartela"));
    cardPanel->setFrameShape(QFrame::Box);
    cardPanel->setLineWidth(1);
    cardPanel->move(412, 51);
    // Box positions count from the inside of the border, as on the printed card.
    auto* inside = new QWidget(cardPanel);
    inside->setObjectName(QStringLiteral("PanelCartelaInside"));
    inside->move(1, 1);
    sampleCard = new SampleCard(inside);

    // Placed and sized at the start, for the card as the grid makes it.
    auto box = [&](const char* name, const QString& caption) {
        auto* b = makeButton<QPushButton>(inside, name, caption, QRect());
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
        stubNumberBoxes[size_t(j - 1)] =
            box(name.constData(), QStringLiteral("Canhoto N%1").arg(j));
    }
    stubCardNumberBox = box("BCCartela", QStringLiteral("Canh.Cart."));
    for (int j = 1; j <= 5; ++j) {
        const QByteArray name = "BQuadro" + QByteArray::number(j);
        numberBoxes[size_t(j - 1)] = box(name.constData(), QStringLiteral("Numero %1").arg(j));
    }
    cardNumberBox = box("BCartela", QStringLiteral("Cartela"));
    checkCodeBox = box("BCodigo", QStringLiteral("Código"));
    stubCheckCodeBox = box("BCCodigo", QStringLiteral("Canh.Código"));
    qrCodeBox = box("BQRCode", QStringLiteral("QR code"));
    for (QPushButton* b : {checkCodeBox, stubCheckCodeBox, qrCodeBox})
        b->hide(); // until the main window prints codes
}

void LayoutEditor::buildGridControls()
{
    gridHeading =
        makeHeading(this, QStringLiteral("Cartelas por folha A4"), {26, 82, 185, 18}, "Label2");
    gridPanel = makePanel(this, "PanelCPF", {24, 102, 187, 161});
    gridPanel->setAutoFillBackground(true);
    QPalette silver = gridPanel->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    gridPanel->setPalette(silver);
    makeLabel(gridPanel, QStringLiteral("Colunas (1 a 4)"), {10, 14, 110, 18}, "Label16");
    columnsBox = makeEdit(gridPanel, "EditColunas", QStringLiteral("Colunas"), {124, 11, 50, 24});
    makeLabel(gridPanel, QStringLiteral("Linhas (2 a 7)"), {10, 50, 110, 18}, "Label17");
    rowsBox = makeEdit(gridPanel, "EditLinhas", QStringLiteral("Linhas"), {124, 47, 50, 24});
    makeLabel(gridPanel, QStringLiteral("Cartelas por folha"), {10, 88, 167, 18}, "Label18");
    cardsPerSheetLabel =
        makeHeading(gridPanel, QStringLiteral("10"), {10, 110, 167, 36}, "LabelCPF");
    cardsPerSheetLabel->setAlignment(Qt::AlignCenter);
    cardsPerSheetLabel->setAccessibleName(QStringLiteral("Cartelas por folha"));
    QFont big = cardsPerSheetLabel->font();
    big.setPointSize(16);
    cardsPerSheetLabel->setFont(big);
    QPalette blue = cardsPerSheetLabel->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    cardsPerSheetLabel->setPalette(blue);
}

void LayoutEditor::connectControls()
{
    whenFocusLeaves(columnsBox, [this] { applyColumns(); });
    whenFocusLeaves(rowsBox, [this] { applyRows(); });
    // Toggled, not clicked: the keyboard and accessibility tools change them too.
    connect(noFramesChoice, &QCheckBox::toggled, this, &LayoutEditor::applyNumberFrames);
    connect(noStubChoice, &QCheckBox::toggled, this, &LayoutEditor::applyStubChoice);
    connect(issueButton, &QPushButton::clicked, this, &LayoutEditor::previewCards);
}

QWidget* LayoutEditor::panelInside() const
{
    return sampleCard->parentWidget();
}

std::array<QPushButton*, boxCount> LayoutEditor::boxes() const
{
    return {stubNumberBoxes[0], stubNumberBoxes[1], stubNumberBoxes[2], stubNumberBoxes[3],
            stubNumberBoxes[4], stubCardNumberBox,  numberBoxes[0],     numberBoxes[1],
            numberBoxes[2],     numberBoxes[3],     numberBoxes[4],     cardNumberBox,
            checkCodeBox,       stubCheckCodeBox,   qrCodeBox};
}

// ---------------------------------------------------------------- start

void LayoutEditor::placeDefaultBoxes()
{
    const auto all = boxes();
    const CardBoxPlaces places = defaultBoxPlaces(m_defaultsCard);
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setGeometry(places[i]);
}

void LayoutEditor::followCard(QSize card)
{
    const auto all = boxes();
    const CardBoxPlaces now = defaultBoxPlaces(card);
    // Before any placing, there are no defaults to follow.
    const std::optional<CardBoxPlaces> before =
        m_defaultsCard.isEmpty() ? std::nullopt : std::optional(defaultBoxPlaces(m_defaultsCard));
    for (size_t i = 0; i < all.size(); ++i) {
        const QPoint at = all[i]->pos();
        if ((before && at == (*before)[i].topLeft()) || standsAsEarlierDesigned(i, at))
            all[i]->move(now[i].topLeft());
        all[i]->resize(now[i].size());
    }
    m_defaultsCard = card;
}

void LayoutEditor::startUp()
{
    rowCount = 5;
    columnCount = 2;
    sizeCardPanel();
    placeDefaultBoxes();
    m_codePlacesRead = true;
    if (fileExistsAnyCase(settingsFile))
        loadSettings();
    columnsBox->setText(QString::number(columnCount));
    rowsBox->setText(QString::number(rowCount));
    applyColumns();
    applyRows();
    if (!m_codePlacesRead)
        placeCodesBesideCardNumbers();
}

void LayoutEditor::placeCodesBesideCardNumbers()
{
    const auto all = boxes();
    CardBoxPlaces places;
    for (size_t i = 0; i < boxCount; ++i)
        places[i] = all[i]->geometry();
    zelvora::placeCodesBesideCardNumbers(panelInside()->size(), places);
    for (size_t i = boxesInEveryFile; i < boxCount; ++i)
        all[i]->setGeometry(places[i]);
}

void LayoutEditor::loadSettings()
{
    // Each field is read on its own; a file the earlier programs wrote without the grid fields
    // still gives its positions.
    auto readInt = [this](const QString& field) -> std::optional<int> {
        const QVariant v = layoutTable.hasCurrent() ? layoutTable.value(field) : QVariant();
        bool ok = false;
        const int value = v.toInt(&ok);
        return v.isValid() && ok ? std::optional<int>(value) : std::nullopt;
    };
    if (Status opened = layoutTable.open(); !opened) {
        layoutFileNotRead(opened);
        return;
    }
    layoutTable.first();
    const auto all = boxes();
    for (size_t i = 0; i < boxesInEveryFile; ++i) {
        const std::optional<int> top = readInt(topField(boxRoles()[i]));
        if (top)
            all[i]->move(all[i]->x(), *top);
        const std::optional<int> left = top ? readInt(leftField(boxRoles()[i])) : std::nullopt;
        if (!left) {
            // The grid and the stub keep their defaults.
            (void)layoutTable.close();
            placeDefaultBoxes();
            layoutFileNotRead(
                Status::damaged(QStringLiteral("O arquivo %1 não tem a posição do quadro \"%2\".")
                                    .arg(settingsFile, all[i]->text())));
            return;
        }
        all[i]->move(*left, all[i]->y());
    }
    // Files of the earlier programs have no places for the codes: the start puts them beside
    // the card numbers as placed.
    m_codePlacesRead = true;
    for (size_t i = boxesInEveryFile; i < boxCount; ++i) {
        const std::optional<int> top = readInt(topField(boxRoles()[i]));
        const std::optional<int> left = readInt(leftField(boxRoles()[i]));
        if (top && left)
            all[i]->move(*left, *top);
        m_codePlacesRead = m_codePlacesRead && top && left;
    }
    const std::optional<int> rows = readInt(QStringLiteral("Linhas"));
    const std::optional<int> columns = readInt(QStringLiteral("Colunas"));
    const std::optional<int> stub = readInt(QStringLiteral("SCanhoto"));
    const bool gridRead = rows && columns && stub;
    rowCount = gridRead ? *rows : 5;
    columnCount = gridRead ? *columns : 2;
    stubSuppressed = gridRead && *stub != 0;
    noStubChoice->setChecked(stubSuppressed); // a change applies the stub rule
    (void)layoutTable.close();                // only read: nothing to write
}

void LayoutEditor::layoutFileNotRead(const Status& read)
{
    const QString defaults = QStringLiteral("Os quadros da folha de 4 a 28 cartelas ficam nas "
                                            "posições iniciais.");
    if (!read.isDamage()) {
        // It may be whole: only the access to it failed, and closing the editor will not
        // replace it.
        m_services.dialogs.inform(
            windowTitle(),
            QStringLiteral("%1 O arquivo não foi alterado.\n\n%2").arg(read.message(), defaults));
        return;
    }
    m_services.dialogs.inform(
        windowTitle(), QStringLiteral("%1\n\n%2 %3")
                           .arg(read.message(), setAsideDamagedSaying(settingsFile), defaults));
}

// ---------------------------------------------------------------- grid

void LayoutEditor::applyColumns()
{
    const int value = wholeNumber(columnsBox->text()).value_or(2);
    columnCount = value < 1 || value > 4 ? 2 : value;
    columnsBox->setText(QString::number(columnCount));
    m_miniature->showColumns(columnCount);
    sizeCardPanel();
}

void LayoutEditor::applyRows()
{
    const std::optional<int> value = wholeNumber(rowsBox->text());
    rowCount = !value ? 2 : (*value < 2 || *value > 7 ? 5 : *value);
    rowsBox->setText(QString::number(rowCount));
    m_miniature->showRows(rowCount);
    sizeCardPanel();
}

void LayoutEditor::sizeCardPanel()
{
    cardsPerSheetLabel->setText(QString::number(rowCount * columnCount));
    cardPanel->resize(cardAreaWidth / columnCount, cardAreaHeight / rowCount);
    const QRect inside = cardPanel->contentsRect();
    panelInside()->setGeometry(inside);
    sampleCard->setGeometry(0, 0, inside.width(), inside.height());
    followCard(inside.size());
}

// ---------------------------------------------------------------- dragging

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QPushButton*>(watched);
    if (!box || box->parentWidget() != panelInside())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        grabBox(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseMove:
        dragBox(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        dropBox(box, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::KeyPress: {
        // Without a mouse the focused box moves with the arrows, ten pixels at a time with Shift.
        auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->modifiers() & Qt::ShiftModifier ? 10 : 1;
        QPoint by;
        switch (key->key()) {
        case Qt::Key_Left:
            by = {-step, 0};
            break;
        case Qt::Key_Right:
            by = {step, 0};
            break;
        case Qt::Key_Up:
            by = {0, -step};
            break;
        case Qt::Key_Down:
            by = {0, step};
            break;
        default:
            return QWidget::eventFilter(watched, event);
        }
        box->move(box->pos() + by);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void LayoutEditor::grabBox(QWidget* box, QPoint at)
{
    // The box under the mouse receives every mouse event until the button is released.
    m_dragged = box;
    box->raise();
    dragging = true;
    grabSpot = at;
}

void LayoutEditor::dragBox(QWidget* box, QPoint at)
{
    if (dragging && box == m_dragged)
        box->move(box->pos() + at - grabSpot);
}

void LayoutEditor::dropBox(QWidget* box, QPoint at)
{
    if (!dragging || box != m_dragged)
        return;
    dragging = false;
    m_dragged = nullptr;
    box->move(box->pos() + at - grabSpot);
}

// ---------------------------------------------------------------- options

void LayoutEditor::applyNumberFrames()
{
    if (m_sheet)
        m_sheet->setNumberFrames(!noFramesChoice->isChecked());
}

void LayoutEditor::applyStubChoice()
{
    for (QPushButton* b : stubNumberBoxes)
        b->hide();
    stubCardNumberBox->hide();
    stubCheckCodeBox->hide();
    stubSuppressed = true;
    if (noStubChoice->isChecked())
        return;
    stubCheckCodeBox->setVisible(m_checkCodes);
    for (size_t j = 0; j < 5; ++j)
        stubNumberBoxes[j]->setVisible(!numberBoxes[j]->isHidden());
    stubCardNumberBox->show();
    stubSuppressed = false;
}

void LayoutEditor::showCheckCodeBoxes(bool codes, bool qrCodes)
{
    m_checkCodes = codes;
    checkCodeBox->setVisible(codes);
    qrCodeBox->setVisible(codes && qrCodes);
    applyStubChoice();
}

// ---------------------------------------------------------------- preview

void LayoutEditor::previewCards()
{
    if (!m_sheet || !m_cards)
        return;
    // Another issuing may have rewritten or released the cards since this window was opened.
    if (Status s = m_main.selectIssuedCards(*m_cards); !s) {
        m_services.dialogs.warn(windowTitle(), s.message());
        return;
    }
    if (Status s = m_main.startCheckCodes(*m_cards->model); !s) {
        m_services.dialogs.warn(windowTitle(), s.message());
        return;
    }
    bringBoxesInside();
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i) {
        QPushButton* box = all[i];
        // The codes print in their boxes' size.
        m_sheet->element(boxRoles()[i].part).geometry =
            QRect(isPrinted(box) ? box->pos() : offThePage, box->size());
    }
    m_sheet->setGrid(columnCount, rowCount, m_main.textChoice->isChecked());
    if (Status s = m_main.arrangeCards(m_sheet->printout); !s) {
        m_main.stopCheckCodes();
        m_services.dialogs.warn(windowTitle(), s.message());
        return;
    }
    // As the fixed sheets say it: the card text the cards cut.
    if (const std::optional<QString> warning = m_sheet->cardTextWarning())
        m_services.dialogs.inform(emissarCaption(), *warning);
    m_main.variableCardFilling = true;
    m_services.viewer.preview(m_sheet->printout);
    m_main.variableCardFilling = false;
    m_main.stopCheckCodes();
}

bool LayoutEditor::isPrinted(const QPushButton* box) const
{
    // "Numero 1" and "Cartela" always print.
    return box == numberBoxes[0] || box == cardNumberBox || !box->isHidden();
}

void LayoutEditor::bringBoxesInside()
{
    const QSize card = panelInside()->size();
    QStringList moved;
    for (QPushButton* box : boxes()) {
        if (!isPrinted(box) || QRect(QPoint(), card).contains(box->geometry()))
            continue;
        box->move(placedInside(card, box->pos(), box->size()).topLeft());
        moved << QStringLiteral("\"%1\"").arg(box->text());
    }
    if (moved.isEmpty())
        return;
    const QString text =
        moved.size() == 1
            ? QStringLiteral("O quadro %1 estava fora da cartela e foi trazido para dentro dela, "
                             "onde é impresso.")
            : QStringLiteral("Os quadros %1 estavam fora da cartela e foram trazidos para "
                             "dentro dela, onde são impressos.");
    m_services.dialogs.inform(windowTitle(),
                              text.arg(moved.join(QStringLiteral(", "))) +
                                  QStringLiteral(" Confira as posições dos quadros."));
}

// ---------------------------------------------------------------- closing

void LayoutEditor::closeEvent(QCloseEvent* event)
{
    finishEditing();
    event->accept(); // hidden, not destroyed: issuing shows the window again
}

void LayoutEditor::finishEditing()
{
    if (m_cards)
        m_main.releaseIssuedCards(*m_cards);
    const Status s = saveSettings();
    if (!s)
        m_services.dialogs.warn(windowTitle(),
                                QStringLiteral("As posições dos quadros não puderam ser gravadas "
                                               "em %1.\n\n%2")
                                    .arg(settingsFile, s.message()));
}

Status LayoutEditor::saveSettings()
{
    // A file that could not be read may be whole: it is never replaced.
    if (fileExistsAnyCase(settingsFile)) {
        QByteArray bytes;
        if (Status read = readWholeFile(resolveFileName(settingsFile), bytes); !read)
            return Status::fail(read.message() + QStringLiteral(" O arquivo não foi substituído."));
    }
    // The fields the earlier programs read come first, in their order; the codes' places after.
    QList<FieldDef> fields;
    const auto addBoxFields = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            fields.append({topField(boxRoles()[i]), FieldType::Integer});
            fields.append({leftField(boxRoles()[i]), FieldType::Integer});
        }
    };
    addBoxFields(0, boxesInEveryFile);
    fields.append({QStringLiteral("Linhas"), FieldType::Integer});
    fields.append({QStringLiteral("Colunas"), FieldType::Integer});
    fields.append({QStringLiteral("SCanhoto"), FieldType::Boolean});
    addBoxFields(boxesInEveryFile, boxCount);
    // The new file replaces the old one in a single step, so a failed write keeps the old one.
    Status s = layoutTable.createDataset(fields);
    if (s)
        s = layoutTable.append();
    if (s) {
        const auto all = boxes();
        for (size_t i = 0; i < all.size(); ++i) {
            layoutTable.setInt(topField(boxRoles()[i]), all[i]->y());
            layoutTable.setInt(leftField(boxRoles()[i]), all[i]->x());
        }
        layoutTable.setInt(u"Linhas", rowCount);
        layoutTable.setInt(u"Colunas", columnCount);
        layoutTable.setBool(u"SCanhoto", stubSuppressed);
        s = layoutTable.post();
    }
    if (s)
        s = layoutTable.close(); // a failed close keeps the rows; the next closing builds them anew
    return s;
}

} // namespace zelvora
