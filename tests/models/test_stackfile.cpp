/*
 * Tests printing merge files several cards per sheet. stackOrder(n, k) gives the source rows so
 * that each sheet takes one row from each of k piles, and cutting the printed stack yields piles
 * of consecutive rows. stackFileName names the output. stackContent rewrites a merge file's rows
 * in that order under its header. mergeFileLines splits a file into lines, taking any line ending,
 * dropping blank lines at the end and refusing files past the line-count and line-length limits.
 */
#include "StackFile.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace zelvora;

namespace {

// The source rows in stack order as "1,51,101,...".
std::string joined(const std::vector<int>& rows, size_t from, size_t count)
{
    // Takes rows [from, from + count), cut off at the end of the vector.
    std::string s;
    for (size_t i = from; i < from + count && i < rows.size(); ++i)
        s += (s.empty() ? "" : ",") + std::to_string(rows[i]);
    return s;
}

// Each row is just its number, so the output order can be read off directly.
QByteArray sourceOf(int rows, const char* header = "Cartela;MixA;OrdA;")
{
    QByteArray bytes = QByteArray(header) + "\r\n";
    for (int r = 1; r <= rows; ++r)
        bytes += QByteArray::number(r) + ";\r\n";
    return bytes;
}

} // namespace

TEST(StackOrder, SheetsTakeOneRowFromEachPile)
{
    const std::vector<int> order = stackOrder(2000, 4);
    // 2000 rows, 4 per sheet, gives piles of 500: sheet 1 holds 1, 501, 1001, 1501, and the last
    // sheet 500, 1000, 1500, 2000.
    EXPECT_EQ(joined(order, 0, 8), "1,501,1001,1501,2,502,1002,1502");
    EXPECT_EQ(joined(order, 1996, 4), "500,1000,1500,2000");
    EXPECT_EQ(joined(stackOrder(200, 4), 0, 4), "1,51,101,151");
    EXPECT_EQ(joined(stackOrder(200, 4), 196, 4), "50,100,150,200");
    // 333 = 4 × 83 + 1, so pile 1 holds 84 rows and the others 83. The piles start at 1, 85, 168
    // and 251.
    EXPECT_EQ(joined(stackOrder(333, 4), 0, 4), "1,85,168,251");
    // The 83rd sheet holds 83, 167, 250, 333, and the 84th holds only 84.
    EXPECT_EQ(joined(stackOrder(333, 4), 328, 5), "83,167,250,333,84");
    // Fewer rows than a sheet holds make a single partial sheet.
    EXPECT_EQ(joined(stackOrder(3, 4), 0, 3), "1,2,3");
    EXPECT_TRUE(stackOrder(0, 4).empty());
}

// Whatever n and k: every row once, every sheet but the last full, and after cutting each pile
// holds consecutive rows from the top sheet down.
TEST(StackOrder, EveryRowOnceAndEachPileConsecutive)
{
    // Cases where k equals n, k exceeds n, and k is large against n.
    for (auto [n, k] : {std::pair{333, 4}, {250, 3}, {2000, 4}, {7, 7}, {3, 4}, {101, 50},
                        {100000, 6}, {5, 2}}) {
        SCOPED_TRACE(testing::Message() << n << " rows, " << k << " per sheet");
        const std::vector<int> order = stackOrder(n, k);
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> all(static_cast<size_t>(n));
        std::iota(all.begin(), all.end(), 1);
        ASSERT_EQ(sorted, all);

        // Pile p collects order[t] for every t with t % k == p, from the top sheet down.
        std::map<int, std::vector<int>> piles; // position on the sheet -> rows, top sheet first
        for (size_t t = 0; t < order.size(); ++t)
            piles[int(t % size_t(k))].push_back(order[t]);
        // Each pile must continue where the previous one ended, so laying the piles in order gives
        // 1..n.
        int expectedFirst = 1;
        for (const auto& [position, rows] : piles) {
            EXPECT_EQ(rows.front(), expectedFirst) << "pile " << position + 1;
            for (size_t i = 1; i < rows.size(); ++i)
                ASSERT_EQ(rows[i], rows[i - 1] + 1) << "pile " << position + 1;
            expectedFirst = rows.back() + 1;
        }
        // Piles differ by at most one row, the longer ones first.
        EXPECT_LE(piles.begin()->second.size() - piles.rbegin()->second.size(), 1u);
    }
}

TEST(StackOrder, PilesOfThreeHundredThirtyThreeCardsWithFourPerSheet)
{
    const std::vector<int> order = stackOrder(333, 4);
    std::vector<size_t> sizes(4);
    for (size_t t = 0; t < order.size(); ++t)
        ++sizes[t % 4];
    // Only position 1 gets the extra row of 333 = 4 × 83 + 1.
    EXPECT_EQ(sizes, (std::vector<size_t>{84, 83, 83, 83}));
    EXPECT_EQ(joined(order, 332, 1), "84"); // the last sheet holds only position 1
}

TEST(StackFileName, SourceWithoutExtensionThenPAndCardsPerSheet)
{
    // The ".CSV" extension is dropped, then "P", the cards per sheet and ".CSV" are added.
    EXPECT_EQ(stackFileName("RIFA2000.CSV", 4), "RIFA2000P4.CSV");
    EXPECT_EQ(stackFileName("RIFA333.CSV", 6), "RIFA333P6.CSV");
    EXPECT_EQ(stackFileName("RIF5000.CSV", 50), "RIF5000P50.CSV");
}

TEST(StackContent, KeepsTheHeaderAndEndsEveryLineWithCrLf)
{
    QByteArray out;
    ASSERT_TRUE(stackContent(sourceOf(8, "Cartela;MixA;OrdA"), 4, "X.CSV", out));
    // 8 rows with 4 per sheet make piles of 2: sheet 1 is 1, 3, 5, 7 and sheet 2 is 2, 4, 6, 8.
    // The header is copied as it is, with a CR LF added.
    EXPECT_EQ(out, "Cartela;MixA;OrdA\r\n1;\r\n3;\r\n5;\r\n7;\r\n2;\r\n4;\r\n6;\r\n8;\r\n");

    // Lines ended by LF alone, and a last line without an ending, are lines all the same.
    ASSERT_TRUE(stackContent("H\n1;\n2;\n3;\n4;", 2, "X.CSV", out));
    // 4 rows with 2 per sheet: piles 1–2 and 3–4 give 1, 3, 2, 4.
    EXPECT_EQ(out, "H\r\n1;\r\n3;\r\n2;\r\n4;\r\n");

    ASSERT_TRUE(stackContent("H\r\n", 2, "X.CSV", out));
    EXPECT_EQ(out, "H\r\n");
}

TEST(StackContent, RefusesWhatTheLineTableCannotHold)
{
    QByteArray out = "untouched";
    const QByteArray seventy(70, 'x');
    // A 70-character line is the longest accepted.
    EXPECT_TRUE(stackContent("H\r\n" + seventy + "\r\n", 2, "X.CSV", out));

    const Status tooLong = stackContent("H\r\n1;\r\n" + seventy + "x\r\n", 2, "RIFA200.CSV", out);
    ASSERT_FALSE(tooLong);
    EXPECT_TRUE(tooLong.message().contains("RIFA200.CSV"));
    EXPECT_TRUE(tooLong.message().contains("linha 3"));

    // A header and 100000 rows is the most accepted.
    EXPECT_TRUE(stackContent(sourceOf(100000), 4, "X.CSV", out));
    EXPECT_EQ(out.count("\r\n"), 100001);
    // One more row is refused, and the message gives the limit.
    const Status tooMany = stackContent(sourceOf(100001), 4, "RIFA.CSV", out);
    ASSERT_FALSE(tooMany);
    EXPECT_TRUE(tooMany.message().contains("100001 linhas"));

    // An empty source is refused.
    EXPECT_FALSE(stackContent("", 4, "X.CSV", out));
}

// A merge file edited on another system: each line ending, and blank lines at the end.
TEST(MergeFileLines, TakesEveryLineEndingAndLeavesOutBlankLinesAtTheEnd)
{
    struct Case {
        const char* what;
        QByteArray source;
        QList<QByteArray> lines;
    };
    // Expected lines are held as owned byte arrays, for comparison with the views mergeFileLines
    // returns.
    const QList<QByteArray> three{"H", "1;", "2;"};
    const Case cases[] = {
        {"CR LF", "H\r\n1;\r\n2;\r\n", three},
        {"LF", "H\n1;\n2;\n", three},
        {"CR", "H\r1;\r2;\r", three},
        {"mixed endings", "H\r1;\n2;\r\n", three},
        {"no ending on the last line", "H\r1;\r2;", three},
        {"one blank line at the end", "H\r\n1;\r\n2;\r\n\r\n", three},
        {"blank lines of each ending at the end", "H\r\n1;\r\n2;\r\n\n\r\r\n", three},
        {"spaces and tabs at the end", "H\n1;\n2;\n  \t\n \n", three},
        {"a blank line between rows stays", "H\r1;\r\r2;\r\r", {"H", "1;", "", "2;"}},
        {"LF CR is two endings", "H\n\r1;\n\r2;", {"H", "", "1;", "", "2;"}},
        {"header only, with a blank line", "H\r\n\r\n", {"H"}},
    };
    for (const Case& c : cases) {
        std::vector<QByteArrayView> lines;
        // The views point into c.source, which outlives the loop body.
        ASSERT_TRUE(mergeFileLines(c.source, "X.CSV", lines)) << c.what;
        QList<QByteArray> got;
        for (QByteArrayView line : lines)
            got.append(line.toByteArray());
        EXPECT_EQ(got, c.lines) << c.what;
    }
}

TEST(MergeFileLines, LimitsCountTheLinesOfTheFileAndNotTheBlankOnesAtTheEnd)
{
    struct Case {
        const char* what;
        QByteArray source;
        const char* refusal; // empty: taken
    };
    const QByteArray seventy(70, 'x');
    const Case cases[] = {
        {"100000 rows with CR endings", sourceOf(100000).replace("\r\n", "\r"), ""},
        {"100000 rows and blank lines after", sourceOf(100000) + "\r\n\r\n\n", ""},
        {"100001 rows", sourceOf(100001).replace("\r\n", "\r"), "mais de 100001 linhas"},
        {"a long line after CR endings", "H\r1;\r" + seventy + "x\r", "linha 3 "},
        {"a long line after a blank one", "H\r\n\r\n" + seventy + "x", "linha 3 "},
        {"long blank line at the end", "H\r\n1;\r\n" + QByteArray(80, ' '), ""},
        {"only blank lines", "\r\n\r\n", "vazio"},
    };
    for (const Case& c : cases) {
        std::vector<QByteArrayView> lines;
        const Status s = mergeFileLines(c.source, "RIFA.CSV", lines);
        EXPECT_EQ(bool(s), *c.refusal == 0) << c.what << ": " << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(QString::fromUtf8(c.refusal))) << c.what;
    }
}
