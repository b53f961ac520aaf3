/*
 * Tests PrintOrders, which keeps, for each card count, runs of cards with the order (Ascending or
 * Mixed) they were last printed in. Recording a range overwrites what it covers, and neighbouring
 * runs of one order are joined. Further tests cover the file round trip, refusal of files whose
 * rows break a rule, and the text form of the runs.
 */
#include "PrintOrders.h"

#include "CdsFormat.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

// Short names keep the case tables on one line each.
constexpr NumberOrder A = NumberOrder::Ascending;
constexpr NumberOrder M = NumberOrder::Mixed;

} // namespace

// The last order printed for a card wins; neighbours of one order are one run.
TEST(PrintOrders, LastOrderPrintedForACardWins)
{
    // printed lists the ranges recorded in turn, as (first, last, order); runs is what must remain
    // afterwards.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, NumberOrder>> printed;
        std::vector<PrintedRun> runs;
    };
    const Case cases[] = {
        {"one run", {{1, 500, A}}, {{1, 500, A}}},
        {"inside an earlier run",
         {{1, 2000, M}, {300, 400, A}},
         {{1, 299, M}, {300, 400, A}, {401, 2000, M}}},
        {"over the end of one and the start of another",
         {{1, 100, A}, {101, 200, M}, {50, 150, M}},
         {{1, 49, A}, {50, 200, M}}},
        {"neighbours of one order joined", {{1, 10, A}, {21, 30, A}, {11, 20, A}}, {{1, 30, A}}},
        {"reprinted in the other order covers all", {{5, 9, A}, {1, 20, M}}, {{1, 20, M}}},
    };
    for (const Case& c : cases) {
        PrintOrders orders;
        for (const auto& [first, last, order] : c.printed)
            orders.record(2000, first, last, order);
        EXPECT_EQ(orders.runsOf(2000), c.runs) << c.name;
        // Recording under 2000 cards leaves every other card count empty.
        EXPECT_TRUE(orders.runsOf(1000).empty()) << c.name;
    }
}

TEST(PrintOrders, ChosenCardsAreRecordedAsTheirRuns)
{
    PrintOrders orders;
    orders.record(250, 1, 250, M);
    // Cards given out of order: 230–233 join into one run, while 17 stands alone and splits the
    // Mixed run around it.
    orders.record(250, std::vector<int>{233, 17, 230, 231, 232}, A);
    EXPECT_EQ(orders.runsOf(250),
              (std::vector<PrintedRun>{
                  {1, 16, M}, {17, 17, A}, {18, 229, M}, {230, 233, A}, {234, 250, M}}));
    EXPECT_EQ(orders.orderOf(250, 17), A);
    EXPECT_EQ(orders.orderOf(250, 18), M);
    EXPECT_EQ(orders.orderOf(250, 233), A);
    // A card past the count, or a count never recorded, has no order.
    EXPECT_EQ(orders.orderOf(250, 251), std::nullopt);
    EXPECT_EQ(orders.orderOf(2000, 17), std::nullopt);
}

TEST_F(TempFolder, PrintOrdersFileReadsBackWhatWasWritten)
{
    PrintOrders none;
    // A fresh folder has no file yet; reading it succeeds with no orders.
    ASSERT_TRUE(PrintOrders::readFile(PrintOrders::fileName(), none));
    EXPECT_TRUE(none.empty());

    PrintOrders orders;
    orders.record(2000, 1, 500, A);
    orders.record(2000, 501, 2000, M);
    orders.record(250, 1, 250, A);
    ASSERT_TRUE(orders.writeFile(PrintOrders::fileName()));
    PrintOrders read;
    // The literal name must be what fileName() gives.
    ASSERT_TRUE(PrintOrders::readFile(QStringLiteral("ordemcartelas.CDS"), read));
    EXPECT_EQ(read, orders);
}

TEST_F(TempFolder, PrintOrdersFileThatHoldsNoOrdersIsRefusedByName)
{
    // Writes a one-row table in the PrintOrders layout: card count, first card, last card, order
    // text.
    const auto fileWith = [](int cards, int first, int last, const char* order) {
        PrintOrders orders;
        TableData table = orders.table();
        const int row = table.appendRow();
        table.setInt(0, row, cards);
        table.setInt(1, row, first);
        table.setInt(2, row, last);
        table.setString(3, row, QString::fromLatin1(order));
        writeFile(PrintOrders::fileName(), writeCds(table));
    };
    struct Case {
        int cards, first, last;
        const char* order;
    };
    // Each row breaks one rule the reader checks. The last card 2001 is past 2000, the first card
    // is 0, first 9 is after last 5, the count is 1999, and the order text is not one of the two
    // known ones.
    for (const Case& c : {Case{2000, 1, 2001, "crescente"}, Case{2000, 0, 5, "misturada"},
                          Case{2000, 9, 5, "misturada"}, Case{1999, 1, 5, "crescente"},
                          Case{2000, 1, 5, "aleatória"}}) {
        fileWith(c.cards, c.first, c.last, c.order);
        PrintOrders read;
        const Status s = PrintOrders::readFile(PrintOrders::fileName(), read);
        ASSERT_FALSE(s) << c.cards << ' ' << c.first << '-' << c.last << ' ' << c.order;
        EXPECT_TRUE(s.message().contains(PrintOrders::fileName())) << s.message().toStdString();
        // A refused file leaves nothing recorded.
        EXPECT_TRUE(read.empty());
    }
    writeFile(PrintOrders::fileName(), "not a table");
    PrintOrders read;
    EXPECT_FALSE(PrintOrders::readFile(PrintOrders::fileName(), read));
}

TEST(PrintOrders, RunsTextReadsBack)
{
    const std::vector<PrintedRun> runs{{1, 1, A}, {2, 500, M}, {501, 2000, A}};
    // A one-card run is written as its number alone, others as first-last, then the order word;
    // runs are joined by "; ".
    EXPECT_EQ(printedRunsText(runs),
              QStringLiteral("1 crescente; 2-500 misturada; 501-2000 crescente"));
    EXPECT_EQ(printedRunsOf(printedRunsText(runs), 2000), runs);
    // Empty text is an empty list, not a refusal.
    EXPECT_EQ(printedRunsOf(u"", 2000), std::vector<PrintedRun>{});
    // Each is refused: no order, last past 2000, first 0, not a number, reversed range, unknown
    // order.
    for (const char* bad : {"1-500", "1-2001 crescente", "0-5 misturada", "x-5 misturada",
                            "5-1 crescente", "1-5 outra"})
        EXPECT_EQ(printedRunsOf(QString::fromLatin1(bad), 2000), std::nullopt) << bad;
}
