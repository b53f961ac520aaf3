/*
 * Tests of the number list and the number search. The helpers read a model's mixing table directly
 * into a map from stored number to card, which gives each test its expected answer without going
 * through the program. NumberListTest drives the model button, range boxes and list button, then
 * reads the lines of the recorded report page by page; NumberSearchTest types into the search
 * panel and reads the answer label. The tests cover ranges and their refusals, pagination,
 * Lista.cds written after the preview, an unreadable table, and the rule that ascending or mixed
 * order changes neither result.
 */
#include "EmissarFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Dataset.h"
#include "FileNames.h"
#include "LayoutEditor.h"
#include "MixingTable.h"
#include "NumberListReport.h"

#include <QAccessible>

#include <map>
#include <tuple>

using namespace zelvora;

namespace {

// The list's column of numbers, as the list names it.
const QString listNumberColumn = QStringLiteral("number");

// The model's mixing table as the program sees it: the 100-number table may still be the
// built-in one, not yet on disk.
void openMixingTable(Dataset& t, const RaffleModel& model)
{
    // A model.m of 100 gets fillBuiltinCart100 as built-in data, which stands in while no file
    // exists yet.
    t.setFileName(model.mixingTable.toString());
    if (model.m == 100)
        t.setBuiltInData(fillBuiltinCart100);
    ASSERT_TRUE(t.open());
    // Indexed on Cartela, the rows are walked in card order.
    ASSERT_TRUE(t.setIndexFieldNames("Cartela"));
}

// Which card of the model carries each stored number.
std::map<int, int> cardsByNumber(const RaffleModel& model)
{
    Dataset t;
    openMixingTable(t, model);
    // Keyed by stored number, so a number on two rows keeps the later row's card.
    std::map<int, int> cards;
    for (t.first(); !t.eof(); t.next()) {
        const int card = t.intValue(u"Cartela");
        // Rows whose Cartela is over model.n are skipped, so a number held only there is missing
        // from the map, as the search and list tests expect.
        if (card > model.n)
            continue;
        // Each row holds model.k number fields, named through numberFieldName(j).
        for (int j = 0; j < model.k; ++j)
            cards[t.intValue(numberFieldName(j))] = card;
    }
    return cards;
}

// A number and its card as one line of the list reads them.
struct Line {
    QString number;
    QString card;
    // Defaulted equality lets whole vectors of lines be compared with EXPECT_EQ.
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets gtest print a failing line as "number -> card" instead of raw bytes.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << l.number.toStdString() << " -> " << l.card.toStdString();
}

const RaffleModel& modelNamed(const char* name)
{
    return *modelByControlName(QString::fromLatin1(name));
}

} // namespace

class NumberListTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        // Every test starts from a started main window.
        start();
    }

    const RecordedReport& list(const char* model, const QString& first, const QString& last)
    {
        click(model);
        type(emissarControl::firstNumberBox, first);
        type(emissarControl::lastNumberBox, last);
        // Counting reports first makes a refused listing fail here, rather than read an older
        // report through last().
        const size_t before = fake.viewer().reports().size();
        click(emissarControl::numberListButton);
        EXPECT_EQ(fake.viewer().reports().size(), before + 1) << "no list was previewed";
        return fake.viewer().last();
    }

    // Every line of the recorded pages, in printing order.
    static std::vector<Line> linesOf(const RecordedReport& report)
    {
        std::vector<Line> lines;
        for (const report::PageContent& page : report.pages) {
            const QStringList numbers = page.textsOf("number");
            const QStringList cards = page.textsOf("card");
            EXPECT_EQ(numbers.size(), cards.size());
            for (qsizetype i = 0; i < std::min(numbers.size(), cards.size()); ++i)
                lines.push_back({numbers[i], cards[i]});
        }
        return lines;
    }

    // The lines the list must hold: the model's numbers in the range with their cards.
    static std::vector<Line> expectedLines(const RaffleModel& model, int first, int last)
    {
        // The map orders values ascending. The stored number is reduced modulo model.m, so with m
        // 100 the stored 100 becomes 0, which formatNumber(0, 2) writes as "00".
        std::map<int, QString> byValue;
        for (const auto& [stored, card] : cardsByNumber(model)) {
            const int value = stored % model.m;
            if (value >= first && value <= last)
                byValue[value] = QString::number(card);
        }
        std::vector<Line> lines;
        for (const auto& [value, card] : byValue)
            lines.push_back({formatNumber(value, model.d), card});
        return lines;
    }
};

TEST_F(NumberListTest, ListsTheModelsNumbersInTheRangeWithTheirCards)
{
    struct Case {
        const char* model;
        const char* first;
        const char* last;
        int from, to; // the values the list must hold
    };
    // from and to are the range as numbers, e.g. " 25 " typed is taken as 25, so surrounding
    // spaces are allowed.
    const Case cases[] = {
        {"RB502", "0", "99", 0, 99}, // both numbers of every card, each once
        {"RB1001", "00", "99", 0, 99},
        {"RB3333", "0", "999", 0, 999}, // the number on no card is left out
        {"RB10001", "0", "999", 0, 999},
        {"RB20005", " 25 ", "140", 25, 140},
        {"RB250004", "99990", "99999", 99990, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const RaffleModel& model = modelNamed(c.model);
        const std::vector<Line> want = expectedLines(model, c.from, c.to);
        const RecordedReport& report = list(c.model, c.first, c.last);
        EXPECT_EQ(linesOf(report), want);
        // The list's title comes from the model's listTitle.
        EXPECT_EQ(report.pages.front().textsOf("title"), QStringList{model.listTitle.toString()});
    }
    // The three-number model leaves exactly one number of its space out.
    EXPECT_EQ(expectedLines(modelNamed("RB3333"), 0, 999).size(), 999u);
}

TEST_F(NumberListTest, TheAllZeroNumberComesFirst)
{
    const RaffleModel& model = modelNamed("RB1001");
    // Stored 100 is the number 00.
    const int card = cardsByNumber(model).at(100);
    const std::vector<Line> lines = linesOf(list("RB1001", "0", "5"));
    // The range 0 to 5 gives six lines, from "00" to "05".
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front(), (Line{"00", QString::number(card)}));
    EXPECT_EQ(lines.back().number, "05");
}

TEST_F(NumberListTest, DefaultFiveDigitRangeFillsOneHundredPagesOfFiveColumns)
{
    click("RB200005");
    EXPECT_EQ(text(emissarControl::firstNumberBox), "0");
    EXPECT_EQ(text(emissarControl::lastNumberBox), "19999");
    click(emissarControl::numberListButton);
    const RecordedReport& report = fake.viewer().last();
    // 20,000 numbers in 5 columns of 40 rows make 200 per page, so 20000 / 200 = 100 pages.
    EXPECT_EQ(report.pagination.records, 20000);
    EXPECT_EQ(report.pagination.columns, 5);
    EXPECT_EQ(report.pagination.bandsPerColumn, 40);
    EXPECT_EQ(report.pagination.pageCount, 100);

    // Down the first column, then the next; the header over every page.
    const report::PageContent& second = report.pages.at(1);
    const QStringList numbers = second.textsOf("number");
    ASSERT_EQ(numbers.size(), 200);
    // The second page starts at the 201st number, 200, padded to five digits.
    EXPECT_EQ(numbers.front(), "00200");
    EXPECT_EQ(numbers.back(), "00399");
    std::vector<QRectF> boxes;
    for (const report::PlacedItem& item : second.items)
        if (item.name == "number")
            boxes.push_back(item.rect);
    // The first 40 boxes run down one column; the 41st starts the next column at the same top.
    EXPECT_LT(boxes[0].top(), boxes[39].top());
    EXPECT_DOUBLE_EQ(boxes[39].left(), boxes[0].left());
    EXPECT_GT(boxes[40].left(), boxes[0].left());
    EXPECT_DOUBLE_EQ(boxes[40].top(), boxes[0].top());
    EXPECT_EQ(second.textsOf("programName"), QStringList{"Zelvora"});
    // All five column headings repeat on each page, not only the first.
    for (const char* heading :
         {"columnHeading1", "columnHeading2", "columnHeading3", "columnHeading4", "columnHeading5"})
        EXPECT_EQ(second.textsOf(heading), QStringList{"Número      Cartela     |"}) << heading;
}

TEST_F(NumberListTest, MoreThanTwentyThousandNumbersAreRefusedAndNothingIsTouched)
{
    {
        // An earlier Lista.cds with known bytes shows that a refused listing leaves it alone.
        QFile earlier("Lista.cds");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier list");
    }
    // 0 to 20000 counts 20001 numbers, one over the limit, and the message gives that count.
    fake.dialogs().expectInform("Limite de 20.000 números ultrapassado",
                                "Numeros de rifa solicitadas = 20001. Liste no máximo 20.000 "
                                "números de rifa por vez.");
    click("RB200005");
    type(emissarControl::lastNumberBox, "20000");
    click(emissarControl::numberListButton);
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(fake.viewer().reports().empty());
    EXPECT_EQ(bytesOf("Lista.cds"), "earlier list");
}

TEST_F(NumberListTest, RangesOutsideTheNumberSpaceAreRefusedAndNothingIsTouched)
{
    {
        QFile earlier("Lista.cds");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier list");
    }
    const char* allowed = "Intervalo a emitir: digite números inteiros de 0 a 999.";
    // In order: first over last, a non-number, empty, negative, one past 999, beyond int, and the
    // int extremes. Only the reversed case has its own message, quoting both numbers.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"50", "40", "Intervalo a emitir: o primeiro número (50) é maior que o último (40)."},
        {"5", "x", allowed},
        {"", "10", allowed},
        {"-1", "10", allowed},
        {"0", "1000", allowed},
        {"0", "99999999999", allowed},
        {"-2147483648", "2147483647", allowed},
    };
    for (const auto& [first, last, message] : cases) {
        fake.dialogs().expectWarn("Zelvora", QString::fromUtf8(message));
        click("RB2005");
        type(emissarControl::firstNumberBox, first);
        type(emissarControl::lastNumberBox, last);
        click(emissarControl::numberListButton);
        EXPECT_TRUE(fake.dialogs().done()) << first << " a " << last;
    }
    EXPECT_TRUE(fake.viewer().reports().empty());
    EXPECT_EQ(bytesOf("Lista.cds"), "earlier list");
}

TEST_F(NumberListTest, AOneNumberRangePrintsThatNumberAlone)
{
    const RecordedReport& report = list("RB2005", "999", "999");
    // A single-number range is one record on one page.
    EXPECT_EQ(report.pagination.records, 1);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.pages[0].textsOf(listNumberColumn), QStringList{"999"});
    EXPECT_EQ(report.pages[0].textsOf("title"),
              QStringList{"Listagem das centenas - Modelo 200 cartelas/5 por cartela"});
}

TEST_F(NumberListTest, TheNumberOrderOfTheMainWindowMakesNoDifference)
{
    click(emissarControl::ascendingChoice);
    const std::vector<Line> ascending = linesOf(list("RB25004", "0", "9999"));
    click(emissarControl::mixedChoice);
    // The list comes from the table alone, so switching the main window's order gives identical
    // lines.
    EXPECT_EQ(linesOf(list("RB25004", "0", "9999")), ascending);
    EXPECT_EQ(ascending, expectedLines(modelNamed("RB25004"), 0, 9999));
}

TEST_F(NumberListTest, ListaCdsIsWrittenWhenThePreviewCloses)
{
    click("RB502");
    bool fileDuringPreview = true;
    // Runs while the preview is open and records whether any spelling of Lista.cds exists then.
    fake.viewer().whileOpen(
        [&](const RecordedReport&) { fileDuringPreview = fileExistsAnyCase("Lista.cds"); });
    {
        // Since this file existed, the false flag shows that the earlier list was gone before the
        // preview, not merely unwritten.
        QFile earlier("LISTA.CDS"); // any spelling is the same file
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier list");
    }
    click(emissarControl::numberListButton);
    EXPECT_FALSE(fileDuringPreview);

    Dataset written("Lista.cds");
    ASSERT_TRUE(written.open());
    // Two fields: Numero as a string of width 3 and Cartela as an integer.
    const QList<FieldDef> fields{{"Numero", FieldType::String, 3},
                                 {"Cartela", FieldType::Integer, 0}};
    EXPECT_EQ(written.fieldDefs(), fields);
    EXPECT_EQ(written.recordCount(), 100);
    const std::map<int, int> cards = cardsByNumber(modelNamed("RB502"));
    int row = 0;
    for (written.first(); !written.eof(); written.next(), ++row) {
        EXPECT_EQ(written.stringValue(u"Numero"), formatNumber(row, 2));
        // Row 0 is the number 00, stored as 100.
        EXPECT_EQ(written.intValue(u"Cartela"), cards.at(row == 0 ? 100 : row));
    }
    // The list's table is closed once the file is written.
    EXPECT_FALSE(app->numberList->table.isOpen());
}

TEST_F(NumberListTest, AMixingTableThatCannotBeReadIsReportedAndNothingIsListed)
{
    // Closed, so the listing must reopen the file and find it damaged.
    ASSERT_TRUE(form().mixingTable(1000).close());
    {
        // resolveFileName gives the spelling that exists on disk.
        QFile damaged(resolveFileName("Cart1000.cds"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a table");
    }
    fake.dialogs().expectWarn("Zelvora", "Cart1000.cds");
    click("RB2504");
    click(emissarControl::numberListButton);
    EXPECT_TRUE(fake.dialogs().done());
    EXPECT_TRUE(fake.viewer().reports().empty());
    // A table that cannot be read is reported, never rebuilt over.
    EXPECT_EQ(bytesOf(resolveFileName("Cart1000.cds")), "not a table"); // never overwritten
}

TEST_F(NumberListTest, TheLayoutEditorStillPrintsItsCardsAfterAList)
{
    click("RB20005");
    type(emissarControl::firstCardBox, "3");
    type(emissarControl::lastCardBox, "10");
    click(emissarControl::variableSheetChoice);
    // The variable sheet opens the layout editor instead of a preview, so no report yet.
    click(emissarControl::issueButton); // opens the layout editor over the selected cards
    ASSERT_TRUE(fake.viewer().reports().empty());
    click(emissarControl::numberListButton);
    ASSERT_EQ(fake.viewer().reports().size(), 1u);
    // Printed after the list, the editor still has its 8 cards, 3 to 10, first labelled "Ct.3".
    app->layoutEditor->previewCards();
    const RecordedReport& sheet = fake.viewer().last();
    EXPECT_EQ(sheet.pagination.records, 8);
    EXPECT_EQ(sheet.pages.front().textsOf("cardNumber").front(), "Ct.3");
}

// ---------------------------------------------------------------- number search

class NumberSearchTest : public NumberListTest {
protected:
    QString search(const char* model, const QString& typed)
    {
        click(model);
        click(emissarControl::numberSearchButton);
        type(emissarControl::searchedNumberBox, typed);
        click(emissarControl::findCardButton);
        return control<QLabel>(emissarControl::searchAnswer)->text();
    }
    // The answer label's text for a card, e.g. "Cartela :12".
    static QString found(int card) { return "Cartela :" + QString::number(card); }
    static QString notFound() { return "Número não encontrado em nenhuma cartela"; }
};

TEST_F(NumberSearchTest, AnswersWithTheCardOfTheMixingTable)
{
    const std::map<int, int> cards100 = cardsByNumber(modelNamed("RB1001"));
    // Both "0" and "00" mean the number stored as 100.
    for (const char* typed : {"0", "00"})
        EXPECT_EQ(search("RB1001", typed), found(cards100.at(100))) << typed;
    EXPECT_EQ(search("RB1001", "007"), found(cards100.at(7)));

    // A number held by NumeroB of one of the first 50 cards.
    Dataset cart100;
    openMixingTable(cart100, modelNamed("RB502"));
    ASSERT_TRUE(cart100.locate(u"Cartela", 12));
    // Row 12's second number taken modulo 100 is what a user types for it.
    const int onB = cart100.intValue(u"NumeroB");
    EXPECT_EQ(search("RB502", QString::number(onB % 100)), found(12));

    // NumeroA of a row beyond the model's 50 cards holds a number that one of the 50 carries
    // as NumeroB: that card is the answer, never the row beyond.
    ASSERT_TRUE(cart100.locate(u"Cartela", 77));
    const int beyond = cart100.intValue(u"NumeroA");
    // The map skips rows over the model's cards, so the card it gives is the one that counts.
    const int card = cardsByNumber(modelNamed("RB502")).at(beyond);
    EXPECT_LE(card, 50);
    EXPECT_EQ(search("RB502", QString::number(beyond % 100)), found(card));

    const std::map<int, int> cards5 = cardsByNumber(modelNamed("RB200005"));
    EXPECT_EQ(search("RB200005", "99999"), found(cards5.at(99999)));
}

TEST_F(NumberSearchTest, NumbersOnNoCardAreNotFound)
{
    const std::map<int, int> cards = cardsByNumber(modelNamed("RB3333"));
    int missing = 0;
    // Finds the first stored value from 1 to 1000 on no card; the % 1000 turns 1000 into the typed
    // 0.
    for (int v = 1; v <= 1000 && missing == 0; ++v)
        if (!cards.count(v))
            missing = v;
    ASSERT_NE(missing, 0);
    EXPECT_EQ(search("RB3333", QString::number(missing % 1000)), notFound());
}

TEST_F(NumberSearchTest, EnterSearchesAndScreenReadersReadTheAnswer)
{
    const std::map<int, int> cards = cardsByNumber(modelNamed("RB2005"));
    click("RB2005");
    click(emissarControl::numberSearchButton);
    type(emissarControl::searchedNumberBox, "123");
    // Enter in the box runs the search without the button.
    pressKey(emissarControl::searchedNumberBox, Qt::Key_Return);
    QLabel* answer = control<QLabel>(emissarControl::searchAnswer);
    EXPECT_EQ(answer->text(), found(cards.at(123)));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(answer);
    ASSERT_NE(accessible, nullptr);
    // Screen readers get the answer as the label's name and a fixed description.
    EXPECT_EQ(accessible->text(QAccessible::Name), answer->text());
    EXPECT_EQ(accessible->text(QAccessible::Description), "Resultado da pesquisa");
}

TEST_F(NumberSearchTest, ANumberOutsideTheModelsNumbersIsRefusedWithTheAllowedRange)
{
    // 1000 is how the table stores 000: typed, it is not a number of a 000 to 999 model.
    for (const char* typed : {"", " ", "12a", "1.5", "-5", "1000", "2147483647", "99999999999"}) {
        fake.dialogs().expectWarn("Zelvora", "Número: digite um número inteiro de 000 a 999.");
        // A refused number leaves the answer empty.
        EXPECT_EQ(search("RB3333", typed), "") << typed;
        EXPECT_TRUE(fake.dialogs().done()) << typed;
    }
}

TEST_F(NumberSearchTest, TheSameCardInAscendingAndMixedOrderAndTheTableIsLeftClosed)
{
    click(emissarControl::ascendingChoice);
    const QString ascending = search("RB33333", "1234");
    click(emissarControl::mixedChoice);
    EXPECT_EQ(search("RB33333", "1234"), ascending);
    EXPECT_EQ(ascending.left(9), "Cartela :");
    // RB33333 searches the 10000 table, which must be closed and unfiltered afterwards.
    EXPECT_FALSE(form().mixingTable(10000).isOpen());
    EXPECT_FALSE(form().mixingTable(10000).isFiltered());
    EXPECT_EQ(form().mixingTable(10000).filter(), "");
    // Issuing still finds its table afterwards.
    type(emissarControl::firstCardBox, "1");
    type(emissarControl::lastCardBox, "4");
    click(emissarControl::issueButton);
    EXPECT_EQ(fake.viewer().last().pagination.records, 4);
}
