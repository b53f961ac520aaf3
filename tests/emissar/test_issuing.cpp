#include "EmissarFixture.h"

#include "CardNumbers.h"
#include "Catalogue.h"
#include "CodePage.h"
#include "Dataset.h"
#include "PdfExport.h"

#include <QRegularExpression>

#include <map>

using namespace zelvora;

namespace {

// The numbers lines a mixing table file holds, by card.
std::map<int, QString> textsInFile(const QString& file)
{
    Dataset t(file);
    EXPECT_TRUE(t.open());
    std::map<int, QString> texts;
    for (t.first(); !t.eof(); t.next()) {
        if (!t.isNull(u"Texto"))
            texts[t.intValue(u"Cartela")] = t.stringValue(u"Texto");
    }
    return texts;
}

// The card numbers printed at the bottom right of each card of a page.
QStringList cardsOn(const report::PageContent& page) { return page.textsOf("NumCar2"); }

int pdfPageCount(const QByteArray& pdf)
{
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

} // namespace

class IssuingTest : public EmissarTest {
protected:
    void SetUp() override
    {
        EmissarTest::SetUp();
        start();
    }

    void issue(const char* model, const QString& first, const QString& last,
               const char* order = "RBNaOrdem", const char* perSheet = "RButton4")
    {
        click(model);
        type("EditIn", first);
        type("EditFim", last);
        click(order);
        click(perSheet);
        click("ButtonEmite");
    }
};

TEST_F(IssuingTest, AscendingNumbersLinesUseTheSeparatorOfTheDigitWidth)
{
    struct Case {
        const char* model;
        const char* first;
        const char* last;
        const char* file;
        int card;
        const char* line;
    };
    const Case cases[] = {
        {"RB20005", "1", "2000", "Cart10000.cds", 17, "0017     2017     4017     6017     8017"},
        {"RB20005", "1", "2000", "Cart10000.cds", 2000, "2000     4000     6000     8000     0000"},
        {"RB502", "1", "50", "Cart100.cds", 50, "50     00"},
        {"RB2504", "1", "250", "Cart1000.cds", 1, "001     251     501     751"},
        {"RB200005", "1", "3", "Cart100000.cds", 1, "00001   20001   40001   60001   80001"},
        {"RB250004", "1", "3", "Cart100000.cds", 1, "00001    25001    50001    75001"},
        {"RB1000001", "99990", "100000", "Cart100000.cds", 100000, "00000"},
        {"RB100001", "9999", "10000", "Cart10000.cds", 9999, "9999"},
    };
    for (const Case& c : cases) {
        issue(c.model, c.first, c.last);
        EXPECT_EQ(textsInFile(c.file)[c.card], QString::fromLatin1(c.line)) << c.model;
    }
}

TEST_F(IssuingTest, MixedNumbersLinesTakeTheCardsRowOfTheMixingTable)
{
    issue("RB3333", "1", "333", "RBAlea");
    Dataset table("Cart1000.cds");
    ASSERT_TRUE(table.open());
    const MixingRows rows = mixingRowsOf(table.data());
    const std::map<int, QString> texts = textsInFile("Cart1000.cds");
    ASSERT_EQ(texts.size(), 333u);
    for (int card : {1, 2, 200, 333}) {
        const auto numbers = mixedNumbers(rows, card, 3);
        ASSERT_TRUE(numbers);
        const QStringList parts = texts.at(card).split("     ");
        ASSERT_EQ(parts.size(), 3) << texts.at(card).toStdString();
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(parts[j], formatNumber((*numbers)[size_t(j)], 3));
    }
    // Issuing again in ascending order prints the other order.
    issue("RB3333", "1", "1");
    EXPECT_EQ(textsInFile("Cart1000.cds").at(1), "001     334     667");
}

TEST_F(IssuingTest, SheetsShowTheSelectedCardsAndTheTableIsReleasedAfterwards)
{
    QString filterDuringPreview;
    fake.viewer().whileOpen([&](const RecordedReport&) {
        EXPECT_TRUE(form().TableCart.isFiltered());
        filterDuringPreview = form().TableCart.filter();
    });
    issue("RB20005", "1", "13", "RBNaOrdem", "RButton6");

    EXPECT_EQ(filterDuringPreview, "cartela <= 2000 and cartela >= 1 and cartela <= 13");
    const RecordedReport& shown = fake.viewer().last();
    ASSERT_EQ(shown.pagination.pageCount, 3);
    EXPECT_EQ(cardsOn(shown.pages[0]), QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(cardsOn(shown.pages[1]), QStringList({"7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(cardsOn(shown.pages[2]), QStringList({"13"}));
    EXPECT_EQ(shown.pages[0].textsOf("Numeros").first(), "0001     2001     4001     6001     8001");
    EXPECT_EQ(shown.pages[0].textsOf("QRDBText1").first(), "1");
    EXPECT_FALSE(form().TableCart.isOpen());
    EXPECT_FALSE(form().TableCart.isFiltered());
}

TEST_F(IssuingTest, CardsPerSheetSetTheBandAndItsParts)
{
    // Top of the second card's numbers and footer on the page: top margin 7 mm, then one band.
    const double top = 7.0 * report::pixelsPerMm;
    struct Case {
        const char* button;
        int perPage;
        int band;
        int numbersTop;
        int footerTop;
    };
    for (const Case& c : {Case{"RButton4", 4, 264, 218, 247}, Case{"RButton5", 5, 210, 166, 195},
                          Case{"RButton6", 6, 174, 128, 157}}) {
        issue("RB20005", "1", "20", "RBNaOrdem", c.button);
        const report::PageContent& page = fake.viewer().last().pages[0];
        EXPECT_EQ(int(page.recNos.size()), c.perPage) << c.button;
        std::vector<QRectF> numbers, footers;
        for (const report::PlacedItem& item : page.items) {
            if (item.recNo == 2 && item.name == "Numeros")
                numbers.push_back(item.rect);
            if (item.recNo == 2 && item.name == "QRLabelAR")
                footers.push_back(item.rect);
        }
        ASSERT_EQ(numbers.size(), 1u);
        ASSERT_EQ(footers.size(), 1u);
        EXPECT_NEAR(numbers[0].top(), top + c.band + c.numbersTop, 0.01) << c.button;
        EXPECT_NEAR(footers[0].top(), top + c.band + c.footerTop, 0.01) << c.button;
    }
}

TEST_F(IssuingTest, IntervalsOutsideTheModelAreRefusedAndNothingChanges)
{
    // An earlier run leaves its texts in the mixing table: a refused interval must not print
    // them, nor rewrite any card.
    issue("RB20005", "1", "2000", "RBAlea");
    const std::map<int, QString> earlier = textsInFile("Cart10000.cds");
    const size_t previews = fake.viewer().reports().size();

    struct Case {
        const char* first;
        const char* last;
        const char* message;
        const char* box; // the box whose text is selected for typing again
    };
    const char* allowed = "Intervalo das cartelas: digite números inteiros de 1 a 2000.";
    for (const Case& c : {
             Case{"abc", "3", allowed, "EditIn"},
             Case{"", "10", allowed, "EditIn"},
             Case{"3", "x", allowed, "EditFim"},
             Case{"0", "10", allowed, "EditIn"},
             Case{"-1", "10", allowed, "EditIn"},
             Case{"1", "99999999999", allowed, "EditFim"},
             Case{"1", "2001", allowed, "EditFim"},
             Case{"1", "1.5", allowed, "EditFim"},
             Case{"5", "3", "Intervalo das cartelas: o primeiro número (5) é maior que o último (3).",
                  "EditIn"},
         }) {
        fake.dialogs().expectWarn("Zelvora", QString::fromUtf8(c.message));
        issue("RB20005", c.first, c.last, "RBNaOrdem");
        EXPECT_TRUE(fake.dialogs().done()) << c.first << " a " << c.last;
        EXPECT_EQ(fake.viewer().reports().size(), previews) << c.first << " a " << c.last;
        EXPECT_EQ(edit(c.box)->selectedText(), edit(c.box)->text()) << c.first << " a " << c.last;
    }
    EXPECT_EQ(textsInFile("Cart10000.cds"), earlier);
    EXPECT_FALSE(form().TableCart.isOpen());
}

TEST_F(IssuingTest, IntervalEdges)
{
    issue("RB20005", " 7 ", "7");
    EXPECT_EQ(cardsOn(fake.viewer().last().pages[0]), QStringList{"7"});

    QString filter;
    fake.viewer().whileOpen([&](const RecordedReport&) { filter = form().TableCart.filter(); });
    issue("RB1000001", "99990", "100000");
    EXPECT_EQ(filter, "cartela >= 99990 and cartela <= 100000");
    EXPECT_EQ(fake.viewer().last().pagination.records, 11);
}

TEST_F(IssuingTest, PresenceFlagsFollowTheNumbersPerCard)
{
    const std::pair<const char*, std::array<bool, 4>> cases[] = {
        {"RB100001", {false, false, false, false}},
        {"RB5002", {true, false, false, false}},
        {"RB3333", {true, true, false, false}},
        {"RB250004", {true, true, true, false}},
        {"RB2005", {true, true, true, true}},
    };
    for (const auto& [model, flags] : cases) {
        issue(model, "1", "1");
        EXPECT_EQ(form().presence, flags) << model;
    }
}

TEST_F(IssuingTest, RodapeTxtReplacesTheTypedFooterAtEveryIssuing)
{
    type("EditRod", "Digitado");
    leave("EditRod");
    issue("RB20005", "1", "1");
    EXPECT_EQ(fake.viewer().last().pages[0].textsOf("QRLabelAR"), QStringList({"Digitado"}));

    QFile f("RODAPE.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(toCp1252(u"Festa junina 2027\r\nresto"));
    f.close();
    issue("RB20005", "1", "1");
    EXPECT_EQ(fake.viewer().last().pages[0].textsOf("QRLabelAR"), QStringList({"Festa junina 2027"}));
    EXPECT_EQ(text("EditRod"), "Digitado"); // the box keeps what was typed
}

TEST_F(IssuingTest, SheetsExportToAPdfWithOnePagePerSheet)
{
    Status exported = Status::fail("not exported");
    fake.viewer().whileOpen([&](const RecordedReport&) {
        exported = report::exportPdf(formCart().QuickRep1, "cartelas.pdf", {});
    });
    issue("RB20005", "1", "13", "RBNaOrdem", "RButton6");
    ASSERT_TRUE(exported) << exported.message().toStdString();
    const QByteArray pdf = bytesOf("cartelas.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPageCount(pdf), 3);
}
