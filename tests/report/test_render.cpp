// Drawing pages: where ink lands, line styles, real point sizes at any resolution, rich text.

#include "Fonts.h"
#include "PageRenderer.h"
#include "PageSequence.h"
#include "ReportFixture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace zelvora;
using namespace zelvora::report;
using Kind = Element::Kind;

namespace {

// Every test starts from three records, a 300-pixel detail band and default page settings, and
// draws only the first page.
class RenderTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        fillTable(3);
        report.page = {}; // report pixels are image pixels at 96 dpi, scale 1
        report.detail.height = 300;
    }

    // The first page on an image of `dpi` whose page is `scale` device pixels per report pixel;
    // through `renderer` when given, as a preview draws page after page.
    QImage render(double dpi = 96, double scale = 1, PageRenderer* renderer = nullptr)
    {
        // The image is the page size times `scale`, rounded up so no fractional edge is lost.
        QImage image(int(std::ceil(pageWidthPx * scale)), int(std::ceil(pageHeightPx * scale)),
                     QImage::Format_RGB32);
        // Dots per metre carry the resolution, so point sizes are measured against it: 96 dpi is
        // 96 / 0.0254, rounded to 3780.
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRectF target(0, 0, pageWidthPx * scale, pageHeightPx * scale);
        // Drawing several pages through one renderer exercises whatever it keeps between calls;
        // without one, each call paginates afresh through renderPage.
        if (renderer)
            renderer->render(0, painter, target);
        else
            renderPage(report, paginate(report), 0, painter, target);
        return image;
    }

    // The height of the ink of the first band's `box`, in millimetres on paper.
    double inkHeightMm(const QRect& box, double dpi, double scale)
    {
        const QImage image = render(dpi, scale);
        // The box is scaled to device pixels and widened to whole pixels, so ink on a fractional
        // edge still counts.
        const QRect area = QRectF(QPointF(box.topLeft()) * scale, QSizeF(box.size()) * scale)
                               .toAlignedRect();
        const QRect ink = inkBounds(image, area);
        EXPECT_FALSE(ink.isEmpty());
        // Ink height back to report pixels, then to millimetres.
        return ink.height() / scale / pixelsPerMm;
    }
};

// Counts ink pixels in `area`, edges included, since QRect's right and bottom are inclusive.
int inkCount(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isInk(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The number of ink runs along a column of pixels.
int inkRuns(const QImage& image, int x, int top, int bottom)
{
    int runs = 0;
    bool inRun = false;
    for (int y = top; y <= bottom; ++y) {
        const bool ink = isInk(image.pixel(x, y));
        // A run starts at an ink pixel whose predecessor is not ink; e.g. ink, ink, blank, ink
        // gives 2.
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

// The cap height of 20 pt Liberation Sans in millimetres, from the font's own metrics.
double capHeight20ptMm()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(20);
    // A 1-pixel image at 3780 dots per metre, 96 dpi, measures the font in report pixels, which
    // pixelsPerMm turns into millimetres.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    return QFontMetricsF(font, &screen).capHeight() / pixelsPerMm;
}

} // namespace

TEST_F(RenderTest, InkLandsInsideTheElementsBoxesOnly)
{
    Element& label = addElement(report.detail, Kind::Label, "Titulo", {20, 20, 200, 30});
    label.caption = "Controle da rifa";
    label.font = arial(12);
    label.color = Qt::red;
    addElement(report.detail, Kind::DataField, "Numero", {250, 20, 80, 30}).field = "Cartela";
    addElement(report.detail, Kind::HorizontalLine, "Linha", {20, 80, 200, 10});
    addElement(report.detail, Kind::VerticalLine, "Corte", {400, 20, 10, 150});
    Element& framed = addElement(report.detail, Kind::Label, "Moldura", {20, 200, 100, 50});
    // FrameAll draws all four sides of the box.
    framed.frames = FrameAll;
    const QImage image = render();

    const QRect labelInk = inkBounds(image, {20, 20, 200, 30});
    ASSERT_FALSE(labelInk.isEmpty());
    // The colour is sampled at the centre of the label's ink.
    const QRgb sample = image.pixel(labelInk.center());
    EXPECT_GT(inkCount(image, labelInk), 50);
    EXPECT_GT(qRed(sample), qBlue(sample)) << "text takes the element's colour";
    EXPECT_GT(inkCount(image, {250, 20, 80, 30}), 10) << "the field's value \"1\"";

    // Across x 22 to 217 the line crosses row 85, the middle of its 10-pixel box at y 80.
    for (int x = 22; x < 218; ++x)
        ASSERT_TRUE(isInk(image.pixel(x, 85))) << "horizontal line through the middle, x " << x;
    // The top four rows of the line's box stay blank, so the line is centred in its box, not at
    // its top.
    EXPECT_EQ(inkCount(image, {20, 80, 200, 4}), 0);
    for (int y = 22; y < 168; ++y)
        ASSERT_TRUE(isInk(image.pixel(405, y))) << "vertical line through the middle, y " << y;
    EXPECT_EQ(inkCount(image, {400, 20, 4, 150}), 0);
    // One point on each side of the frame around 20..120 by 200..250: top, left, bottom and right.
    EXPECT_TRUE(isInk(image.pixel(70, 200)) && isInk(image.pixel(20, 225))
                && isInk(image.pixel(70, 250)) && isInk(image.pixel(120, 225)));
    // The inside, two pixels in from the frame, stays blank.
    EXPECT_EQ(inkCount(image, {22, 202, 96, 46}), 0) << "an empty label inside its frame";

    // Nothing outside the boxes, on this band and on the three bands below.
    const QRegion boxes = QRegion(20, 20, 200, 30) + QRegion(250, 20, 80, 30)
        + QRegion(20, 80, 200, 10) + QRegion(400, 20, 10, 150) + QRegion(19, 199, 103, 53);
    QImage outside = image.copy();
    QPainter erase(&outside);
    // Erases the boxes on each of the three bands, 300 pixels apart, so only ink outside them
    // remains.
    for (int band = 0; band < 3; ++band) {
        for (const QRect& r : boxes.translated(0, band * 300))
            erase.fillRect(r, Qt::white);
    }
    erase.end();
    EXPECT_TRUE(inkBounds(outside, outside.rect()).isEmpty());
    // The third band starts at 600, so record 3's vertical line runs from 620.
    EXPECT_GT(inkCount(image, {400, 620, 10, 150}), 100) << "third record's band";
}

TEST_F(RenderTest, BoxesOutsideTheSheetAreNotDrawnAtAll)
{
    // Framed, so that a recording's bounds show where each was drawn.
    for (const auto& [name, box] : {std::pair{"Dentro", QRect(20, 20, 100, 20)},
                                    std::pair{"Fora", QRect(1800, 1800, 100, 20)},
                                    std::pair{"Borda", QRect(780, 20, 100, 20)}}) {
        // Inside the sheet, far outside it, and across its right edge.
        Element& label = addElement(report.detail, Kind::Label, name, box);
        label.caption = QString::fromLatin1(name);
        label.frames = FrameAll;
    }
    QPicture recording; // keeps every drawing command, wherever it lands
    QPainter painter(&recording);
    renderPage(report, paginate(report), 0, painter, QRectF(0, 0, pageWidthPx, pageHeightPx));
    painter.end();
    // The box at 1800 is skipped entirely; the rightmost drawing comes from the box at 780.
    EXPECT_LT(recording.boundingRect().right(), 1000) << "nothing drawn at 1800";
    // The box running from 780 to 880 crosses the sheet's right edge and is still drawn.
    EXPECT_GT(recording.boundingRect().right(), int(pageWidthPx)) << "a box across the edge is drawn";
}

TEST_F(RenderTest, DottedLinesHaveGapsAndSolidLinesNone)
{
    addElement(report.detail, Kind::VerticalLine, "Solida", {100, 10, 10, 200});
    addElement(report.detail, Kind::VerticalLine, "Pontilhada", {200, 10, 10, 200}).penStyle =
        Qt::DotLine;
    const QImage image = render();

    // Column 105 is the middle of the solid line's box: one unbroken run from y 12 to 208.
    EXPECT_EQ(inkRuns(image, 105, 12, 208), 1);
    // The dotted line breaks into more than 30 runs yet still inks over 40 pixels.
    EXPECT_GT(inkRuns(image, 205, 12, 208), 30);
    EXPECT_GT(inkCount(image, {205, 12, 1, 196}), 40);
}

TEST_F(RenderTest, OpaqueBoxesHidePicturesBelowAndBandsTakeTheirColour)
{
    // A 10 by 10 red image, stretched over its 200 by 100 box.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    Element& picture = addElement(report.detail, Kind::Picture, "Figura", {0, 0, 200, 100});
    picture.picture = red;
    // Labels are opaque unless told otherwise, so this one paints white over the picture.
    addElement(report.detail, Kind::Label, "Opaco", {50, 25, 100, 50});
    Element& clear = addElement(report.detail, Kind::Label, "Transparente", {160, 10, 30, 30});
    clear.opaque = false;
    addElement(report.detail, Kind::Picture, "SemFigura", {300, 0, 100, 100});
    // Zero width: nothing is drawn, not even its caption X.
    addElement(report.detail, Kind::Label, "Vazio", {450, 0, 0, 40}).caption = "X";
    // No caption but opaque: a white box on the yellow band.
    addElement(report.detail, Kind::Label, "Branco", {300, 150, 60, 30});
    report.detail.color = Qt::yellow;
    const QImage image = render();

    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0)) << "picture stretched to its box";
    EXPECT_EQ(image.pixel(198, 98), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255)) << "opaque label hides the picture";
    EXPECT_EQ(image.pixel(175, 25), qRgb(255, 0, 0)) << "a clear label does not";
    EXPECT_EQ(image.pixel(350, 50), qRgb(255, 255, 0)) << "no picture: the band shows";
    EXPECT_EQ(image.pixel(450, 20), qRgb(255, 255, 0)) << "a box without width draws nothing";
    EXPECT_EQ(image.pixel(330, 165), qRgb(255, 255, 255)) << "an opaque box is white on any band";
    // The first band's bottom row, y 299, is yellow; below the third band, from y 900, the paper
    // stays white.
    EXPECT_EQ(image.pixel(500, 299), qRgb(255, 255, 0));
    EXPECT_EQ(image.pixel(500, 901), qRgb(255, 255, 255)) << "below the last band";
}

TEST_F(RenderTest, WhiteBoxesHideInkOfEarlierBandsAndAreLeftOutOverBlankPaper)
{
    // Each card's picture runs out below its band, into the next card's.
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The picture starts at y 250 in a 300-pixel band and is 100 high, so it runs 50 pixels into
    // the next band.
    Element& picture = addElement(report.detail, Kind::Picture, "Figura", {0, 250, 100, 100});
    picture.picture = red;
    picture.opaque = false;
    addElement(report.detail, Kind::Label, "Opaco", {150, 0, 100, 20}).caption = "";
    const QImage image = render();
    EXPECT_EQ(image.pixel(50, 280), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(50, 320), qRgb(255, 255, 255)) << "the next white band hides it";
    // At y 320 the first card's picture lies under the second band; y 560 is inside the second
    // card's own picture, at 550 to 650.
    EXPECT_EQ(image.pixel(50, 560), qRgb(255, 0, 0));
    // The third card's picture runs from 850 to 950, past the last band's end at 900.
    EXPECT_EQ(image.pixel(50, 920), qRgb(255, 0, 0)) << "below the last band nothing hides it";

    // An opaque box reaching up into the band above hides what that band drew.
    picture.visible = false;
    addElement(report.detail, Kind::HorizontalLine, "Linha", {0, 280, 400, 10});
    // At y -30 in band 2 this box covers 270..290 of band 1, over x 20..80, where band 1's line is
    // drawn at 285.
    addElement(report.detail, Kind::Label, "Alto", {20, -30, 60, 20}).caption = "";
    const QImage covered = render();
    EXPECT_EQ(covered.pixel(50, 285), qRgb(255, 255, 255)) << "under the box of the band below";
    EXPECT_NE(covered.pixel(150, 285), qRgb(255, 255, 255)) << "the line beside it stays";

    // A box over the lower half of a text's line hides the descenders there...
    report.detail.elements.clear();
    Element& above = addElement(report.detail, Kind::Label, "Acima", {20, 20, 300, 60});
    above.font = arialFont(30);
    above.caption = "gggg";
    // Its top at 50 is halfway down the 30-pixel text line of the label above; tried first
    // transparent, then opaque.
    Element& below = addElement(report.detail, Kind::Label, "Abaixo", {20, 50, 300, 30});
    below.caption = "";
    below.opaque = false;
    // From y 52, the descenders of gggg below the box's top edge.
    const QRect lowerHalf(20, 52, 150, 25);
    ASSERT_GT(inkCount(render(), lowerHalf), 0) << "descenders to hide";
    below.opaque = true;
    EXPECT_EQ(inkCount(render(), lowerHalf), 0);

    // ...and over blank paper, or over the blank below figures, white bands and boxes draw
    // nothing at all.
    above.caption = "0000";
    // The baseline is the box top, 20, plus the font's ascent measured on the report's pixel
    // device.
    const double baseline = 20 + QFontMetricsF(above.font, &reportPixelDevice()).ascent();
    // Digits have no descenders, so a box two pixels below the baseline lies over blank paper
    // only.
    below.geometry = {20, int(std::ceil(baseline)) + 2, 300, 10};
    QPicture recording;
    QPainter painter(&recording);
    renderPage(report, paginate(report), 0, painter, QRectF(0, 0, pageWidthPx, pageHeightPx));
    painter.end();
    EXPECT_TRUE(recording.boundingRect().isEmpty()) << recording.boundingRect().width();
}

TEST_F(RenderTest, PointSizesAreRealOnPaperAtAnyResolutionAndScale)
{
    Element& label = addElement(report.detail, Kind::Label, "Grande", {20, 20, 300, 60});
    label.caption = "HHHH";
    label.font = arial(20);
    QTextDocument doc;
    doc.setHtml("<p style=\"font-family: Arial; font-size: 20pt\">HHHH</p>");
    addElement(report.detail, Kind::RichText, "Rico", {20, 100, 300, 80}).document = &doc;

    const double expected = capHeight20ptMm(); // about 4.9 mm
    const struct {
        double dpi, scale;
    } devices[] = {{96, 1}, {300, 300 / 96.0}, {96, 2.5}, {600, 3}};
    for (const auto& d : devices) {
        SCOPED_TRACE(testing::Message() << d.dpi << " dpi, scale " << d.scale);
        // The plain label and the rich text must both show 20 pt capitals at the same height on
        // paper, within 0.35 mm.
        EXPECT_NEAR(inkHeightMm({20, 20, 300, 60}, d.dpi, d.scale), expected, 0.35);
        EXPECT_NEAR(inkHeightMm({20, 100, 300, 80}, d.dpi, d.scale), expected, 0.35);
    }
}

TEST_F(RenderTest, RichTextWrapsInItsBoxIsClippedAndLeavesItsDocumentAlone)
{
    QTextDocument doc;
    doc.setHtml("<p style=\"font-size: 14pt\">Concorra a uma bicicleta e a outros prêmios. "
                "Sorteio pela Loteria Federal. Boa sorte a todos os participantes!</p>");
    // The modified flag, revision and text width are noted so the test can show rendering changed
    // none of them.
    doc.setModified(false);
    const int revision = doc.revision();
    const qreal width = doc.textWidth();
    // Room for two whole lines of the text's four.
    addElement(report.detail, Kind::RichText, "Texto", {20, 20, 150, 50}).document = &doc;
    // One renderer draws both before and after the document changes.
    PageRenderer renderer(report, paginate(report));
    const QImage image = render(96, 1, &renderer);

    const QRect ink = inkBounds(image, {0, 0, 600, 300});
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(20, 20, 150, 50).contains(ink)) << "clipped to its box";
    // Taller than one 14 pt line, so the text wrapped at the box's 150-pixel width.
    EXPECT_GT(ink.height(), 35) << "wrapped onto more than one line";
    EXPECT_EQ(doc.revision(), revision);
    EXPECT_EQ(doc.textWidth(), width);
    EXPECT_FALSE(doc.isModified());

    // A changed text shows at the next page drawn, and so does a changed font.
    doc.setPlainText("X");
    const QRect changed = inkBounds(render(96, 1, &renderer), {0, 0, 600, 300});
    // A single X is narrow.
    EXPECT_LT(changed.width(), 20);
    doc.setDefaultFont(arial(24));
    EXPECT_GT(inkBounds(render(96, 1, &renderer), {0, 0, 600, 300}).height(), changed.height());
}

TEST_F(RenderTest, RichTextShowsOnlyTheWholeLinesItsBoxHolds)
{
    QTextDocument doc;
    doc.setHtml("<p style=\"font-size: 14pt\">Concorra a uma bicicleta e a outros prêmios. "
                "Sorteio pela Loteria Federal. Boa sorte a todos os participantes!</p>");
    Element& text = addElement(report.detail, Kind::RichText, "Texto", {20, 20, 150, 50});
    text.document = &doc;
    PageRenderer renderer(report, paginate(report));
    // Two whole lines fit; a taller box that would show part of the third shows the same.
    const QRect twoLines = inkBounds(render(96, 1, &renderer), {0, 0, 600, 300});
    // Height 62 would show part of a third line; only whole lines are drawn, so the ink matches
    // the 50-pixel box.
    text.geometry.setHeight(62);
    const QRect partOfThird = inkBounds(render(96, 1, &renderer), {0, 0, 600, 300});
    ASSERT_FALSE(twoLines.isEmpty());
    EXPECT_EQ(partOfThird, twoLines);
    // Room for the third line shows it.
    text.geometry.setHeight(80);
    // At 80 the third line fits and the ink reaches below 82.
    EXPECT_GT(inkBounds(render(96, 1, &renderer), {0, 0, 600, 300}).bottom(), 20 + 62);
}

TEST_F(RenderTest, LinesAreDrawnAtTheirFinePositionsInsideTheBox)
{
    Element& marks = addElement(report.detail, Kind::Lines, "Marcas", {100, 50, 100, 100});
    // A millimetre apart: 3.78 report pixels, which whole-pixel boxes could not place.
    for (int mm = 0; mm < 5; ++mm)
        marks.lines.emplace_back(QPointF(mm * pixelsPerMm, 0), QPointF(mm * pixelsPerMm, 40));
    marks.lineWidthPx = 0.5;
    const double scale = 10; // 960 dpi: a tenth of a report pixel per device pixel
    const QImage image = render(960, scale);

    // Row 70 in report pixels, 20 down the lines, scaled to device pixels.
    const int row = int((50 + 20) * scale);
    std::vector<double> centres;
    // Scans x 95 to 130 in report pixels; each ink run's centre, taken back to report pixels, is
    // one line's position.
    for (int x = int(95 * scale), start = -1; x < int(130 * scale); ++x) {
        const bool ink = isInk(image.pixel(x, row));
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            // The run's centre over the scale; e.g. a run from 1000 to 1004 gives 100.2.
            centres.push_back((start + x - 1) / 2.0 / scale);
            start = -1;
        }
    }
    ASSERT_EQ(centres.size(), 5u);
    for (int mm = 0; mm < 5; ++mm)
        EXPECT_NEAR(centres[size_t(mm)], 100 + mm * pixelsPerMm, 0.1) << mm << " mm";
    // Rows 95 to 105 lie below the lines' ends at y 90, so they must stay blank.
    EXPECT_TRUE(
        inkBounds(image, QRect(0, int(95 * scale), image.width(), int(10 * scale))).isEmpty())
        << "the lines end where they were told to";
}

TEST_F(RenderTest, APrintOffsetMovesEveryDrawnPixelByExactlyIt)
{
    addElement(report.detail, Kind::DataField, "Numero", {10, 10, 100, 20}).field = "Cartela";
    addElement(report.detail, Kind::VerticalLine, "Corte", {200, 0, 7, 290}).penStyle = Qt::DotLine;
    Element& marks = addElement(report.detail, Kind::Lines, "Marcas", {300, 20, 50, 50});
    marks.lines = {QLineF(0, 0, 50, 50), QLineF(0, 50, 50, 0)};
    // The band's frame adds edges running across the page.
    report.detail.frames = FrameAll;
    // 254 dpi: ten device pixels a millimetre, so the offsets are whole pixels.
    const auto draw = [&](const PrintOffset& offset) {
        const QRectF page = a4Rect(254);
        QImage image(page.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The offset travels in the target rectangle; the image itself keeps the plain page size.
        PageRenderer(report, paginate(report)).render(0, painter, a4Rect(254, offset));
        return image;
    };
    const QImage plain = draw({});
    const QImage moved = draw({1.5, -2.0, false});
    // 1.5 mm and -2.0 mm at ten device pixels a millimetre.
    const int dx = 15, dy = -20;
    int inked = 0;
    // The 40-pixel margin keeps the shifted pixels inside the image, since dx 15 and dy -20 need
    // less.
    for (int y = 40; y < plain.height() - 40; ++y) {
        for (int x = 40; x < plain.width() - 40; ++x) {
            ASSERT_EQ(moved.pixel(x + dx, y + dy), plain.pixel(x, y)) << x << ", " << y;
            inked += isInk(plain.pixel(x, y)) ? 1 : 0;
        }
    }
    // Enough ink was compared that a blank drawing could not pass.
    EXPECT_GT(inked, 1000);
}
