/*
 * Lets the user place the fifteen print boxes of the variable card on a full-size sample card and
 * choose how many cards an A4 sheet holds. The constructor builds and wires the controls, then
 * startUp reads the stored layout. After that, applyColumns and applyRows resize the card through
 * sizeCardPanel, whose followCard moves the boxes still at their defaults, and the event filter
 * turns mouse and arrow-key events on each box into moves. boxes() fixes the one order in which
 * placeBoxes, layout and showPrintedBoxes index the buttons, the same order as CardBoxPlaces and
 * the printed flags. The main window supplies the issuing through setJob and the show calls before
 * previewCards prints, and closing writes the layout back to the file.
 */
#include "LayoutEditor.h"

#include "CardIssuer.h"
#include "CardLayoutFile.h"
#include "EmissarControls.h"
#include "FocusLeaving.h"
#include "SampleCard.h"
#include "SheetMiniature.h"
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

// The static_assert ties the editor's box count to cardBox::count, so the button array from
// boxes() and every CardBoxPlaces indexed with it keep the same length; a mismatch stops the
// build.
constexpr size_t boxCount = LayoutEditor::boxCount;
static_assert(boxCount == cardBox::count);

} // namespace

// Qt::Window makes the editor a top-level window even with a parent. The controls must exist
// before connectControls, and the connections must exist before startUp, whose setChecked on the
// stub choice goes through applyStubChoice.
LayoutEditor::LayoutEditor(Services services, CardIssuer& issuer, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_issuer(issuer)
{
    setObjectName(emissarControl::layoutEditor);
    setWindowTitle(QStringLiteral("Posicionamento dos quadros na cartela variavel"));
    buildControls();
    connectControls();
    startUp();
}

LayoutEditor::~LayoutEditor() = default;

// ---------------------------------------------------------------- controls

void LayoutEditor::buildControls()
{
    // Every control of the window sits at a fixed pixel position, so the window keeps one size.
    setFixedSize(1273, 733);
    cardHeading = makeHeading(this, QStringLiteral("CARTELA"), {415, 8, 200, 18},
                              emissarControl::cardHeading);
    dragHint =
        makeHeading(this, QStringLiteral("Clique e arraste os quadros para a posição desejada   "),
                    {412, 29, 500, 18}, emissarControl::dragHint);
    buildCardPanel();
    noFramesChoice =
        makeButton<QCheckBox>(this, emissarControl::noFramesChoice,
                              QStringLiteral("Suprime a grade dos quadros"), {48, 20, 300, 20});
    noStubChoice =
        makeButton<QCheckBox>(this, emissarControl::noStubChoice,
                              QStringLiteral("Suprime os números do canhoto"), {48, 43, 300, 20});
    buildGridControls();
    m_miniature = std::make_unique<SheetMiniature>(this);
    issueButton = makeButton<QPushButton>(this, emissarControl::layoutIssueButton,
                                          QStringLiteral("Emite"), {133, 346, 100, 33});
    issueButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setTabOrder(noFramesChoice, noStubChoice);
    setTabOrder(noStubChoice, columnsBox);
    setTabOrder(columnsBox, rowsBox);
    setTabOrder(rowsBox, issueButton);
}

void LayoutEditor::buildCardPanel()
{
    cardPanel = new QFrame(this);
    cardPanel->setObjectName(emissarControl::cardPanel);
    cardPanel->setFrameShape(QFrame::Box);
    cardPanel->setLineWidth(1);
    cardPanel->move(412, 51);
    // Box positions count from the inside of the border, as on the printed card.
    auto* inside = new QWidget(cardPanel);
    inside->setObjectName(emissarControl::cardPanelInside);
    inside->move(1, 1);
    // The sample card is created before the boxes in the same inside widget, so each box, a later
    // sibling, paints above it.
    sampleCard = new SampleCard(inside);

    // Placed and sized at the start, for the card as the grid makes it.
    auto box = [&](const QByteArray& name, const QString& caption) {
        auto* b = makeButton<QPushButton>(inside, name.constData(), caption, QRect());
        b->setCursor(Qt::SizeAllCursor);
        QFont small = b->font();
        small.setPointSize(8);
        b->setFont(small);
        b->setToolTip(QStringLiteral("Arraste com o mouse ou mova com as setas"));
        b->installEventFilter(this);
        return b;
    };
    // Stub number j takes caption index j directly, while card number j takes cardBox::firstNumber
    // + j, so the stub numbers are the first cardBox entries; object names count from 1.
    for (size_t j = 0; j < 5; ++j)
        stubNumberBoxes[j] = box(emissarControl::stubNumberBox(int(j) + 1), cardBoxCaption(j));
    stubCardNumberBox =
        box(emissarControl::stubCardNumberBox, cardBoxCaption(cardBox::stubCardNumber));
    for (size_t j = 0; j < 5; ++j)
        numberBoxes[j] =
            box(emissarControl::numberBox(int(j) + 1), cardBoxCaption(cardBox::firstNumber + j));
    cardNumberBox = box(emissarControl::cardNumberBox, cardBoxCaption(cardBox::cardNumber));
    checkCodeBox = box(emissarControl::checkCodeBox, cardBoxCaption(cardBox::checkCode));
    stubCheckCodeBox =
        box(emissarControl::stubCheckCodeBox, cardBoxCaption(cardBox::stubCheckCode));
    qrCodeBox = box(emissarControl::qrCodeBox, cardBoxCaption(cardBox::qrCode));
}

void LayoutEditor::buildGridControls()
{
    gridHeading = makeHeading(this, QStringLiteral("Cartelas por folha A4"), {26, 82, 185, 18},
                              emissarControl::gridHeading);
    gridPanel = makePanel(this, emissarControl::gridPanel, {24, 102, 187, 161});
    gridPanel->setAutoFillBackground(true);
    QPalette silver = gridPanel->palette();
    silver.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    gridPanel->setPalette(silver);
    makeLabel(gridPanel, QStringLiteral("Colunas (1 a 4)"), {10, 14, 110, 18},
              emissarControl::columnsCaption);
    columnsBox = makeEdit(gridPanel, emissarControl::columnsBox, QStringLiteral("Colunas"),
                          {124, 11, 50, 24});
    makeLabel(gridPanel, QStringLiteral("Linhas (2 a 7)"), {10, 50, 110, 18},
              emissarControl::rowsCaption);
    rowsBox =
        makeEdit(gridPanel, emissarControl::rowsBox, QStringLiteral("Linhas"), {124, 47, 50, 24});
    makeLabel(gridPanel, QStringLiteral("Cartelas por folha"), {10, 88, 167, 18},
              emissarControl::cardsPerSheetCaption);
    cardsPerSheetLabel = makeHeading(gridPanel, QStringLiteral("10"), {10, 110, 167, 36},
                                     emissarControl::cardsPerSheetCount);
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
    // Columns and rows are applied when whenFocusLeaves calls back, not on each edit of their
    // text. noFramesChoice has no connection at all: layout() reads it when asked.
    whenFocusLeaves(columnsBox, [this] { applyColumns(); });
    whenFocusLeaves(rowsBox, [this] { applyRows(); });
    // Toggled, not clicked: the keyboard and accessibility tools change them too.
    connect(noStubChoice, &QCheckBox::toggled, this, &LayoutEditor::applyStubChoice);
    connect(issueButton, &QPushButton::clicked, this, &LayoutEditor::previewCards);
}

QWidget* LayoutEditor::panelInside() const
{
    // No field keeps the inside widget made in buildCardPanel, so it is found as the sample card's
    // parent; eventFilter compares against it to tell the card's boxes from other buttons.
    return sampleCard->parentWidget();
}

std::array<QPushButton*, boxCount> LayoutEditor::boxes() const
{
    // Five stub numbers, the stub card number, five card numbers, the card number, check code,
    // stub check code and QR code make fifteen, in the order that index i of CardBoxPlaces and
    // CardLayout::printed follows.
    return {stubNumberBoxes[0], stubNumberBoxes[1], stubNumberBoxes[2], stubNumberBoxes[3],
            stubNumberBoxes[4], stubCardNumberBox,  numberBoxes[0],     numberBoxes[1],
            numberBoxes[2],     numberBoxes[3],     numberBoxes[4],     cardNumberBox,
            checkCodeBox,       stubCheckCodeBox,   qrCodeBox};
}

// ---------------------------------------------------------------- start

void LayoutEditor::placeBoxes(const CardBoxPlaces& places)
{
    // places[i] sets both the position and the size of the i-th box in boxes() order.
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setGeometry(places[i]);
}

void LayoutEditor::followCard(QSize card)
{
    // Gathers the current geometries and lets the free function, qualified because this member
    // hides it, move the boxes still at the defaults for m_defaultsCard to the defaults for card.
    // It then records card so the next resize compares against it.
    CardBoxPlaces places;
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i)
        places[i] = all[i]->geometry();
    zelvora::followCard(places, m_defaultsCard, card);
    placeBoxes(places);
    m_defaultsCard = card;
}

void LayoutEditor::startUp()
{
    const LayoutStart start = readLayoutFile();
    if (!start.notice.isEmpty())
        m_services.dialogs.inform(windowTitle(), start.notice);
    const CardLayout& read = start.layout;
    rowCount = read.rows;
    columnCount = read.columns;
    noStubChoice->setChecked(read.stubSuppressed); // a change applies the stub rule
    // stubSuppressed is set again explicitly, so it holds the read value even when setChecked
    // emits no toggle because the box already had that state.
    stubSuppressed = read.stubSuppressed;
    showPrintedBoxes();
    columnsBox->setText(QString::number(columnCount));
    rowsBox->setText(QString::number(rowCount));
    m_miniature->showColumns(columnCount);
    m_miniature->showRows(rowCount);
    // m_defaultsCard is set to the read grid's own card before sizeCardPanel, and placeBoxes then
    // puts each box where the file has it, overriding whatever followCard did.
    m_defaultsCard = cardInside(columnCount, rowCount);
    sizeCardPanel();
    placeBoxes(read.boxes);
}

CardLayout LayoutEditor::layout() const
{
    CardLayout l;
    l.columns = columnCount;
    l.rows = rowCount;
    l.stubSuppressed = stubSuppressed;
    // Frames print unless the suppress box is ticked. Columns and rows are the values last
    // applied, not text still being typed in their boxes.
    l.numberFrames = !noFramesChoice->isChecked();
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i) {
        l.boxes[i] = all[i]->geometry();
        l.printed[i] = !all[i]->isHidden(); // the boxes shown are those that print
    }
    return l;
}

// ---------------------------------------------------------------- grid

void LayoutEditor::applyColumns()
{
    // The typed text goes through wholeNumber and settledColumns, and the box is rewritten with
    // the result, so it shows the count actually in use whatever was typed.
    columnCount = settledColumns(wholeNumber(columnsBox->text()));
    columnsBox->setText(QString::number(columnCount));
    m_miniature->showColumns(columnCount);
    sizeCardPanel();
}

void LayoutEditor::applyRows()
{
    // Same path as applyColumns, with settledRows for the row count.
    rowCount = settledRows(wholeNumber(rowsBox->text()));
    rowsBox->setText(QString::number(rowCount));
    m_miniature->showRows(rowCount);
    sizeCardPanel();
}

void LayoutEditor::sizeCardPanel()
{
    // Cards per sheet are rows times columns: 5 rows and 2 columns show 10.
    cardsPerSheetLabel->setText(QString::number(rowCount * columnCount));
    const QSize inside = cardInside(columnCount, rowCount);
    // The panel adds its frame on both sides of the card's inside: with the one-pixel box line of
    // buildCardPanel, a 300 by 200 inside gives a 302 by 202 panel.
    cardPanel->resize(inside + QSize(2 * cardPanel->frameWidth(), 2 * cardPanel->frameWidth()));
    // The inside widget fills the contents rectangle, so box coordinates start inside the border,
    // and the sample card fills the inside in turn.
    panelInside()->setGeometry(cardPanel->contentsRect());
    sampleCard->setGeometry(0, 0, inside.width(), inside.height());
    // followCard runs last, once the new size is known, so the boxes at their defaults move for
    // the resized card.
    followCard(inside);
}

// ---------------------------------------------------------------- dragging

bool LayoutEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QPushButton*>(watched);
    // Only buttons whose parent is the inside widget, the card's boxes, are handled here; every
    // other object's events take the base class path.
    if (!box || box->parentWidget() != panelInside())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // A double-click arrives instead of the second press, so it grabs like a press. Returning true
    // keeps each mouse event from the button itself, so a box never clicks.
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
        // Other keys, Tab included, go on to the base class, so focus moves as usual.
        default:
            return QWidget::eventFilter(watched, event);
        }
        // Nothing keeps a box on the card here or while dragging; previewCards pulls boxes back
        // inside before printing.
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
    // Raising puts the dragged box above the boxes it passes over. grabSpot is kept in the box's
    // own coordinates.
    box->raise();
    dragging = true;
    grabSpot = at;
}

void LayoutEditor::dragBox(QWidget* box, QPoint at)
{
    // at is measured in the box, which moves with the mouse, so its offset from grabSpot is the
    // step. Grabbed at (10, 5) and now at (14, 5), the box moves 4 pixels right, and the mouse is
    // again at (10, 5) in it.
    if (dragging && box == m_dragged)
        box->move(box->pos() + at - grabSpot);
}

void LayoutEditor::dropBox(QWidget* box, QPoint at)
{
    // A release without a grab of this same box is ignored. The drag state is cleared before the
    // last move.
    if (!dragging || box != m_dragged)
        return;
    dragging = false;
    m_dragged = nullptr;
    box->move(box->pos() + at - grabSpot);
}

// ---------------------------------------------------------------- options

void LayoutEditor::applyStubChoice()
{
    stubSuppressed = noStubChoice->isChecked();
    showPrintedBoxes();
}

void LayoutEditor::showNumberBoxes(int numbersPerCard)
{
    m_numbersPerCard = numbersPerCard;
    showPrintedBoxes();
}

void LayoutEditor::showCheckCodeBoxes(bool codes, bool qrCodes)
{
    m_checkCodes = codes;
    m_qrCodes = qrCodes;
    showPrintedBoxes();
}

void LayoutEditor::showPrintedBoxes()
{
    // A fresh CardLayout carries only the stub choice. choosePrintedBoxes fills printed from it,
    // the numbers per card and the code choices, and each box's visibility follows; layout() later
    // reads that visibility back as what prints.
    CardLayout shown;
    shown.stubSuppressed = stubSuppressed;
    choosePrintedBoxes(shown, m_numbersPerCard, m_checkCodes, m_qrCodes);
    const auto all = boxes();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->setVisible(shown.printed[i]);
}

// ---------------------------------------------------------------- preview

void LayoutEditor::previewCards()
{
    // Nothing happens until setJob has supplied an issuing. The stored job is copied, so the
    // current layout replaces only the copy's layout.
    if (!m_job)
        return;
    IssuingJob job = *m_job;
    job.layout = layout();
    // bringBoxesInside returns a message when it moved boxes; the boxes are shown at their new
    // places before the user is told. The result of print is not used.
    if (const QString moved = bringBoxesInside(job.layout); !moved.isEmpty()) {
        placeBoxes(job.layout.boxes);
        m_services.dialogs.inform(windowTitle(), moved);
    }
    (void)m_issuer.print(job);
}

// ---------------------------------------------------------------- closing

void LayoutEditor::closeEvent(QCloseEvent* event)
{
    // A failed write is reported inside finishEditing, but the close is still accepted.
    finishEditing();
    event->accept(); // hidden, not destroyed: issuing shows the window again
}

void LayoutEditor::finishEditing()
{
    // On failure the warning names the layout file and adds the status message.
    const Status s = writeLayoutFile(layout());
    if (!s)
        m_services.dialogs.warn(windowTitle(),
                                QStringLiteral("As posições dos quadros não puderam ser gravadas "
                                               "em %1.\n\n%2")
                                    .arg(layoutFileName, s.message()));
}

} // namespace zelvora
