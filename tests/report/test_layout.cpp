// Pagination and layout: which record lands where, and what each element prints.

#include "Fonts.h"
#include "TextFit.h"
#include "ReportFixture.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace zelvora;
using namespace zelvora::report;
using Kind = Element::Kind;

namespace {

using LayoutTest = ReportTest;

// Margins are in millimetres and band heights in pixels. The last two fields are the expected
// result.
struct PaginationCase {
    const char* what;
    double topMm, bottomMm;
    int header, detail, columns, records;
    int bandsPerColumn, pageCount;
};

// The printable height with 7/10 mm margins is about 1058.3 px. Four bands of 264 take 1056 px, so
// 2000 records need 500 pages. Five bands of 210 take 1050 px and six of 174 take 1044 px. A 100
// px header leaves room for 3 bands of 264, so 9 records fill 3 pages. Three columns of 4 bands
// hold 12 records, so 25 records need 3 pages. A band taller than the page still counts as one per
// column.
const PaginationCase kPaginationCases[] = {
    {"4 cards", 7, 10, 0, 264, 1, 2000, 4, 500},
    {"5 cards", 7, 10, 0, 210, 1, 11, 5, 3},
    {"6 cards", 7, 10, 0, 174, 1, 13, 6, 3},
    {"whole page, no margins", 0, 0, 0, 1120 / 7, 1, 8, 7, 2},
    {"no records still one page", 7, 10, 0, 174, 1, 0, 6, 1},
    {"header takes room from the details", 7, 10, 100, 264, 1, 9, 3, 3},
    {"columns multiply a page", 7, 10, 0, 264, 3, 25, 4, 3},
    {"band taller than the page", 0, 0, 0, 2000, 1, 3, 1, 3},
};

} // namespace

TEST_F(LayoutTest, PaginationFollowsBandHeightsMarginsAndColumns)
{
    for (const PaginationCase& c : kPaginationCases) {
        SCOPED_TRACE(c.what);
        fillTable(c.records);
        report.page.topMm = c.topMm;
        report.page.bottomMm = c.bottomMm;
        report.page.columns = c.columns;
        report.pageHeader.height = c.header;
        report.detail.height = c.detail;
        // paginate() takes the record count from the table behind report.records.
        const Pagination p = paginate(report);
        EXPECT_EQ(p.records, c.records);
        EXPECT_EQ(p.bandsPerColumn, c.bandsPerColumn);
        EXPECT_EQ(p.columns, c.columns);
        EXPECT_EQ(p.pageCount, c.pageCount);
    }
}

TEST_F(LayoutTest, ATableThatIsClosedOrMissingGivesOneEmptyPage)
{
    report.detail.height = 174;
    // The fixture's table has no dataset yet. It counts as zero records but still makes one page.
    const Pagination closed = paginate(report); // never opened
    EXPECT_EQ(closed.records, 0);
    EXPECT_EQ(closed.pageCount, 1);
    EXPECT_TRUE(layoutPage(report, closed, 0).recNos.empty());

    // Without any record source, there are no records and nothing to place.
    report.records = nullptr;
    EXPECT_EQ(paginate(report).records, 0);
    EXPECT_TRUE(layoutPage(report, paginate(report), 0).items.empty());
}

TEST_F(LayoutTest, PagesTakeTheirRecordsInTurnAndStackBandsDownTheColumn)
{
    fillTable(13);
    report.detail.height = 174;
    addElement(report.detail, Kind::DataField, "Numero", {5, 20, 60, 15}).field = "Cartela";
    const Pagination p = paginate(report);

    // Six bands of 174 px fit, so 13 records split into 6, 6 and 1.
    const std::vector<std::vector<int>> expected{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13}};
    for (int page = 0; page < 3; ++page) {
        const PageContent content = layoutPage(report, p, page);
        EXPECT_EQ(content.recNos, expected[size_t(page)]);
        ASSERT_EQ(content.items.size(), expected[size_t(page)].size());
        for (size_t slot = 0; slot < content.items.size(); ++slot) {
            const PlacedItem& item = content.items[slot];
            EXPECT_EQ(item.recNo, expected[size_t(page)][slot]);
            EXPECT_EQ(item.text, QString::number(item.recNo));
            // The top is the top margin, plus slot × band height, plus the element's own y of 20.
            // Slot 2, for example, gives 7 mm + 348 + 20 px.
            EXPECT_NEAR(item.rect.top(), 7 * pixelsPerMm + 174 * double(slot) + 20, 1e-6);
            EXPECT_NEAR(item.rect.left(), 10 * pixelsPerMm + 5, 1e-6);
        }
    }
    // A page index past the last page gives no items.
    EXPECT_TRUE(layoutPage(report, p, 3).items.empty());
}

TEST_F(LayoutTest, ColumnsFillDownThenAcrossWithTheirSpaceBetween)
{
    fillTable(10);
    report.page.columns = 2;
    report.page.rightMm = 10;
    report.page.columnSpaceMm = 5;
    report.detail.height = 264;
    // A left frame gives exactly one line per band, so band positions can be read without any
    // elements.
    report.detail.frames = FrameLeft;
    const Pagination p = paginate(report);
    // Four bands of 264 fit per column, and two columns make 8 per page.
    ASSERT_EQ(p.recordsPerPage(), 8);

    // (210 - 10 - 10 - 5) / 2 mm per column.
    const double column = 92.5 * pixelsPerMm;
    EXPECT_NEAR(report.page.columnWidthPx(), column, 1e-6);
    const PageContent content = layoutPage(report, p, 0);
    ASSERT_EQ(content.items.size(), 8u);
    for (int slot = 0; slot < 8; ++slot) {
        const QRectF& line = content.items[size_t(slot)].rect;
        EXPECT_EQ(content.items[size_t(slot)].recNo, slot + 1);
        // Slots 0–3 fill the first column downward. Slots 4–7 start one column width plus the 5 mm
        // gap to the right.
        const double left = 10 * pixelsPerMm + (slot < 4 ? 0 : column + 5 * pixelsPerMm);
        EXPECT_NEAR(line.left(), left, 1e-6) << "record " << slot + 1;
        EXPECT_NEAR(line.top(), 7 * pixelsPerMm + 264 * (slot % 4), 1e-6) << "record " << slot + 1;
    }
    EXPECT_EQ(layoutPage(report, p, 1).recNos, (std::vector<int>{9, 10}));
}

TEST_F(LayoutTest, PageHeaderOpensEveryPageShowingItsFirstRecord)
{
    fillTable(7);
    report.pageHeader.name = "Header";
    report.pageHeader.height = 40;
    addElement(report.pageHeader, Kind::Label, "Titulo", {0, 0, 200, 20}).caption = "Cartelas";
    // The lower-case field name still resolves. The header shows the first record of its page: 1,
    // 4 and 7.
    addElement(report.pageHeader, Kind::DataField, "Primeira", {300, 0, 60, 20}).field = "cartela";
    report.detail.height = 264;
    addElement(report.detail, Kind::DataField, "Numero", {0, 0, 60, 20}).field = "Cartela";
    const Pagination p = paginate(report);
    ASSERT_EQ(p.bandsPerColumn, 3); // (1058.3 - 40) / 264
    ASSERT_EQ(p.pageCount, 3);

    for (int page = 0; page < 3; ++page) {
        const PageContent content = layoutPage(report, p, page);
        // Item 0 is the header's label, which has no record (recNo 0). Item 2 is the first detail
        // item, one header height below the top margin.
        ASSERT_GE(content.items.size(), 3u);
        EXPECT_EQ(content.items[0].name, "Titulo");
        EXPECT_EQ(content.items[0].recNo, 0);
        EXPECT_NEAR(content.items[0].rect.top(), 7 * pixelsPerMm, 1e-6);
        EXPECT_EQ(content.textsOf("Primeira"), QStringList{QString::number(page * 3 + 1)});
        EXPECT_NEAR(content.items[2].rect.top(), 7 * pixelsPerMm + 40, 1e-6);
    }
}

TEST_F(LayoutTest, DataFieldsShowTheRecordsInTheTablesFilteredIndexOrder)
{
    // Rows are appended through the table's cursor, and the last row leaves Texto null.
    ASSERT_TRUE(table.createDataset(
        QList<FieldDef>{{"Cartela", FieldType::Integer, 0}, {"Texto", FieldType::String, 20}}));
    const std::vector<std::pair<int, const char*>> rows{
        {5, "eva"}, {1, "ana"}, {4, "dora"}, {123456, "zeca"}, {3, "caio"}, {2, "bia"}, {6, nullptr}};
    for (const auto& [card, text] : rows) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.setInt(u"Cartela", card));
        if (text) {
            ASSERT_TRUE(table.setString(u"Texto", QString::fromLatin1(text)));
        }
        ASSERT_TRUE(table.post());
    }
    // The filter drops cards 1 and 2. The index on Texto puts the null text of card 6 first.
    ASSERT_TRUE(table.setIndexFieldNames("Texto"));
    ASSERT_TRUE(table.setFilter("Cartela >= 3"));
    ASSERT_TRUE(table.setFiltered(true));

    report.detail.height = 174;
    // Field names match in any case. A field the table lacks prints an empty text on every band.
    addElement(report.detail, Kind::DataField, "Numero", {0, 0, 80, 15}).field = "CARTELA";
    addElement(report.detail, Kind::DataField, "Nome", {100, 0, 80, 15}).field = "texto";
    addElement(report.detail, Kind::DataField, "Nada", {200, 0, 80, 15}).field = "Inexistente";
    const PageContent content = layoutPage(report, paginate(report), 0);

    // Nulls sort first; a null string prints as nothing, numbers in plain decimal.
    EXPECT_EQ(content.textsOf("Numero"), (QStringList{"6", "3", "4", "5", "123456"}));
    EXPECT_EQ(content.textsOf("Nome"), (QStringList{"", "caio", "dora", "eva", "zeca"}));
    EXPECT_EQ(content.textsOf("Nada"), (QStringList{"", "", "", "", ""}));
}

TEST_F(LayoutTest, LabelsPrintTheirCaptionAndAutoSizeFollowsTheText)
{
    fillTable(1);
    // With a default page, the fixed label's box comes out exactly at its band coordinates.
    report.page = {};
    report.detail.height = 100;
    Element& fixed = addElement(report.detail, Kind::Label, "Fixo", {10, 5, 300, 40});
    fixed.caption = "Controle da rifa";
    // The tiny 3×3 boxes show that auto-size replaces the designed size with the text's size.
    Element& small = addElement(report.detail, Kind::Label, "Pequeno", {10, 50, 3, 3});
    small.caption = "Controle da rifa";
    small.autoSize = true;
    small.font = arial(12);
    Element& large = addElement(report.detail, Kind::Label, "Grande", {10, 70, 3, 3});
    large.caption = "Controle da rifa";
    large.autoSize = true;
    large.font = arial(24);
    Element& hidden = addElement(report.detail, Kind::Label, "Oculto", {0, 0, 50, 10});
    hidden.caption = "não aparece";
    // An invisible element places no item, which is why only three items are expected.
    hidden.visible = false;

    const PageContent content = layoutPage(report, paginate(report), 0);
    ASSERT_EQ(content.items.size(), 3u);
    EXPECT_EQ(content.textsOf("Fixo"), QStringList{"Controle da rifa"});
    EXPECT_TRUE(content.textsOf("Oculto").isEmpty());
    EXPECT_EQ(content.items[0].rect, QRectF(10, 5, 300, 40));

    // An auto-sized box keeps its corner and takes the text's size at 96 dpi.
    const QRectF s = content.items[1].rect;
    const QRectF l = content.items[2].rect;
    EXPECT_EQ(s.topLeft(), QPointF(10, 50));
    EXPECT_EQ(l.topLeft(), QPointF(10, 70));
    // 3780 dots per metre is 96 dpi. Liberation Sans stands in for Arial, as a later test
    // requires.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(QFont("Liberation Sans", 12), &screen);
    EXPECT_NEAR(s.width(), metrics.horizontalAdvance("Controle da rifa"), 2.5);
    EXPECT_NEAR(s.height(), metrics.height(), 1.5);
    // Twice the points, twice the size (line heights round to whole pixels).
    EXPECT_NEAR(l.width() / s.width(), 2.0, 0.08);
    EXPECT_NEAR(l.height() / s.height(), 2.0, 0.2);
}

TEST_F(LayoutTest, AnAutoSizedLabelGrowsFromTheEdgeOrMiddleItsAlignmentKeeps)
{
    fillTable(1);
    report.page = {};
    report.detail.height = 100;
    const std::pair<Qt::Alignment, const char*> cases[] = {
        {Qt::AlignLeft, "Esquerda"}, {Qt::AlignRight, "Direita"}, {Qt::AlignHCenter, "Meio"}};
    for (const auto& [alignment, name] : cases) {
        // All three start at x 100 with width 20. Left-aligned keeps the left edge at 100,
        // right-aligned keeps the right edge at 120, and centred keeps the middle at 110.
        Element& e = addElement(report.detail, Kind::Label, name, {100, 10, 20, 12});
        e.caption = "Controle venda:";
        e.autoSize = true;
        e.alignment = alignment | Qt::AlignTop;
    }
    const PageContent content = layoutPage(report, paginate(report), 0);
    const QRectF left = content.items[0].rect;
    const QRectF right = content.items[1].rect;
    const QRectF middle = content.items[2].rect;
    EXPECT_GT(left.width(), 20);
    EXPECT_EQ(left.left(), 100);
    EXPECT_EQ(right.right(), 120);
    EXPECT_EQ(middle.center().x(), 110);
    EXPECT_EQ(right.size(), left.size());
}

TEST_F(LayoutTest, ATextWiderThanItsBoxPrintsSmallerDownToItsFloorThenShortened)
{
    fillTable(1);
    report.page = {};
    report.detail.height = 100;
    const QString caption = "Boa sorte! Guarde o canhoto até o dia do sorteio.";
    // This is the caption's width at the designed 8 pt, with no box limit.
    const double designedWidth = textSizePx(arial(8), caption).width();
    struct Case {
        const char* name;
        double boxWidth;
        double floor;
        bool elide;
        bool shrunk, elided;
    };
    // A floor of 0 turns shrinking off, so the text stays at 8 pt and overflows. Without elide the
    // text only shrinks, and it can still overflow at the floor.
    const Case cases[] = {
        {"cabe", designedWidth + 1, 6, true, false, false},
        {"sem piso", designedWidth * 0.9, 0, true, false, false},
        {"menor", designedWidth * 0.9, 6, false, true, false},
        {"abaixo do piso", designedWidth * 0.6, 6, false, true, false},
        {"encurtado", designedWidth * 0.6, 6, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Element e(Kind::Label, c.name);
        e.caption = caption;
        e.font = arial(8);
        e.shrinkFloorPoints = c.floor;
        e.elide = c.elide;
        const FittedText fitted = fitText(e, caption, c.boxWidth);
        EXPECT_EQ(fitted.shrunk, c.shrunk);
        EXPECT_EQ(fitted.elided, c.elided);
        // A shrunk font lies between the floor and 8 pt. An unshrunk font must be exactly 8 pt.
        EXPECT_GE(fitted.font.pointSizeF(), c.shrunk ? c.floor : 8);
        EXPECT_LE(fitted.font.pointSizeF(), 8);
        if (c.elided) {
            EXPECT_TRUE(fitted.text.endsWith(u'…'));
            // Elided text is a prefix of the caption followed by a single ellipsis character.
            EXPECT_TRUE(caption.startsWith(fitted.text.chopped(1)));
        } else {
            EXPECT_EQ(fitted.text, caption);
        }
        const bool fits = textSizePx(fitted.font, fitted.text).width() <= c.boxWidth;
        // Going from 8 pt to the 6 pt floor scales the width by about 0.75. A box at 0.9 of the
        // designed width therefore fits once shrunk, while one at 0.6 fits only when elided.
        EXPECT_EQ(fits, c.floor > 0 && (c.elide || c.boxWidth > designedWidth * 0.75))
            << fitted.font.pointSizeF();
    }
}

TEST_F(LayoutTest, EachBandShowsItsOwnRecordInPrintingOrderWithoutMovingTheTable)
{
    fillTable(5);
    report.detail.height = 210;
    Element& label = addElement(report.detail, Kind::Label, "Variavel", {0, 0, 200, 20});
    QStringList calls;
    // The callback gets the band's own record and is called once per band, in printing order.
    label.textOf = [&](const Record& card) {
        calls << "card " + card.text(u"Cartela");
        return "Cartela " + card.text(u"Texto") + "!";
    };
    // The record numbers are listed in the order they print.
    report.recordOrder = {5, 2, 3, 1, 4};
    // The cursor is set to the first row so the test can check that layout leaves it there.
    table.first();

    const PageContent content = layoutPage(report, paginate(report), 0);
    EXPECT_EQ(content.textsOf("Variavel"),
              (QStringList{"Cartela c5!", "Cartela c2!", "Cartela c3!", "Cartela c1!", "Cartela c4!"}));
    EXPECT_EQ(calls, (QStringList{"card 5", "card 2", "card 3", "card 1", "card 4"}));
    // The table's own cursor stays where it was: the report reads its rows without moving it.
    EXPECT_EQ(table.recNo(), 1);
}

TEST_F(LayoutTest, BandFramesAreLinesOnTheChosenSides)
{
    fillTable(1);
    report.page = {};
    report.detail.height = 100;
    // Only the chosen sides get lines. The top line spans the band's width, the two side lines
    // span its height, and no bottom line is made.
    report.detail.frames = FrameTop | FrameLeft | FrameRight;
    const PageContent content = layoutPage(report, paginate(report), 0);

    ASSERT_EQ(content.items.size(), 3u);
    // The band spans the whole page width here, so the right line sits at pageWidthPx.
    const double width = pageWidthPx;
    EXPECT_EQ(content.items[0].kind, Kind::HorizontalLine);
    EXPECT_EQ(content.items[0].rect, QRectF(0, 0, width, 0));
    EXPECT_EQ(content.items[1].kind, Kind::VerticalLine);
    EXPECT_EQ(content.items[1].rect, QRectF(0, 0, 0, 100));
    EXPECT_EQ(content.items[2].kind, Kind::VerticalLine);
    EXPECT_EQ(content.items[2].rect, QRectF(width, 0, 0, 100));
    for (const PlacedItem& item : content.items)
        EXPECT_EQ(item.name, "Detail");
}

TEST_F(LayoutTest, ArialIsDrawnWithLiberationSans)
{
    fillTable(1);
    report.detail.height = 100;
    addElement(report.detail, Kind::Label, "Texto", {0, 0, 10, 10}).autoSize = true;
    (void)layoutPage(report, paginate(report), 0); // the report layer sets the substitution up

    // The substitution is installed by the report layer during layout, so it is only checked after
    // layoutPage has run.
    EXPECT_EQ(QFont::substitute("Arial").compare("Liberation Sans", Qt::CaseInsensitive), 0);
    EXPECT_EQ(QFontInfo(arial(8)).family(), "Liberation Sans");
}

TEST_F(LayoutTest, ARecordOrderChoosesTheRecordOfEveryPlaceOnThePages)
{
    fillTable(13);
    report.detail.height = 174; // 6 per page
    addElement(report.detail, Kind::DataField, "Numero", {5, 20, 60, 15}).field = "Cartela";
    // Eight of the 13 records are chosen. p.records counts the order's entries, and 6 per page
    // gives 2 pages.
    report.recordOrder = {13, 1, 7, 2, 8, 3, 9, 12};
    const Pagination p = paginate(report);
    EXPECT_EQ(p.records, 8);
    EXPECT_EQ(p.pageCount, 2);

    const std::vector<std::vector<int>> expected{{13, 1, 7, 2, 8, 3}, {9, 12}};
    for (int page = 0; page < 2; ++page) {
        const PageContent content = layoutPage(report, p, page);
        EXPECT_EQ(content.recNos, expected[size_t(page)]);
        ASSERT_EQ(content.items.size(), expected[size_t(page)].size());
        // Places are filled from the top in order, whichever record each one holds.
        for (size_t slot = 0; slot < content.items.size(); ++slot) {
            const PlacedItem& item = content.items[slot];
            EXPECT_EQ(item.text, QString::number(expected[size_t(page)][slot]));
            EXPECT_NEAR(item.rect.top(), 7 * pixelsPerMm + 174 * double(slot) + 20, 1e-6)
                << "the places fill from the top whatever record they hold";
        }
    }

    // An order naming a record the table no longer has stops the page there.
    report.recordOrder = {2, 40, 3};
    // Record 40 is beyond the table's 13 rows, so the page ends after record 2 and record 3 is
    // never placed.
    EXPECT_EQ(layoutPage(report, paginate(report), 0).recNos, std::vector<int>{2});
}
