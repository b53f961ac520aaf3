// Sheets for the print shop: cut-and-stack order and chosen cards, as the sheets print them.

#include "EmissarFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "LayoutEditor.h"
#include "PdfExport.h"
#include "PrintedWords.h"
#include "VariableCardSheet.h"

#include <QFile>

#include <map>

using namespace zelvora;

namespace {

// The card numbers of every sheet of a preview, sheet by sheet, as printed.
std::vector<std::vector<int>> cardsBySheet(const RecordedReport& shown)
{
    // The variable sheet prints "Ct." before the number, which is stripped; any other text that is
    // not a number counts as 0.
    std::vector<std::vector<int>> sheets;
    for (const report::PageContent& page : shown.pages) {
        std::vector<int> cards;
        for (const QString& card : page.textsOf("cardNumber"))
            cards.push_back(card.mid(card.startsWith("Ct.") ? 3 : 0).toInt());
        sheets.push_back(cards);
    }
    return sheets;
}

// What the guillotine gives: cutting the whole stack at once, pile p gathers position p of every
// sheet from the top down. The piles, laid one after the other, must be the cards first to last;
// every sheet but the last is full, and no pile holds more than one card over another.
void expectReadyForTheGuillotine(const std::vector<std::vector<int>>& sheets, int first, int last,
                                 int perSheet)
{
    ASSERT_FALSE(sheets.empty());
    // Every sheet but the last must be full.
    for (size_t s = 0; s + 1 < sheets.size(); ++s)
        EXPECT_EQ(int(sheets[s].size()), perSheet) << "sheet " << s + 1 << " is not full";
    std::vector<std::vector<int>> piles(static_cast<size_t>(perSheet));
    for (const auto& sheet : sheets) {
        // A sheet over perSheet would index past the piles.
        ASSERT_LE(int(sheet.size()), perSheet);
        for (size_t p = 0; p < sheet.size(); ++p)
            piles[p].push_back(sheet[p]);
    }
    // For 10 cards four per sheet the sheets {1,4,7,9}, {2,5,8,10}, {3,6} give the piles 1-3, 4-6,
    // 7-8 and 9-10, which laid end to end are 1 to 10.
    std::vector<int> afterCutting;
    for (const auto& pile : piles)
        afterCutting.insert(afterCutting.end(), pile.begin(), pile.end());
    std::vector<int> expected;
    for (int card = first; card <= last; ++card)
        expected.push_back(card);
    EXPECT_EQ(afterCutting, expected);
    // The pile sizes fall from left to right and by at most one overall, e.g. 3, 3, 2, 2.
    for (size_t p = 1; p < piles.size(); ++p) {
        EXPECT_LE(piles[p].size(), piles[p - 1].size()) << "pile " << p + 1;
        EXPECT_GE(piles[p].size() + 1, piles[0].size()) << "pile " << p + 1;
    }
}

} // namespace

class PrintShopTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        // Each test starts from a started main window.
        start();
    }

    // Issues the cards with the choices named; `chosen` goes to "Cartelas avulsas".
    void issue(const char* model, int first, int last, const char* sheetOrder,
               const char* perSheet = emissarControl::fourPerSheet,
               const char* order = emissarControl::ascendingChoice,
               const QString& chosen = QString())
    {
        // The model goes first because its click resets the range boxes, which are typed after it.
        click(model);
        type(emissarControl::firstCardBox, QString::number(first));
        type(emissarControl::lastCardBox, QString::number(last));
        click(order);
        click(perSheet);
        click(sheetOrder);
        // Typed even when empty, so chosen cards from an earlier call are cleared.
        type(emissarControl::chosenCardsBox, chosen);
        click(emissarControl::issueButton);
    }

    // The layout editor's "Emite", with `columns` by `rows` cards per sheet.
    const RecordedReport& emite(int columns, int rows)
    {
        LayoutEditor& editor = *app->layoutEditor;
        editor.columnsBox->setText(QString::number(columns));
        // setText alone does not apply the value, so the editor's apply calls are made by hand.
        editor.applyColumns(); // as leaving the box does
        editor.rowsBox->setText(QString::number(rows));
        editor.applyRows();
        app->layoutEditor->findChild<QPushButton*>(emissarControl::layoutIssueButton)->click();
        return fake.viewer().last();
    }
};

TEST_F(PrintShopTest, StackedSheetsGiveConsecutivePilesAfterTheCut)
{
    const struct {
        const char* model;
        int first, last;
        const char* perSheet;
        int cardsPerSheet;
    } cases[] = {
        {"RB502", 1, 1, emissarControl::fourPerSheet, 4},      // one card
        {"RB502", 1, 3, emissarControl::fourPerSheet, 4},      // fewer cards than places on a sheet
        {"RB20005", 1, 8, emissarControl::fourPerSheet, 4},    // whole sheets
        {"RB20005", 1, 10, emissarControl::fourPerSheet, 4},   // the first two piles one card more
        {"RB20005", 101, 113, emissarControl::sixPerSheet, 6}, // an interval not starting at 1
        {"RB2504", 1, 250, emissarControl::fivePerSheet, 5},
        {"RB3333", 1, 333, emissarControl::fourPerSheet, 4},
        {"RB3333", 1, 333, emissarControl::sixPerSheet, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.model << " " << c.first << "-" << c.last << " by " << c.cardsPerSheet);
        issue(c.model, c.first, c.last, emissarControl::stackSheetOrder, c.perSheet);
        const RecordedReport& shown = fake.viewer().last();
        const int cards = c.last - c.first + 1;
        // Sheets are rounded up, e.g. 10 cards by 4 gives (10 + 3) / 4 = 3.
        EXPECT_EQ(shown.pagination.pageCount, (cards + c.cardsPerSheet - 1) / c.cardsPerSheet);
        expectReadyForTheGuillotine(cardsBySheet(shown), c.first, c.last, c.cardsPerSheet);
    }

    // The same cards in normal order fill the sheets one after the other.
    issue("RB20005", 1, 10, emissarControl::normalSheetOrder);
    EXPECT_EQ(cardsBySheet(fake.viewer().last()),
              (std::vector<std::vector<int>>{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10}}));
}

TEST_F(PrintShopTest, EveryStackedCardCarriesItsOwnNumbersInBothOrders)
{
    for (const char* order : {emissarControl::ascendingChoice, emissarControl::mixedChoice}) {
        SCOPED_TRACE(order);
        issue("RB20005", 1, 23, emissarControl::stackSheetOrder, emissarControl::fivePerSheet,
              order);
        // The numbers line each card has in the table file after issuing.
        const std::map<int, QString> texts = textsInFile("Cart10000.cds");
        const RaffleModel& model = *modelByControlName(u"RB20005");
        int checked = 0;
        for (const report::PageContent& page : fake.viewer().last().pages) {
            const QStringList cards = page.textsOf("cardNumber");
            const QStringList numbers = page.textsOf("cardNumbers");
            const QStringList stubCards = page.textsOf("stubCardNumber");
            ASSERT_EQ(numbers.size(), cards.size());
            for (qsizetype i = 0; i < cards.size(); ++i) {
                const int card = cards[i].toInt();
                // A stacked card prints its own numbers, not those of the card whose place it
                // took.
                EXPECT_EQ(numbers[i], texts.at(card)) << "card " << card;
                EXPECT_EQ(stubCards[i], cards[i]) << "the stub belongs to its card";
                if (QString(order) == emissarControl::ascendingChoice) {
                    EXPECT_EQ(numbers[i],
                              numbersLine(ascendingNumbers(card, model.n, model.k), model.d));
                }
                ++checked;
            }
        }
        // All 23 cards are checked once each.
        EXPECT_EQ(checked, 23);
    }
}

TEST_F(PrintShopTest, TheLargestModelStacksItsHundredThousandCards)
{
    // Only two pages are recorded; the full order is taken from the records instead.
    fake.viewer().setPageLimit(2);
    // The whole order, as the sheets print it: the cards of the records in printing order.
    std::vector<int> order;
    // Reads the cartela field of every record while the preview is open, giving the printing
    // order.
    fake.viewer().whileOpen([&](const RecordedReport& shown) {
        const report::Records& cards = *shown.report->records;
        for (int place = 1; place <= cards.count(); ++place)
            order.push_back(cards.text(place, u"cartela").toInt());
    });
    issue("RB1000001", 1, 100000, emissarControl::stackSheetOrder, emissarControl::fourPerSheet);
    // Cleared, so later previews do not append to the order.
    fake.viewer().whileOpen({});
    const RecordedReport& shown = fake.viewer().last();
    EXPECT_EQ(shown.pagination.pageCount, 25000);
    EXPECT_EQ(cardsBySheet(shown),
              (std::vector<std::vector<int>>{{1, 25001, 50001, 75001}, {2, 25002, 50002, 75002}}));
    ASSERT_EQ(order.size(), 100000u);
    std::vector<std::vector<int>> sheets;
    // Regrouped in fours to rebuild every sheet.
    for (size_t place = 0; place < order.size(); ++place) {
        if (place % 4 == 0)
            sheets.emplace_back();
        sheets.back().push_back(order[place]);
    }
    expectReadyForTheGuillotine(sheets, 1, 100000, 4);
}

TEST_F(PrintShopTest, TheVariableSheetStacksByItsColumnsAndRows)
{
    issue("RB20005", 1, 30, emissarControl::stackSheetOrder, emissarControl::variableSheetChoice);
    // 2 by 4 gives 8 cards per sheet and 4 by 7 gives 28, both from the same 30 cards.
    expectReadyForTheGuillotine(cardsBySheet(emite(2, 4)), 1, 30, 8);
    expectReadyForTheGuillotine(cardsBySheet(emite(4, 7)), 1, 30, 28);
    app->layoutEditor->close();
}

TEST_F(PrintShopTest, AStackedPdfPrintsTheExpectedCardsOnEachSheet)
{
    std::vector<PdfPage> pdf;
    fake.viewer().whileOpen([&](const RecordedReport&) {
        // The PDF is exported and read while the preview is open.
        ASSERT_TRUE(report::exportPdf(fixedSheet(), "pilha.pdf", {}));
        pdf = readPdfText("pilha.pdf");
    });
    issue("RB20005", 1, 10, emissarControl::stackSheetOrder);
    fake.viewer().whileOpen({});
    // Piles of 3, 3, 2 and 2 cards: 1-3, 4-6, 7-8 and 9-10.
    const std::vector<QStringList> expected{
        {"1", "4", "7", "9"}, {"2", "5", "8", "10"}, {"3", "6"}};
    const RecordedReport& shown = fake.viewer().last();
    ASSERT_EQ(pdf.size(), expected.size());
    for (size_t s = 0; s < pdf.size(); ++s) {
        QStringList printed;
        for (const report::PlacedItem& item : shown.pages[s].items) {
            if (item.name != fixedSheetPart::cardNumber &&
                item.name != fixedSheetPart::stubCardNumber)
                continue;
            // Every card number and stub card number must be printed inside its box on the PDF
            // page.
            expectPrintedInside(pdf[s], item.rect, item.text, item.name.toStdString());
            if (item.name == fixedSheetPart::cardNumber)
                printed << item.text;
        }
        EXPECT_EQ(printed, expected[s]) << "sheet " << s + 1;
    }
}

TEST_F(PrintShopTest, TheNumberListIgnoresTheSheetOrder)
{
    click("RB20005");
    type(emissarControl::firstNumberBox, "0");
    type(emissarControl::lastNumberBox, "99");
    click(emissarControl::numberListButton);
    const auto normal = fake.viewer().last().pages.at(0).items.size();
    const QStringList normalTexts = fake.viewer().last().pages.at(0).textsOf("number");
    click(emissarControl::stackSheetOrder);
    click(emissarControl::numberListButton);
    // Stacking leaves the list unchanged: same items and same numbers.
    EXPECT_EQ(fake.viewer().last().pages.at(0).items.size(), normal);
    EXPECT_EQ(fake.viewer().last().pages.at(0).textsOf("number"), normalTexts);
}

TEST_F(PrintShopTest, ChosenCardsPrintInTheOrderTypedWithTheNumbersOfTheRun)
{
    for (const char* order : {emissarControl::ascendingChoice, emissarControl::mixedChoice}) {
        SCOPED_TRACE(order);
        // The whole run first: what each card printed then.
        issue("RB20005", 1, 2000, emissarControl::normalSheetOrder, emissarControl::fourPerSheet,
              order);
        // The numbers each card got in the full run, for comparison with the chosen cards.
        const std::map<int, QString> run = textsInFile("Cart10000.cds");

        issue("RB20005", 1, 2000, emissarControl::normalSheetOrder, emissarControl::fourPerSheet,
              order, QStringLiteral("17, 230-233, 1999"));
        const RecordedReport& shown = fake.viewer().last();
        // Ranges are expanded in place and the typed order is kept: 17, 230 to 233, then 1999.
        EXPECT_EQ(cardsBySheet(shown),
                  (std::vector<std::vector<int>>{{17, 230, 231, 232}, {233, 1999}}));
        for (const report::PageContent& page : shown.pages) {
            const QStringList cards = page.textsOf("cardNumber");
            const QStringList numbers = page.textsOf("cardNumbers");
            for (qsizetype i = 0; i < cards.size(); ++i)
                EXPECT_EQ(numbers[i], run.at(cards[i].toInt()))
                    << "card " << cards[i].toStdString();
        }
    }
    // The preview's file name carries the chosen list as typed.
    EXPECT_EQ(fake.viewer().last().fileName, "Cartelas 2000x5 avulsas 17, 230-233, 1999");

    // Chosen cards stacked: the piles follow the order typed.
    issue("RB20005", 1, 2000, emissarControl::stackSheetOrder, emissarControl::fourPerSheet,
          emissarControl::ascendingChoice, QStringLiteral("9, 1-5"));
    // Cards 9, 1, 2, 3, 4, 5 in piles of 2, 2, 1, 1 give the piles (9, 1), (2, 3), (4) and (5), so
    // the sheets are {9, 2, 4, 5} and {1, 3}.
    EXPECT_EQ(cardsBySheet(fake.viewer().last()),
              (std::vector<std::vector<int>>{{9, 2, 4, 5}, {1, 3}}));
    EXPECT_EQ(fake.viewer().last().fileName, "Cartelas 2000x5 avulsas 9, 1-5 em pilha");

    // Emptied, the box gives the interval back.
    issue("RB20005", 3, 4, emissarControl::normalSheetOrder);
    EXPECT_EQ(cardsBySheet(fake.viewer().last()), (std::vector<std::vector<int>>{{3, 4}}));
}

TEST_F(PrintShopTest, AChosenListWithABadPartPrintsNothingAndNamesIt)
{
    issue("RB20005", 1, 2000, emissarControl::normalSheetOrder, emissarControl::fourPerSheet,
          emissarControl::mixedChoice);
    // The table is kept to show that a refused list rewrites no card's numbers.
    const QByteArray table = bytesOf("Cart10000.cds");
    const size_t previews = fake.viewer().reports().size();
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"17, 2001", "Cartelas avulsas: \"2001\" está fora das cartelas deste modelo"},
        {"17, x9", "Cartelas avulsas: \"x9\" não é um número"},
        {"17, 15-20", "Cartelas avulsas: \"15-20\" repete a cartela 17"},
    };
    for (const auto& c : cases) {
        fake.dialogs().expectWarn("Zelvora", c.said);
        issue("RB20005", 1, 2000, emissarControl::normalSheetOrder, emissarControl::fourPerSheet,
              emissarControl::ascendingChoice, QString::fromUtf8(c.typed));
        EXPECT_TRUE(fake.dialogs().done()) << c.typed;
        // The box keeps the bad list so that it can be corrected.
        EXPECT_EQ(text(emissarControl::chosenCardsBox), QString::fromUtf8(c.typed))
            << "kept for correcting";
    }
    EXPECT_EQ(fake.viewer().reports().size(), previews) << "nothing printed";
    EXPECT_EQ(bytesOf("Cart10000.cds"), table) << "no numbers line rewritten";
}

TEST_F(PrintShopTest, ChosenCardsReachTheVariableSheetToo)
{
    issue("RB20005", 1, 2000, emissarControl::normalSheetOrder, emissarControl::variableSheetChoice,
          emissarControl::ascendingChoice, QStringLiteral("1999, 17, 230-233"));
    // The editor's 2 by 2 sheets keep the typed order, with 1999 first.
    EXPECT_EQ(cardsBySheet(emite(2, 2)),
              (std::vector<std::vector<int>>{{1999, 17, 230, 231}, {232, 233}}));
    app->layoutEditor->close();
}
