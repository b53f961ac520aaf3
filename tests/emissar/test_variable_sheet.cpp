/*
 * Tests the variable card sheet, the "4 a 28" sheet, through its layout editor: how typed grids
 * are corrected, how boxes are dragged, moved by keys, hidden or kept inside the card, what each
 * preview page and its PDF export print, and how the layout is kept in Variaveis.cds across
 * restarts. The fixture drives the running application. issue() picks a model and an interval and
 * opens the editor, setGrid() types a grid and moves focus away, and emite() presses the editor's
 * "Emite" and returns the first page the fake viewer recorded. sheet() builds a fresh
 * VariableCardSheet from the form's current job on each call, so every read reflects the settings
 * at that moment. Printed items are found by name and record number.
 */
#include "EmissarFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "LayoutEditor.h"
#include "PdfExport.h"
#include "PrintedWords.h"
#include "VariableCardSheet.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

using namespace zelvora;
using report::PageContent;
using report::PlacedItem;

namespace {

// The box of `name` printed for record `recNo`; fails the test when the page has none.
QRectF placed(const PageContent& page, const QString& name, int recNo)
{
    for (const PlacedItem& item : page.items) {
        if (item.name == name && item.recNo == recNo)
            return item.rect;
    }
    // ADD_FAILURE is non-fatal, so the test goes on and the empty rectangle returned here makes
    // the caller's own comparisons fail too.
    ADD_FAILURE() << "nothing named " << name.toStdString() << " for record " << recNo;
    return {};
}

QString printed(const PageContent& page, const QString& name, int recNo)
{
    for (const PlacedItem& item : page.items) {
        if (item.name == name && item.recNo == recNo)
            return item.text;
    }
    return QStringLiteral("<none>");
}

bool onThePage(const QRectF& r)
{
    // QRectF::intersects needs an overlapping area, so a zero-size rectangle never counts as on
    // the page.
    return r.intersects(QRectF(0, 0, report::pageWidthPx, report::pageHeightPx));
}

// All six stub boxes, the five numbers and the card number, for checks that the whole stub is
// hidden together.
const QStringList stubBoxes = {emissarControl::stubNumberBox(1), emissarControl::stubNumberBox(2),
                               emissarControl::stubNumberBox(3), emissarControl::stubNumberBox(4),
                               emissarControl::stubNumberBox(5), emissarControl::stubCardNumberBox};

} // namespace

class VariableSheetTest : public EmissarTest {
protected:
    // The editor belongs to `app`, so this reference is only good until `app.reset()` rebuilds the
    // application.
    LayoutEditor& editor() { return *app->layoutEditor; }
    // The "4 a 28" sheet as the windows would issue it now.
    VariableCardSheet& sheet()
    {
        // Each call replaces the previous sheet, so a reference returned earlier dangles after the
        // next call; callers copy what they need (a geometry, a colour) before calling again.
        m_sheet = std::make_unique<VariableCardSheet>(form().currentJob());
        return *m_sheet;
    }
    std::unique_ptr<VariableCardSheet> m_sheet;

    // Looks the control up by object name among the editor's children, so main-window controls are
    // out of its reach.
    template <class W> W* inEditor(const QString& name) { return findControl<W>(editor(), name); }
    QWidget* box(const QString& name) { return inEditor<QWidget>(name); }

    // Issues the interval of the model with "4 a 28", which opens the layout editor.
    void issue(const char* model, const char* first, const char* last)
    {
        // The order matters: the model is chosen first, then the bounds are typed, and the
        // variable sheet is picked before the issue button is pressed, which then shows the editor
        // and records no preview.
        click(model);
        type(emissarControl::firstCardBox, QString::fromLatin1(first));
        type(emissarControl::lastCardBox, QString::fromLatin1(last));
        click(emissarControl::variableSheetChoice);
        click(emissarControl::issueButton);
    }

    // Columns are applied before rows, and each value only takes effect when focus leaves its box;
    // the editor then writes the corrected value back into the box.
    void setGrid(const QString& columns, const QString& rows)
    {
        inEditor<QLineEdit>(emissarControl::columnsBox)->setText(columns);
        leaveEditor(emissarControl::columnsBox);
        inEditor<QLineEdit>(emissarControl::rowsBox)->setText(rows);
        leaveEditor(emissarControl::rowsBox);
    }

    void leaveEditor(const QString& name) { focusLeaves(inEditor<QWidget>(name)); }

    // A mouse event on a box, at a point in the box's own coordinates.
    void mouse(QWidget* target, QEvent::Type type, QPoint at)
    {
        // A release carries no held buttons, while a press or a move carries the left button, as
        // Qt reports them.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The point is in the target's own coordinates; its global position is derived from where
        // the box stands now, so after a box has moved the same local point lands somewhere else
        // on screen.
        QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        // sendEvent delivers at once, so the box's position can be read right after the call.
        QApplication::sendEvent(target, &e);
    }

    // Presses "Emite" and returns the first page of the preview.
    PageContent emite()
    {
        // Counting the reports before the click tells a preview made by this press from earlier
        // ones.
        const size_t before = fake.viewer().reports().size();
        inEditor<QPushButton>(emissarControl::layoutIssueButton)->click();
        EXPECT_EQ(fake.viewer().reports().size(), before + 1) << "no preview";
        // With no preview an empty page comes back, so later lookups fail through placed() instead
        // of reading a report that does not exist.
        if (fake.viewer().reports().size() == before)
            return {};
        // Only the first page is returned; tests that need the others read `fake.viewer().last()`
        // themselves.
        return fake.viewer().last().pages.at(0);
    }
};

// ------------------------------------------------------------------ grid

TEST_F(VariableSheetTest, GridInputIsCorrectedAndSizesTheCardPanelAndTheMiniature)
{
    // One typed grid, the values the editor should correct it to, the cards-per-sheet label, the
    // card panel's size and the expected places of the miniature's column and row lines.
    struct Case {
        const char* columns;
        const char* rows;
        int expectColumns, expectRows;
        const char* perSheet;
        QSize panel;
        std::array<int, 3> verticalLefts;  // ShapeV1, ShapeV2, Shapev3
        std::array<int, 6> horizontalTops; // ShapeH1 ... ShapeH6
    };
    // Non-numbers and empty text become 2 by 2; a column count of 0 or 5 becomes 2 and a row count
    // of 9 or 1 becomes 5; " 3 " is read as 3. The panel width is 782 divided by the columns,
    // rounded down: 782/4 = 195.5 gives 195, and 782/3 gives 260. With five rows the row lines
    // that are used sit 32 apart from 136 to 232, and the unused ones rest at 104.
    const Case cases[] = {
        {"4",
         "7",
         4,
         7,
         "28",
         {195, 150},
         {231 + 84, 231 + 28, 231 + 56},
         {104 + 23, 104 + 46, 104 + 69, 104 + 92, 104 + 115, 104 + 138}},
        {"abc", "abc", 2, 2, "4", {391, 527}, {231, 231 + 57, 231}, {104, 104, 104, 104, 104, 184}},
        {"0", "9", 2, 5, "10", {391, 211}, {231, 231 + 57, 231}, {104, 104, 136, 168, 200, 232}},
        {"5", "1", 2, 5, "10", {391, 211}, {231, 231 + 57, 231}, {104, 104, 136, 168, 200, 232}},
        {"1", "2", 1, 2, "2", {782, 527}, {231, 231, 231}, {104, 104, 104, 104, 104, 184}},
        {" 3 ",
         "6",
         3,
         6,
         "18",
         {260, 175},
         {231, 231 + 38, 231 + 76},
         {104, 130, 156, 182, 208, 234}},
        {"", "", 2, 2, "4", {391, 527}, {231, 231 + 57, 231}, {104, 104, 104, 104, 104, 184}},
    };
    // The editor's controls exist from start, hidden, so a grid can be typed without issuing
    // anything.
    start();
    for (const Case& c : cases) {
        // Each failure is tagged with the raw input, since several cases correct to the same grid.
        SCOPED_TRACE(std::string(c.columns) + " x " + c.rows);
        setGrid(QString::fromLatin1(c.columns), QString::fromLatin1(c.rows));
        // The cases run one after another on the same editor, so each starts from the grid the
        // case before it left.
        EXPECT_EQ(editor().columnCount, c.expectColumns);
        EXPECT_EQ(editor().rowCount, c.expectRows);
        EXPECT_EQ(inEditor<QLineEdit>(emissarControl::columnsBox)->text(),
                  QString::number(c.expectColumns));
        EXPECT_EQ(inEditor<QLineEdit>(emissarControl::rowsBox)->text(),
                  QString::number(c.expectRows));
        EXPECT_EQ(inEditor<QLabel>(emissarControl::cardsPerSheetCount)->text(),
                  QString::fromLatin1(c.perSheet));
        EXPECT_EQ(box(emissarControl::cardPanel)->size(), c.panel);
        // The miniature's lines are named from 1, while the arrays count from 0.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(box(emissarControl::columnLine(i))->x(), c.verticalLefts[size_t(i - 1)])
                << emissarControl::columnLine(i).constData();
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(box(emissarControl::rowLine(i))->y(), c.horizontalTops[size_t(i - 1)])
                << emissarControl::rowLine(i).constData();
    }
}

TEST_F(VariableSheetTest, TwentyEightCardsFillOneSheetOfFourColumnsAndTheTwentyNinthStartsAnother)
{
    start();
    // The grid is changed after issuing, so the sheet only takes it up when "Emite" is pressed.
    issue("RB20005", "1", "29");
    setGrid("4", "7");
    const PageContent first = emite();
    const RecordedReport& shown = fake.viewer().last();
    EXPECT_EQ(shown.pagination.pageCount, 2);
    EXPECT_EQ(first.recNos.size(), 28u);
    // Twenty-nine cards on 4 by 7 make one full sheet of 28 and a second sheet that holds card 29
    // alone.
    ASSERT_EQ(shown.pages.size(), 2u);
    EXPECT_EQ(shown.pages[1].textsOf("cardNumber"), QStringList{"Ct.29"});
    EXPECT_EQ(sheet().printout.page.columns, 4);
    // The band of one card is 160 pixels on seven rows, and seven bands of 160 make 1120.
    EXPECT_EQ(sheet().printout.detail.height, 160);
    // Seven bands of 160 pixels down each of four columns of a quarter page.
    EXPECT_EQ(placed(first, "card", 7).top(), 6 * 160);
    EXPECT_NEAR(placed(first, "card", 8).left(), report::pageWidthPx / 4, 1);
    EXPECT_EQ(placed(first, "card", 8).top(), 0);

    // Issuing again with the editor still open replaces the cards; 28 cards fill exactly one
    // sheet.
    type(emissarControl::lastCardBox, "28");
    click(emissarControl::issueButton);
    emite();
    EXPECT_EQ(fake.viewer().last().pagination.pageCount, 1);
}

TEST_F(VariableSheetTest, TheTextOrThePictureFillsTheBandLessOnePixel)
{
    start();
    issue("RB20005", "1", "3");
    setGrid("2", "5");
    emite();
    const QRect text = sheet().element("cardText").geometry;
    // On two columns and five rows the band is 224 high, so the text takes half the page width and
    // 223 in height, each one pixel less than the cell.
    EXPECT_EQ(text.size(), QSize(int(report::pageWidthPx / 2) - 1, 223));
    // Only one of text and picture gets a size; the other is left at 0 by 0.
    EXPECT_EQ(sheet().element("cardPicture").geometry.size(), QSize(0, 0));

    // The choice is made in the main window; the editor's next "Emite" picks it up through the
    // rebuilt sheet.
    click(emissarControl::pictureChoice);
    emite();
    EXPECT_EQ(sheet().element("cardPicture").geometry.size(), text.size());
    EXPECT_EQ(sheet().element("cardText").geometry.size(), QSize(0, 0));
}

TEST_F(VariableSheetTest, ACardTextTallerThanTheCardIsReportedAsOnTheFixedSheets)
{
    start();
    // Twenty-four numbered lines, far more than one card of the default 2 by 5 grid can hold.
    constexpr int lineCount = 24;
    QStringList lines;
    for (int i = 1; i <= lineCount; ++i)
        lines << QStringLiteral("texto da cartela, linha%1").arg(i, 2, 10, QLatin1Char('0'));
    app->cardTextEditor->textBox->setPlainText(lines.join(u'\n'));
    // The default grid is kept, so the warning expected below names 10 cards per sheet.
    issue("RB20005", "1", "8");
    // The numbers of the lines printed on the first card, read back from the PDF.
    const auto printedLines = [&] {
        std::vector<PdfPage> pdf;
        // The callback runs while the viewer holds the report, so the sheet is still on show when
        // it is exported to PDF and read back.
        fake.viewer().whileOpen([&](const RecordedReport&) {
            ASSERT_TRUE(report::exportPdf(shownSheet(), "cartelas.pdf", {}, std::pair(0, 0)));
            pdf = readPdfText("cartelas.pdf");
        });
        const PageContent page = emite();
        // The callback is cleared so that later previews are not exported.
        fake.viewer().whileOpen({});
        QList<int> numbers;
        if (pdf.empty())
            return numbers;
        // A box over the text may join its words to a line's.
        static const QRegularExpression line(QStringLiteral("linha(\\d\\d)"));
        // Only words inside record 1's text box count, which leaves out lines printed on other
        // cards.
        for (const PdfWord& w : pdf[0].wordsIn(placedBox(page, "cardText", 1))) {
            if (const QRegularExpressionMatch m = line.match(w.text); m.hasMatch())
                numbers << m.captured(1).toInt();
        }
        // PDF words need not come back in line order, so the numbers are sorted before they are
        // compared.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };

    // The dialog is expected before printedLines() presses "Emite", since it appears during that
    // press.
    fake.dialogs().expectInformContaining(
        "Zelvora", "O texto da cartela não cabe em 10 cartelas por folha; só as ");
    const QList<int> cut = printedLines();
    ASSERT_TRUE(fake.dialogs().done());
    ASSERT_FALSE(cut.isEmpty());
    EXPECT_LT(cut.size(), lineCount);
    // The cut keeps whole lines from the start: if 9 lines fit, the numbers read back are 1 to 9.
    for (int i = 0; i < cut.size(); ++i)
        EXPECT_EQ(cut[i], i + 1) << "whole lines from the first";
    // It says how many lines print, and the grid with most cards that shows them all.
    static const QRegularExpression said(
        QStringLiteral("só as (\\d+) primeiras de suas (\\d+) linhas serão impressas\\. Escolha "
                       "(\\d+) cartelas por "
                       "folha \\((\\d) colunas? e (\\d) linhas\\) ou encurte o texto\\.$"));
    const QString text = fake.dialogs().prompts().back().text;
    const QRegularExpressionMatch advice = said.match(text);
    ASSERT_TRUE(advice.hasMatch()) << text.toStdString();
    EXPECT_EQ(advice.captured(1).toInt(), cut.size());
    EXPECT_EQ(advice.captured(2).toInt(), lineCount);
    const int columns = advice.captured(4).toInt(), rows = advice.captured(5).toInt();
    // The advice must agree with itself: for example 3 columns and 4 rows must be written as 12
    // cards.
    EXPECT_EQ(advice.captured(3).toInt(), columns * rows);

    // On the grid advised, the whole text prints and nothing is said.
    setGrid(QString::number(columns), QString::number(rows));
    QList<int> whole;
    for (int i = 1; i <= lineCount; ++i)
        whole << i;
    EXPECT_EQ(printedLines(), whole);
    EXPECT_TRUE(fake.dialogs().done());
}

TEST_F(VariableSheetTest, DefaultBoxesLieInsideTheCardOfEveryGridAndEveryNumberPrintsThere)
{
    start();
    // All twelve printed labels; the last character of each number label gives its slot, from 1 to
    // 5.
    const QStringList labels = {"number1",     "number2",     "number3",     "number4",
                                "number5",     "cardNumber",  "stubNumber1", "stubNumber2",
                                "stubNumber3", "stubNumber4", "stubNumber5", "stubCardNumber"};
    // Five five-digit numbers a card, and the six-digit card number of the largest model.
    struct Run {
        const char* model;
        int first, last;
    };
    // The first model gives 28 cards, one full sheet even on 4 by 7; the second covers the top
    // six-digit card numbers, from 99973 to 100000.
    for (const Run& run : {Run{"RB200005", 1, 28}, Run{"RB1000001", 99973, 100000}}) {
        const RaffleModel& model = *modelByControlName(QString::fromLatin1(run.model));
        issue(run.model, QByteArray::number(run.first), QByteArray::number(run.last));
        // Every grid from 1 to 4 columns and 2 to 7 rows, 24 grids for each model, all on the same
        // issued cards.
        for (int columns = 1; columns <= 4; ++columns) {
            for (int rows = 2; rows <= 7; ++rows) {
                SCOPED_TRACE(std::string(run.model) + " " + std::to_string(columns) + " x " +
                             std::to_string(rows));
                setGrid(QString::number(columns), QString::number(rows));
                // In the editor: every box inside the card, none covering another.
                const QRect card = box(emissarControl::cardPanelInside)->rect();
                const std::array<QPushButton*, 12> boxes = {
                    editor().numberBoxes[0],     editor().numberBoxes[1],
                    editor().numberBoxes[2],     editor().numberBoxes[3],
                    editor().numberBoxes[4],     editor().cardNumberBox,
                    editor().stubNumberBoxes[0], editor().stubNumberBoxes[1],
                    editor().stubNumberBoxes[2], editor().stubNumberBoxes[3],
                    editor().stubNumberBoxes[4], editor().stubCardNumberBox};
                for (size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(card.contains(boxes[i]->geometry()))
                        << boxes[i]->objectName().toStdString();
                    // Starting j after i tests each pair of boxes once.
                    for (size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(boxes[i]->geometry().intersects(boxes[j]->geometry()))
                            << boxes[i]->objectName().toStdString() << " covers "
                            << boxes[j]->objectName().toStdString();
                }
                // On the first sheet: every number whole in its box, every box inside its card.
                std::vector<PdfPage> pdf;
                fake.viewer().whileOpen([&](const RecordedReport&) {
                    ASSERT_TRUE(
                        report::exportPdf(shownSheet(), "cartelas.pdf", {}, std::pair(0, 0)));
                    pdf = readPdfText("cartelas.pdf");
                });
                const PageContent page = emite();
                // Every grid here holds at most 28 cards, so one PDF page is expected.
                ASSERT_EQ(pdf.size(), 1u);
                // Grids smaller than 28 cards show only their own count on the first sheet, for
                // example 2 by 3 shows 6.
                EXPECT_EQ(int(page.recNos.size()), std::min(columns * rows, 28));
                const double bandHeight = sheet().printout.detail.height;
                for (int recNo : page.recNos) {
                    // Record numbers count from 1 within the issued interval, so record 1 of the
                    // second run is card 99973.
                    const int cardNumber = run.first + recNo - 1;
                    const std::vector<int> numbers = ascendingNumbers(cardNumber, model.n, model.k);
                    // The band's top frame line spans the card's width.
                    const QRectF top = placedBox(page, "card", recNo);
                    // The card's item is only its top frame line, so the cell's height is taken
                    // from the band instead.
                    const QRectF cell(top.topLeft(), QSizeF(top.width(), bandHeight));
                    for (const QString& name : labels) {
                        const QRectF label = placedBox(page, name, recNo);
                        const bool cardNumberLabel =
                            name.endsWith(u"CardNumber", Qt::CaseInsensitive);
                        // Card-number labels get slot 0; "number3" and "stubNumber3" get slot 3.
                        const int j = cardNumberLabel ? 0 : name.right(1).toInt();
                        if (j > model.k)
                            continue; // printed off the page
                        // A card-number label prints "Ct." followed by the card number, for
                        // example "Ct.100000"; the other labels print the number of their slot.
                        const QString expected =
                            cardNumberLabel ? QStringLiteral("Ct.%1").arg(cardNumber)
                                            : formatNumber(numbers[size_t(j - 1)], model.d);
                        const std::string what =
                            name.toStdString() + " of card " + std::to_string(cardNumber);
                        EXPECT_TRUE(cell.contains(label)) << what << " at " << describe(label)
                                                          << " leaves its card " << describe(cell);
                        // The PDF check makes sure the text is readable whole inside the box, not
                        // just that the item lies within the cell.
                        expectPrintedInside(pdf[0], label, expected, what);
                    }
                }
            }
        }
    }
}

TEST_F(VariableSheetTest, ABoxTheUserPlacedStaysWhenTheGridChangesAndTheOthersFollowIt)
{
    start();
    issue("RB200005", "1", "4");
    QWidget* numero2 = box(emissarControl::numberBox(2));
    // The drag moves the box by the distance between press and release, -100 and +60, taking it
    // from 205,49 to 105,109.
    mouse(numero2, QEvent::MouseButtonPress, {0, 0});
    mouse(numero2, QEvent::MouseButtonRelease, {-100, 60});
    ASSERT_EQ(numero2->pos(), QPoint(105, 109));

    setGrid("4", "7");
    // A box the user placed keeps its place on the new grid even though the card shrinks.
    EXPECT_EQ(numero2->pos(), QPoint(105, 109));
    // The boxes the user did not move are brought within the smaller 4 by 7 card.
    const QRect card = box(emissarControl::cardPanelInside)->rect();
    for (const QString& name :
         QStringList{emissarControl::numberBox(1), emissarControl::numberBox(3),
                     emissarControl::numberBox(5), emissarControl::cardNumberBox,
                     emissarControl::stubNumberBox(5), emissarControl::stubCardNumberBox})
        EXPECT_TRUE(card.contains(box(name)->geometry())) << name.toStdString();

    // Back on the designed grid, the others stand where they were designed to.
    setGrid("2", "5");
    EXPECT_EQ(numero2->pos(), QPoint(105, 109));
    // On the 2 by 5 grid again the other boxes return to their designed places, such as the first
    // number at 205,19, 76 wide and 27 high.
    EXPECT_EQ(box(emissarControl::numberBox(1))->geometry(), QRect(205, 19, 76, 27));
    EXPECT_EQ(box(emissarControl::cardNumberBox)->pos(), QPoint(205, 169));
    EXPECT_EQ(box(emissarControl::stubCardNumberBox)->pos(), QPoint(19, 144));
}

// ------------------------------------------------------------------ dragging

TEST_F(VariableSheetTest, ADraggedBoxKeepsWhereItIsLeftAndItsLabelPrintsThere)
{
    start();
    issue("RB20005", "1", "10");
    QWidget* numero1 = box(emissarControl::numberBox(1));
    ASSERT_EQ(numero1->pos(), QPoint(205, 19));

    // A move with no press before it is ignored.
    mouse(numero1, QEvent::MouseMove, {50, 50}); // not pressed: nothing moves
    EXPECT_EQ(numero1->pos(), QPoint(205, 19));
    mouse(numero1, QEvent::MouseButtonPress, {5, 5});
    // The press alone starts the drag without moving the box.
    EXPECT_TRUE(editor().dragging);
    mouse(numero1, QEvent::MouseMove, {105, 25});
    // The move is measured from the press point: 105 - 5 = 100 across and 25 - 5 = 20 down, from
    // 205,19 to 305,39.
    EXPECT_EQ(numero1->pos(), QPoint(305, 39));
    mouse(numero1, QEvent::MouseButtonRelease, {45, 5}); // the last move comes with the release
    EXPECT_FALSE(editor().dragging);
    // The release point is local to the box, which now stands at 305,39, so 45,5 adds a further 40
    // across, to 345,39.
    EXPECT_EQ(numero1->pos(), QPoint(345, 39));
    // Partly outside the card panel, and left there while the user edits.
    EXPECT_GT(numero1->geometry().right(), box(emissarControl::cardPanel)->width());
    // Once released, moves are ignored again.
    mouse(numero1, QEvent::MouseMove, {70, 70});
    EXPECT_EQ(numero1->pos(), QPoint(345, 39));

    QWidget* cartela = box(emissarControl::cardNumberBox);
    mouse(cartela, QEvent::MouseButtonPress, {2, 2});
    // The release sits 20 left and 142 up from the press at 2,2, so the card-number box goes from
    // 205,169 to 185,27.
    mouse(cartela, QEvent::MouseButtonRelease, {-18, -140});
    EXPECT_EQ(cartela->pos(), QPoint(185, 27));

    // Printed, a box partly off the card would lose its number: "Emite" brings it inside, at
    // the card's right edge, and says so.
    fake.dialogs().expectInform(editor().windowTitle(),
                                "O quadro \"Numero 1\" estava fora da cartela e foi trazido para "
                                "dentro dela, onde é impresso. Confira as posições dos quadros.");
    const PageContent page = emite();
    const int cardRight = box(emissarControl::cardPanelInside)->width();
    // The box is 76 wide and ends 2 pixels inside the card's right edge; its top stays at 39.
    EXPECT_EQ(numero1->pos(), QPoint(cardRight - 76 - 2, 39));
    EXPECT_EQ(placed(page, "number1", 1).topLeft(), QPointF(cardRight - 76 - 2, 39));
    // A box that was already inside the card prints exactly where it was left.
    EXPECT_EQ(placed(page, "cardNumber", 1).topLeft(), QPointF(185, 27));
    // The next card down the column, one band lower.
    EXPECT_EQ(placed(page, "number1", 2).topLeft(), QPointF(cardRight - 76 - 2, 224 + 39));
    EXPECT_EQ(printed(page, "number1", 2), "0002");
}

TEST_F(VariableSheetTest, ArrowKeysMoveTheFocusedBox)
{
    start();
    // The stub's second number starts at 19,44.
    QWidget* b = box(emissarControl::stubNumberBox(2));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The key is sent straight to the box, so no focus has to be given first. A plain arrow moves
    // 1 pixel (19 to 20), and with Shift it moves 10 (44 to 34).
    QApplication::sendEvent(b, &right);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    QApplication::sendEvent(b, &up);
    EXPECT_EQ(b->pos(), QPoint(20, 34));
}

// ------------------------------------------------------------------ boxes shown by the model

TEST_F(VariableSheetTest, ATwoNumberModelHidesBoxesThreeToFiveAndPrintsTheirLabelsOffThePage)
{
    start();
    // RB5002 gives two numbers a card, and issuing only opens the editor.
    issue("RB5002", "1", "2");
    EXPECT_TRUE(editor().isVisible());
    EXPECT_TRUE(fake.viewer().reports().empty()) << "the editor previews, not issuing";
    for (const QString& name :
         QStringList{emissarControl::numberBox(1), emissarControl::numberBox(2),
                     emissarControl::cardNumberBox, emissarControl::stubNumberBox(1),
                     emissarControl::stubNumberBox(2), emissarControl::stubCardNumberBox})
        EXPECT_FALSE(box(name)->isHidden()) << name.toStdString();
    for (const QString& name :
         QStringList{emissarControl::numberBox(3), emissarControl::numberBox(4),
                     emissarControl::numberBox(5), emissarControl::stubNumberBox(3),
                     emissarControl::stubNumberBox(4), emissarControl::stubNumberBox(5)})
        EXPECT_TRUE(box(name)->isHidden()) << name.toStdString();

    const PageContent page = emite();
    for (const char* name :
         {"number3", "number4", "number5", "stubNumber3", "stubNumber4", "stubNumber5"}) {
        // Labels of hidden boxes are still placed, but at 1800,1800, away from the printed cards.
        EXPECT_EQ(placed(page, name, 1).topLeft(), QPointF(1800, 1800)) << name;
        EXPECT_FALSE(onThePage(placed(page, name, 1))) << name;
    }
    EXPECT_EQ(printed(page, "number1", 1), "001");
    EXPECT_EQ(printed(page, "number2", 1), "501");
    // Each record prints its own numbers on the stub too: record 2 is card 2.
    EXPECT_EQ(printed(page, "stubNumber2", 2), "502");
    EXPECT_EQ(printed(page, "stubCardNumber", 2), "Ct.2");
    EXPECT_EQ(placed(page, "stubNumber2", 1).topLeft(), QPointF(19, 44));

    // The next issuing of a five-number model shows them again.
    issue("RB2005", "1", "2");
    for (int j = 1; j <= 5; ++j) {
        EXPECT_FALSE(box(emissarControl::numberBox(j))->isHidden()) << j;
        EXPECT_FALSE(box(emissarControl::stubNumberBox(j))->isHidden()) << j;
    }
}

TEST_F(VariableSheetTest, AOneNumberModelOffersOnlyTheFirstNumberAndTheCardBoxes)
{
    start();
    // The interval crosses from four to five digits: card 10000 prints "0000" as its number but
    // its whole number as "Ct.10000".
    issue("RB100001", "9999", "10000");
    for (int j = 2; j <= 5; ++j) {
        EXPECT_TRUE(box(emissarControl::numberBox(j))->isHidden()) << j;
        EXPECT_TRUE(box(emissarControl::stubNumberBox(j))->isHidden()) << j;
    }
    const PageContent page = emite();
    EXPECT_EQ(page.textsOf("number1"), (QStringList{"9999", "0000"}));
    EXPECT_EQ(page.textsOf("cardNumber"), (QStringList{"Ct.9999", "Ct.10000"}));
}

// ------------------------------------------------------------------ stub and frames

TEST_F(VariableSheetTest, SuppressingTheStubHidesItsBoxesAndUncheckingShowsThoseOfShownNumbers)
{
    start();
    issue("RB5002", "1", "1");
    // The main window still takes clicks while the editor is open.
    click("RB5002"); // the main window stays usable while the editor is open
    // The check is made in the editor and hides all six stub boxes, whatever the model shows.
    inEditor<QCheckBox>(emissarControl::noStubChoice)->click();
    EXPECT_TRUE(editor().stubSuppressed);
    for (const QString& name : stubBoxes)
        EXPECT_TRUE(box(name)->isHidden()) << name.toStdString();
    const PageContent suppressed = emite();
    for (const char* name : {"stubNumber1", "stubNumber2", "stubCardNumber"})
        EXPECT_FALSE(onThePage(placed(suppressed, name, 1))) << name;
    EXPECT_TRUE(onThePage(placed(suppressed, "number1", 1)));

    // Unchecking shows only the stub boxes of numbers the model has: two here, plus the stub's
    // card number.
    inEditor<QCheckBox>(emissarControl::noStubChoice)->click();
    EXPECT_FALSE(editor().stubSuppressed);
    for (const QString& name :
         QStringList{emissarControl::stubNumberBox(1), emissarControl::stubNumberBox(2),
                     emissarControl::stubCardNumberBox})
        EXPECT_FALSE(box(name)->isHidden()) << name.toStdString();
    for (const QString& name :
         QStringList{emissarControl::stubNumberBox(3), emissarControl::stubNumberBox(4),
                     emissarControl::stubNumberBox(5)})
        EXPECT_TRUE(box(name)->isHidden()) << name.toStdString();
    const PageContent shown = emite();
    // Shown again, the stub's first number prints at its default place, 19,19.
    EXPECT_EQ(placed(shown, "stubNumber1", 1).topLeft(), QPointF(19, 19));

    // Issuing again applies the rule: the suppressed stub stays hidden.
    inEditor<QCheckBox>(emissarControl::noStubChoice)->click();
    issue("RB2005", "1", "1");
    for (const QString& name : stubBoxes)
        EXPECT_TRUE(box(name)->isHidden()) << name.toStdString();
}

TEST_F(VariableSheetTest, SuppressingTheGridRemovesTheFramesOfTheNumberBoxesOnly)
{
    start();
    // Gathers the frames of the ten number boxes, card then stub for each slot; a fresh sheet is
    // built for each call, so the checkbox's current state is what is read.
    auto frames = [&] {
        QList<int> all;
        for (int j = 1; j <= 5; ++j) {
            all << sheet().element(VariableCardSheet::numberPart(j)).frames
                << sheet().element(VariableCardSheet::stubNumberPart(j)).frames;
        }
        return all;
    };
    // On start every number box and stub number box prints with a full frame.
    EXPECT_EQ(frames(), QList<int>(10, report::FrameAll));
    inEditor<QCheckBox>(emissarControl::noFramesChoice)->click();
    EXPECT_EQ(frames(), QList<int>(10, report::NoFrame));
    // The card number prints without a frame while the checkbox is on.
    EXPECT_EQ(sheet().element("cardNumber").frames, report::NoFrame);
    inEditor<QCheckBox>(emissarControl::noFramesChoice)->click();
    EXPECT_EQ(frames(), QList<int>(10, report::FrameAll));
}

TEST_F(VariableSheetTest, TheMainWindowsCardSettingsReachTheVariableSheet)
{
    start();
    click(emissarControl::pictureChoice);
    // The picture fills the card of the grid (two columns), the text gives way to it.
    EXPECT_EQ(sheet().element("cardPicture").geometry.width(), 395);
    EXPECT_EQ(sheet().element("cardText").geometry.width(), 0);
    // The colour dialog is expected before the click that opens it, and returns red.
    fake.dialogs().expectColor(QColor(Qt::red));
    click(emissarControl::numberColourButton);
    // The chosen colour reaches the card's numbers only; the stub numbers and the card number stay
    // black.
    EXPECT_EQ(sheet().element("number3").color, QColor(Qt::red));
    EXPECT_EQ(sheet().element("stubNumber3").color, QColor(Qt::black));
    EXPECT_EQ(sheet().element("cardNumber").color, QColor(Qt::black));
    // The sheet uses the editor's document object itself, not a document with the same text.
    EXPECT_EQ(sheet().element("cardText").document, app->cardTextEditor->textBox->document());
}

// ------------------------------------------------------------------ label filling

TEST(NumberSlots, SplitNumbersLinesIntoTheirWords)
{
    struct Case {
        const char* line;
        NumberSlots words;
    };
    // A line splits into at most five words, with any run of spaces as one gap; missing words are
    // empty and a sixth word is dropped.
    const Case cases[] = {
        {"50     00", {"50", "00", "", "", ""}},
        {"001     251     501     751", {"001", "251", "501", "751", ""}},
        {"0017     2017     4017     6017     8017", {"0017", "2017", "4017", "6017", "8017"}},
        {"00001   20001   40001   60001   80001", {"00001", "20001", "40001", "60001", "80001"}},
        {"99999", {"99999", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
        {"  12 3  ", {"12", "3", "", "", ""}},
        {"1 2 3 4 5 6", {"1", "2", "3", "4", "5"}},
        // Position 50 ends the walk: its character is not taken.
        {"0000000000111111111122222222223333333333444444444X",
         {"0000000000111111111122222222223333333333444444444", "", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberSlots(QString::fromLatin1(c.line)), c.words) << c.line;
}

TEST_F(VariableSheetTest, EachCardShowsItsOwnNumbersOnTheCardAndTheStub)
{
    start();
    // Cards 17 and 18: slot 5 prints 8017 and 8018, and the stub's first number prints 0017 and
    // 0018.
    issue("RB20005", "17", "18");
    const PageContent page = emite();
    EXPECT_EQ(page.textsOf("number5"), (QStringList{"8017", "8018"}));
    EXPECT_EQ(page.textsOf("stubNumber1"), (QStringList{"0017", "0018"}));
    EXPECT_EQ(page.textsOf("stubCardNumber"), (QStringList{"Ct.17", "Ct.18"}));
}

// ------------------------------------------------------------------ the issued cards

TEST_F(VariableSheetTest, IssuingAgainWhileTheEditorIsOpenPrintsTheNewCards)
{
    start();
    issue("RB20005", "1", "10");
    // With the editor open, new bounds and a new issue replace its cards rather than opening a
    // second editor.
    type(emissarControl::firstCardBox, "5");
    type(emissarControl::lastCardBox, "6");
    click(emissarControl::issueButton);
    EXPECT_EQ(emite().textsOf("cardNumber"), (QStringList{"Ct.5", "Ct.6"}));

    // Closing the editor writes Variaveis.cds, and a later issue shows the editor again.
    editor().close();
    EXPECT_FALSE(editor().isVisible());
    EXPECT_TRUE(QFile::exists("Variaveis.cds"));
    issue("RB20005", "1", "2");
    EXPECT_TRUE(editor().isVisible());
}

// ------------------------------------------------------------------ Variaveis.cds

TEST_F(VariableSheetTest, TheLayoutSurvivesARestartThroughVariaveisCds)
{
    start();
    issue("RB20005", "1", "3");
    QWidget* numero3 = box(emissarControl::numberBox(3));
    mouse(numero3, QEvent::MouseButtonPress, {0, 0});
    // The drag moves the third number by -300 and +500, from 205,79 to -95,579, outside the card,
    // and that place is stored as it stands.
    mouse(numero3, QEvent::MouseButtonRelease, {-300, 500});
    setGrid("4", "7");
    inEditor<QCheckBox>(emissarControl::noStubChoice)->click();
    inEditor<QCheckBox>(emissarControl::noFramesChoice)->click();
    editor().close();

    Dataset stored(QStringLiteral("Variaveis.cds"));
    ASSERT_TRUE(stored.open());
    QStringList names;
    for (const FieldDef& f : stored.fieldDefs())
        names << f.name;
    // The fields the earlier programs read, in their order; the places of the codes after them.
    EXPECT_EQ(names.mid(0, 27).join(','),
              "CQ1Top,CQ1Left,CQ2Top,CQ2Left,CQ3Top,CQ3Left,CQ4Top,CQ4Left,CQ5Top,CQ5Left,"
              "CCartTop,CCartLeft,Q1Top,Q1Left,Q2Top,Q2Left,Q3Top,Q3Left,Q4Top,Q4Left,Q5Top,"
              "Q5Left,CartTop,CartLeft,Linhas,Colunas,SCanhoto");
    // Field 27, "SCanhoto", is the one Boolean and holds the stub check.
    EXPECT_EQ(stored.fieldDefs().at(26).type, FieldType::Boolean);
    EXPECT_EQ(names.mid(27).join(','), "CodTop,CodLeft,CCodTop,CCodLeft,QRTop,QRLeft");
    // The file holds one record.
    EXPECT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.intValue(u"Q3Left"), -95);
    EXPECT_EQ(stored.intValue(u"Q3Top"), 579);
    // It is true here because the stub was suppressed before closing.
    EXPECT_TRUE(stored.boolValue(u"SCanhoto"));
    (void)stored.close();

    // Rebuilding the application reads the file again, as a fresh start does.
    app.reset();
    start();
    EXPECT_EQ(box(emissarControl::numberBox(3))->pos(), QPoint(-95, 579));
    EXPECT_EQ(editor().columnCount, 4);
    EXPECT_EQ(editor().rowCount, 7);
    EXPECT_EQ(inEditor<QLabel>(emissarControl::cardsPerSheetCount)->text(), "28");
    EXPECT_TRUE(inEditor<QCheckBox>(emissarControl::noStubChoice)->isChecked());
    EXPECT_TRUE(editor().stubSuppressed);
    for (const QString& name : stubBoxes)
        EXPECT_TRUE(box(name)->isHidden()) << name.toStdString();
    // The grid choice is not stored.
    EXPECT_FALSE(inEditor<QCheckBox>(emissarControl::noFramesChoice)->isChecked());

    // Unchecked and closed again: the next start shows the stub.
    inEditor<QCheckBox>(emissarControl::noStubChoice)->click();
    editor().close();
    // The file is rewritten on this close, so the unchecked stub is what the next start reads.
    app.reset();
    start();
    EXPECT_FALSE(inEditor<QCheckBox>(emissarControl::noStubChoice)->isChecked());
    EXPECT_FALSE(box(emissarControl::stubNumberBox(5))->isHidden());
}

TEST_F(VariableSheetTest, TheEarlierProgramsVariaveisCdsLoads)
{
    // Spelled as some copies of the earlier programs left it.
    ASSERT_TRUE(QFile::copy(ZELVORA_TEST_DATA "/Variaveis.cds", "VARIAVEIS.CDS"));
    start();
    // The grid and stub check are read from that file: 4 columns, 7 rows, stub suppressed.
    EXPECT_EQ(editor().rowCount, 7);
    EXPECT_EQ(editor().columnCount, 4);
    EXPECT_TRUE(inEditor<QCheckBox>(emissarControl::noStubChoice)->isChecked());
    // The stub's boxes stood where the earlier programs put them at first: they take today's
    // places for the stored grid, inside its card. The card's boxes were placed, and stay.
    const QRect card = box(emissarControl::cardPanelInside)->rect();
    for (const QString& name : stubBoxes)
        EXPECT_TRUE(card.contains(box(name)->geometry())) << name.toStdString();
    // Stub boxes from the file are moved to today's places for the stored grid, such as 19 across
    // for the first.
    EXPECT_EQ(box(emissarControl::stubNumberBox(1))->x(), 19);
    EXPECT_EQ(box(emissarControl::numberBox(1))->pos(), QPoint(230, 12));
    EXPECT_EQ(box(emissarControl::numberBox(5))->pos(), QPoint(270, 140));
    EXPECT_EQ(box(emissarControl::cardNumberBox)->pos(), QPoint(280, 172));
    // Loading does not rename or remove the capitalised file.
    EXPECT_TRUE(QFile::exists("VARIAVEIS.CDS"));
}

TEST_F(VariableSheetTest, AVariaveisCdsThatDoesNotReadIsSaidAndTheDefaultsApply)
{
    const QString title = QStringLiteral("Posicionamento dos quadros na cartela variavel");
    // The defaults: a 2 by 5 grid of 10 cards, the second number at 205,49 and the stub's card
    // number at 19,144.
    const auto defaultsApply = [this] {
        EXPECT_EQ(box(emissarControl::stubCardNumberBox)->pos(), QPoint(19, 144));
        EXPECT_EQ(box(emissarControl::numberBox(2))->pos(), QPoint(205, 49));
        EXPECT_EQ(editor().rowCount, 5);
        EXPECT_EQ(editor().columnCount, 2);
        EXPECT_EQ(inEditor<QLabel>(emissarControl::cardsPerSheetCount)->text(), "10");
    };

    // Damaged content is kept aside, whole, and said.
    writeFile("Variaveis.cds", "not a table at all");
    // The dialog names the .damaged copy; it must be expected before start() reads the file.
    fake.dialogs().expectInformContaining(title, "foi guardado como Variaveis.cds.damaged");
    start();
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_FALSE(QFile::exists("Variaveis.cds"));
    // The damaged content is moved aside byte for byte, and the original name is left free.
    EXPECT_EQ(bytesOf("Variaveis.cds.damaged"), "not a table at all");
    defaultsApply();
    app.reset();

    // A file that cannot be read at all (here a folder in its place, which stops any user) may
    // be whole: it is left as it is, said, and never replaced when the editor closes.
    ASSERT_TRUE(QFile::remove("Variaveis.cds.damaged"));
    // A folder under the file's name cannot be read, yet its content may be sound, so it is not
    // moved aside.
    ASSERT_TRUE(QDir().mkdir("Variaveis.cds"));
    fake.dialogs().expectInformContaining(title, "O arquivo não foi alterado.");
    start();
    EXPECT_TRUE(fake.dialogs().done());
    defaultsApply();
    issue("RB20005", "1", "2");
    // The warning comes when the editor closes and tries to write the layout.
    fake.dialogs().expectWarn(title, "O arquivo não foi substituído.");
    editor().close();
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(QFileInfo("Variaveis.cds").isDir());
    // No copy set aside and no temporary file remain beside the folder.
    EXPECT_TRUE(folderEntries().filter("Variaveis", Qt::CaseInsensitive).isEmpty())
        << folderEntries().join(' ').toStdString(); // nothing set aside, no temporary left
}

TEST_F(VariableSheetTest, SettingsWithoutTheGridKeepTheirPlacesAndOnesMissingAPlaceAreDamaged)
{
    // Only some of the fields: positions up to Q2, then the grid.
    auto writeSettings = [](const QStringList& fields) {
        Dataset t(QStringLiteral("Variaveis.cds"));
        QList<FieldDef> defs;
        for (const QString& f : fields)
            defs.append({f, f == "SCanhoto" ? FieldType::Boolean : FieldType::Integer});
        ASSERT_TRUE(t.createDataset(defs));
        ASSERT_TRUE(t.append());
        for (const QString& f : fields) {
            if (f == "SCanhoto")
                t.setBool(f, true);
            else
                t.setInt(f, f == "Linhas" ? 3 : f == "Colunas" ? 1 : 7);
        }
        ASSERT_TRUE(t.close());
    };
    QStringList boxFields;
    // Each box gives two fields, Top then Left, 24 in all.
    for (const char* p :
         {"CQ1", "CQ2", "CQ3", "CQ4", "CQ5", "CCart", "Q1", "Q2", "Q3", "Q4", "Q5", "Cart"})
        boxFields << QString::fromLatin1(p) + "Top" << QString::fromLatin1(p) + "Left";

    // Without the grid fields: positions kept, grid and stub at their defaults, file kept.
    writeSettings(boxFields);
    start();
    // Box positions are read even without grid fields, so the card-number box stands at 7,7.
    EXPECT_EQ(box(emissarControl::cardNumberBox)->pos(), QPoint(7, 7));
    // With "Linhas" and "Colunas" missing, the 2 by 5 default is used, not the values the helper
    // would have written.
    EXPECT_EQ(editor().rowCount, 5);
    EXPECT_EQ(editor().columnCount, 2);
    EXPECT_FALSE(inEditor<QCheckBox>(emissarControl::noStubChoice)->isChecked());
    EXPECT_TRUE(QFile::exists("Variaveis.cds"));
    app.reset();
    QFile::remove("Variaveis.cds");

    // A box field missing: the file is damaged, kept aside and said, and every box and the
    // grid take their defaults.
    QStringList broken = boxFields.mid(0, 15); // up to Q2Top
    broken << "Linhas"
           << "Colunas"
           << "SCanhoto";
    writeSettings(broken);
    // The message names the first box without a full position, "Numero 2", and the file is set
    // aside.
    fake.dialogs().expectInform(
        "Posicionamento dos quadros na cartela variavel",
        "O arquivo Variaveis.cds não tem a posição do quadro \"Numero 2\".\n\nO arquivo foi "
        "guardado como Variaveis.cds.damaged. Os quadros da folha de 4 a 28 cartelas ficam nas "
        "posições iniciais.");
    start();
    // Any missing box field drops the whole file: every box, even those whose fields were there,
    // takes its default place.
    EXPECT_EQ(box(emissarControl::numberBox(1))->pos(), QPoint(205, 19));
    EXPECT_EQ(box(emissarControl::numberBox(2))->pos(), QPoint(205, 49));
    EXPECT_EQ(box(emissarControl::numberBox(3))->pos(), QPoint(205, 79));
    EXPECT_EQ(box(emissarControl::cardNumberBox)->pos(), QPoint(205, 169));
    EXPECT_EQ(editor().rowCount, 5);
    EXPECT_EQ(editor().columnCount, 2);
    EXPECT_FALSE(inEditor<QCheckBox>(emissarControl::noStubChoice)->isChecked());
    EXPECT_FALSE(QFile::exists("Variaveis.cds"));
    EXPECT_TRUE(QFile::exists("Variaveis.cds.damaged"));
}

TEST_F(VariableSheetTest, EditorControlsCarryTheirCaptionsAndAccessibleNames)
{
    start();
    EXPECT_EQ(editor().windowTitle(), "Posicionamento dos quadros na cartela variavel");
    EXPECT_EQ(inEditor<QLineEdit>(emissarControl::columnsBox)->accessibleName(), "Colunas");
    EXPECT_EQ(inEditor<QLineEdit>(emissarControl::rowsBox)->accessibleName(), "Linhas");
    // Each editor box shows its caption and uses the same text as its accessible name.
    const std::pair<QByteArray, const char*> boxes[] = {
        {emissarControl::numberBox(1), "Numero 1"},
        {emissarControl::numberBox(5), "Numero 5"},
        {emissarControl::cardNumberBox, "Cartela"},
        {emissarControl::stubNumberBox(1), "Canhoto N1"},
        {emissarControl::stubNumberBox(5), "Canhoto N5"},
        {emissarControl::stubCardNumberBox, "Canh.Cart."},
    };
    for (const auto& [name, caption] : boxes) {
        auto* b = inEditor<QPushButton>(name);
        EXPECT_EQ(b->text(), caption);
        EXPECT_EQ(b->accessibleName(), caption);
    }
    EXPECT_EQ(inEditor<QPushButton>(emissarControl::layoutIssueButton)->text(), "Emite");
    EXPECT_EQ(inEditor<QCheckBox>(emissarControl::noFramesChoice)->text(),
              "Suprime a grade dos quadros");
    EXPECT_EQ(inEditor<QCheckBox>(emissarControl::noStubChoice)->text(),
              "Suprime os números do canhoto");
    EXPECT_EQ(box(emissarControl::cardPanel)->pos(), QPoint(412, 51));
    // start() builds the editor without showing it.
    EXPECT_FALSE(editor().isVisible()) << "created hidden";
}

TEST_F(VariableSheetTest, EndingTheProgramWithTheEditorOpenKeepsItsLayout)
{
    start();
    issue("RB20005", "1", "2");
    // The box is moved directly, so only what the editor stores when it closes is under test here.
    box(emissarControl::numberBox(2))->move(300, 5);
    // As the program ends: the main window closes and the application quits, closing the
    // windows still open.
    QObject::connect(app->mainWindow.get(), &MainWindow::closed, qApp, &QApplication::quit);
    // The close is posted so it runs once exec() has started the event loop.
    QTimer::singleShot(0, [&] { form().close(); });
    QApplication::exec();
    Dataset stored(QStringLiteral("Variaveis.cds"));
    ASSERT_TRUE(stored.open());
    // The place set before quitting, 300,5, is what the file holds.
    EXPECT_EQ(stored.intValue(u"Q2Left"), 300);
    EXPECT_EQ(stored.intValue(u"Q2Top"), 5);
}
