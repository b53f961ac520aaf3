// The issuing core without any window: what the batch and the windows share.
#include "BatchJob.h"
#include "BatchRun.h"
#include "CardLayoutFile.h"
#include "Catalogue.h"
#include "IssuedCardRecords.h"
#include "PdfText.h"
#include "TableData.h"
#include "TempFolder.h"

#include <QGuiApplication>
#include <QTextStream>

using namespace zelvora;

namespace {

// A table of the mixing table's card and numbers line columns, rows in the order given.
TableData cardRows(const std::vector<std::pair<int, QString>>& rows)
{
    // Column 0 holds the card number and column 1 its numbers line, up to 50 characters.
    TableData data;
    data.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
                 {QStringLiteral("Texto"), FieldType::String, 50}});
    for (const auto& [card, line] : rows) {
        const int row = data.appendRow();
        data.setInt(0, row, card);
        data.setString(1, row, line);
    }
    return data;
}

} // namespace

class IssuingCoreTest : public TempFolder {};

TEST_F(IssuingCoreTest, TheBatchPrintsWithoutAnyWindowOrWidgetApplication)
{
    // Arguments as given on a command line: a PDF path, a model, cards 1 to 8, codes and a new
    // folder.
    BatchArguments read = readBatchArguments(
        {QStringLiteral("--pdf"), QDir::current().filePath(QStringLiteral("cartelas.pdf")),
         QStringLiteral("--model"), QStringLiteral("2000x5"), QStringLiteral("--cards"),
         QStringLiteral("1-8"), QStringLiteral("--codes"), QStringLiteral("--nova-pasta"),
         QDir::current().filePath(QStringLiteral("rifa"))});
    ASSERT_TRUE(read.job) << read.mistake.toStdString();
    QString said;
    QTextStream messages(&said);
    // Messages are collected in said so a failure prints what the batch reported.
    EXPECT_EQ(runBatchJob(*read.job, messages, false), batchExit::written) << said.toStdString();
    // The running application must not be a widget application, and no window may exist.
    EXPECT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    EXPECT_TRUE(QGuiApplication::allWindows().isEmpty());

    const std::vector<PdfPage> pages = readPdfText(QStringLiteral("../cartelas.pdf"));
    // 8 cards give two pages, so the first page holds cards 1 to 4.
    ASSERT_EQ(pages.size(), 2u);
    QStringList words;
    for (const PdfWord& word : pages[0].words)
        words << word.text;
    for (const char* card : {"1", "2", "3", "4"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(card))) << card;
}

TEST_F(IssuingCoreTest, RecordsReadTheirRowsInPrintingOrderAndMakeCodesOnlyWithAKey)
{
    const TableData table = cardRows({{1, "0001 2001"}, {2, "0002 2002"}, {3, "0003 2003"}});
    const RaffleModel& model = *modelByControlName(u"RB20005");
    // Records follow the order {2, 0}: record 1 is row 2 (card 3) and record 2 is row 0 (card 1).
    const IssuedCardRecords plain(table, {2, 0}, model, QByteArray(), false);
    ASSERT_EQ(plain.count(), 2);
    EXPECT_EQ(plain.text(1, cardField::card), "3");
    EXPECT_EQ(plain.text(1, u"TEXTO"), "0003 2003"); // fields by name, in any case
    EXPECT_EQ(plain.text(2, cardField::numbers), "0001 2001");
    // Codes are off here, so the check code is empty.
    EXPECT_EQ(plain.text(1, cardField::checkCode), "");
    EXPECT_EQ(plain.text(3, cardField::card), ""); // beyond the records
    // Record 2 gives card 1, record 1 gives card 3, and record 7, beyond the count, gives nothing.
    EXPECT_EQ(plain.cardsOf({2, 1, 7}), (std::vector<int>{1, 3}));

    // Order {0, 1}: record 1 is card 1, record 2 card 2, with codes on.
    const IssuedCardRecords coded(table, {0, 1}, model, QByteArray(32, 'k'), true);
    const QString first = coded.text(1, cardField::checkCode);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(coded.text(2, cardField::checkCode), first); // each card its own
    // Asking again for the same card returns the same code.
    EXPECT_EQ(coded.text(1, cardField::checkCode), first);
    EXPECT_TRUE(coded.text(1, cardField::qrCode).contains(u":1:")) << coded.text(1, cardField::qrCode).toStdString();
}

TEST_F(IssuingCoreTest, TheLayoutFileKeepsBoxesGridAndStubAcrossAWrite)
{
    // Read with no layout file present, giving the defaults of 2 columns and 5 rows without a
    // notice.
    const LayoutStart designed = readLayoutFile(); // no file: the defaults
    EXPECT_TRUE(designed.notice.isEmpty());
    EXPECT_EQ(designed.layout.columns, 2);
    EXPECT_EQ(designed.layout.rows, 5);

    CardLayout placed = designed.layout;
    placed.columns = 3;
    placed.rows = 4;
    placed.stubSuppressed = true;
    placed.boxes = defaultBoxPlaces(cardInside(3, 4));
    // One box moved away from its default place, so the round trip must keep a moved position.
    placed.boxes[cardBox::cardNumber].moveTopLeft({40, 41}); // placed by the user
    ASSERT_TRUE(writeLayoutFile(placed));

    const LayoutStart read = readLayoutFile();
    EXPECT_TRUE(read.notice.isEmpty()) << read.notice.toStdString();
    EXPECT_EQ(read.layout.columns, 3);
    EXPECT_EQ(read.layout.rows, 4);
    EXPECT_TRUE(read.layout.stubSuppressed);
    EXPECT_EQ(read.layout.boxes, placed.boxes);
}

TEST_F(IssuingCoreTest, ADamagedLayoutFileGivesTheDefaultsAndSaysSo)
{
    // A file that is not a layout table.
    writeFile(layoutFileName, "not a table");
    const LayoutStart read = readLayoutFile();
    EXPECT_TRUE(read.notice.contains(u"posições iniciais")) << read.notice.toStdString();
    EXPECT_EQ(read.layout.boxes, defaultBoxPlaces(cardInside(2, 5)));
}

TEST_F(IssuingCoreTest, PrintedBoxesFollowTheModelTheStubAndTheCodes)
{
    struct Case {
        int numbers;
        bool stubSuppressed, codes, qrCodes;
        int printed; // boxes that print
    };
    // Each case gives how many numbers the card has, the stub and code switches, and how many
    // boxes print; for example, suppressing the stub halves 12 to 6.
    const Case cases[] = {
        {1, false, false, false, 4},  {5, false, false, false, 12}, {5, true, false, false, 6},
        {3, false, true, false, 10},  {3, false, true, true, 11},   {3, true, true, true, 6},
    };
    for (const Case& c : cases) {
        CardLayout layout;
        layout.stubSuppressed = c.stubSuppressed;
        choosePrintedBoxes(layout, c.numbers, c.codes, c.qrCodes);
        EXPECT_EQ(std::count(layout.printed.begin(), layout.printed.end(), true), c.printed)
            << c.numbers << c.stubSuppressed << c.codes << c.qrCodes;
        // The first number and the card number print in every case listed.
        EXPECT_TRUE(layout.printed[cardBox::firstNumber]);
        EXPECT_TRUE(layout.printed[cardBox::cardNumber]);
    }
}

TEST_F(IssuingCoreTest, PrintedBoxesOffTheCardAreBroughtInsideAndNamed)
{
    CardLayout layout;
    layout.boxes = defaultBoxPlaces(cardInside(2, 5));
    choosePrintedBoxes(layout, 5, false, false);
    layout.boxes[cardBox::cardNumber].moveTopLeft({900, 10});
    // Moved off the card too, but it does not print, so it must stay where it was put.
    layout.boxes[cardBox::qrCode].moveTopLeft({900, 10}); // not printed: left alone
    const QString notice = bringBoxesInside(layout);
    EXPECT_TRUE(notice.contains(u"\"Cartela\"")) << notice.toStdString();
    EXPECT_FALSE(notice.contains(u"QR code"));
    // The card number box now lies wholly inside a 2 by 5 card.
    EXPECT_TRUE(QRect(QPoint(), cardInside(2, 5)).contains(layout.boxes[cardBox::cardNumber]));
    EXPECT_EQ(layout.boxes[cardBox::qrCode].topLeft(), QPoint(900, 10));
    // A second pass finds nothing outside and returns an empty notice.
    EXPECT_TRUE(bringBoxesInside(layout).isEmpty()); // nothing left outside
}
