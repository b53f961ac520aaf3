/*
 * Tests the test doubles: SeededRandom, the SettableClock reached through FakeServices,
 * RecordingWaiter, and RecordingViewer. SeededRandom is checked for repeatable draws per seed,
 * queued answers served before seeded ones, and clamping with a nonfatal failure. RecordingViewer
 * previews a report built on an in-memory Dataset through TableRecords and keeps each laid-out
 * page up to a page limit. Misuse of a double is expected to produce a nonfatal gtest failure,
 * caught with EXPECT_NONFATAL_FAILURE, rather than a crash.
 */
#include "Dataset.h"
#include "FakeServices.h"

#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>

using namespace zelvora;

namespace {

struct Range {
    int low;
    int high;
};

// The ranges include a single value, 0..0, and the full int range, so the extremes are drawn too.
const Range ranges[] = {{1, 6}, {-5, 5}, {0, 0}, {1, 100000}, {INT_MIN, INT_MAX}};

// Each call makes 200 rounds over the five ranges, 1000 draws in a fixed order.
std::vector<int> drawsOf(SeededRandom& r)
{
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) {
        for (const auto& range : ranges)
            out.push_back(r.between(range.low, range.high));
    }
    return out;
}

} // namespace

TEST(SeededRandom, SameSeedRepeatsTheDrawsWithinTheRanges)
{
    SeededRandom a(42), b(42), c(43);
    const auto first = drawsOf(a);
    EXPECT_EQ(drawsOf(b), first);
    EXPECT_NE(drawsOf(c), first);
    for (const auto& d : a.draws()) {
        EXPECT_GE(d.value, d.low);
        EXPECT_LE(d.value, d.high);
    }
    // Each between call is recorded once: 1000 entries, each inside its own bounds.
    EXPECT_EQ(a.draws().size(), first.size());
}

TEST(SeededRandom, QueuedAnswersComeFirstOnePerDrawThenTheSeededOnes)
{
    SeededRandom plain(7);
    const int seeded = plain.between(1, 100);

    SeededRandom r(7);
    r.queue({3, 5});
    r.queue({9});
    EXPECT_EQ(r.between(1, 10), 3);
    EXPECT_EQ(r.between(5, 5), 5); // a range of one value still uses an answer up
    EXPECT_EQ(r.between(1, 10), 9);
    // Queued answers do not advance the seeded sequence. The first seeded draw after the queue
    // runs out matches seed 7's first draw.
    EXPECT_EQ(r.between(1, 100), seeded);
    // With high below low, the answer here is the low end, 8.
    EXPECT_EQ(r.between(8, 3), 8);
    // Queued draws are recorded as well, so five calls give five entries.
    ASSERT_EQ(r.draws().size(), 5u);
    EXPECT_EQ(r.draws()[2].low, 1);
    EXPECT_EQ(r.draws()[2].high, 10);
    EXPECT_EQ(r.draws()[2].value, 9);
}

TEST(SeededRandom, QueuedAnswerOutsideTheRangeFailsAndIsClamped)
{
    SeededRandom r;
    r.queue({50, -50});
    int value = 0;
    EXPECT_NONFATAL_FAILURE(value = r.between(1, 10), "50 is outside 1..10");
    // 50 is clamped to the high end, 10, and -50 to the low end, 1, after the failure is reported.
    EXPECT_EQ(value, 10);
    EXPECT_NONFATAL_FAILURE(value = r.between(1, 10), "-50 is outside 1..10");
    EXPECT_EQ(value, 1);
}

TEST(SettableClock, StandsStillWhereItIsSet)
{
    FakeServices fake;
    SettableClock& clock = fake.clock();
    EXPECT_EQ(&fake.services().clock, &clock);
    const QDateTime start = clock.now();
    EXPECT_EQ(clock.now(), start);
    clock.setToday(QDate(2027, 1, 2));
    // setToday changes only the date and keeps the time of day that now() had.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2027, 1, 2), start.time()));
    EXPECT_EQ(clock.today(), QDate(2027, 1, 2));
    const QDateTime evening(QDate(2026, 12, 19), QTime(19, 0));
    clock.set(evening);
    EXPECT_EQ(clock.now(), evening);
    EXPECT_EQ(clock.today(), evening.date());
}

TEST(RecordingWaiter, RecordsDelaysRunsTheCallbackAndHandlesPendingEvents)
{
    RecordingWaiter w;
    std::vector<int> seen;
    bool posted = false;
    w.onDelay([&](int ms) {
        seen.push_back(ms);
        if (ms == 30)
            QTimer::singleShot(0, [&] { posted = true; });
    });
    w.delay(10);
    w.delay(30);
    // The single-shot timer posted from inside the callback has already fired, so delay processes
    // pending events after calling the callback.
    EXPECT_TRUE(posted); // what the test did mid-animation took effect before the wait ended
    w.delay(0);
    EXPECT_EQ(w.delays(), (std::vector<int>{10, 30, 0}));
    EXPECT_EQ(seen, w.delays());
    // totalMs sums the recorded delays: 10 + 30 + 0 = 40.
    EXPECT_EQ(w.totalMs(), 40);
}

namespace {

// The table stays in memory: it is never closed, so no file is written.
class RecordingViewerTest : public ::testing::Test {
protected:
    // A report of `rows` detail bands of `bandHeight` pixels, one label each.
    void makeReport(int rows, int bandHeight)
    {
        ASSERT_TRUE(m_table.createDataset({{"Cartela", FieldType::Integer, 0}}));
        for (int i = 1; i <= rows; ++i) {
            ASSERT_TRUE(m_table.append());
            ASSERT_TRUE(m_table.setInt(u"Cartela", i));
            ASSERT_TRUE(m_table.post());
        }
        m_report.title = "Lista de cartelas";
        m_report.records = &m_records;
        m_report.detail.height = bandHeight;
        auto& field = m_report.detail.add(report::Element::Kind::DataField, "Numero");
        field.field = "Cartela";
        field.geometry = QRect(0, 0, 100, bandHeight);
    }

    Dataset m_table{"Lista.cds"};
    // m_records is built from m_table, so m_table must stay declared before it.
    report::TableRecords m_records{m_table};
    report::Report m_report;
    RecordingViewer m_viewer;
};

} // namespace

TEST_F(RecordingViewerTest, KeepsEachPreviewLaidOutPageByPage)
{
    makeReport(5, 40);
    int openCalls = 0;
    m_viewer.whileOpen([&](const RecordedReport& shown) {
        ++openCalls;
        // whileOpen runs after the preview is already stored, so last() refers to it.
        EXPECT_EQ(&shown, &m_viewer.last()); // recorded before the preview "closes"
    });
    m_viewer.preview(m_report);
    m_report.title = "Segunda";
    m_viewer.preview(m_report);

    ASSERT_EQ(m_viewer.reports().size(), 2u);
    EXPECT_EQ(openCalls, 2);
    EXPECT_EQ(m_viewer.reports()[0].title, "Lista de cartelas");
    const RecordedReport& r = m_viewer.last();
    EXPECT_EQ(r.title, "Segunda");
    EXPECT_EQ(r.pagination.records, 5);
    // Five bands of 40 pixels fit on one page.
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].textsOf("Numero"), (QStringList{"1", "2", "3", "4", "5"}));
}

TEST_F(RecordingViewerTest, PagesBeyondTheLimitAreOnlyCounted)
{
    // 300 bands of 100 pixels need more than three pages, so only the first three are laid out.
    // The pagination still counts them all.
    makeReport(300, 100);
    m_viewer.setPageLimit(3);
    m_viewer.preview(m_report);
    const RecordedReport& r = m_viewer.last();
    ASSERT_GT(r.pagination.pageCount, 3);
    ASSERT_EQ(r.pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.pages[static_cast<size_t>(i)].pageIndex, i);
    const int perPage = r.pagination.recordsPerPage();
    // recNos count from 1, so the third page starts after two full pages. With 10 per page, it
    // starts at record 21.
    EXPECT_EQ(r.pages[2].recNos.front(), 2 * perPage + 1);
}

TEST(RecordingViewer, LastWithoutAPreviewFailsAndGivesAnEmptyReport)
{
    RecordingViewer viewer;
    QString title = "x";
    // last() without any preview reports a nonfatal failure and gives a default report with an
    // empty title.
    EXPECT_NONFATAL_FAILURE(title = viewer.last().title, "No report was previewed");
    EXPECT_TRUE(title.isEmpty());
}
