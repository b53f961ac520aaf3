/*
 * Reads RTF fixtures saved by other word processors and checks each paragraph against an Expected
 * row: alignment, left margin and bullet list membership, and for paragraphs with text exactly one
 * run with the given text, style bits, size, family and colour. A further test checks the space
 * after chosen paragraphs. RTF lengths are in twips, 1440 per inch, so at 96 pixels per inch they
 * are divided by 15.
 */
#include "Rtf.h"
#include "RtfTestSupport.h"

#include <QTextList>

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

// Bit flags, combined with | in the style field of Expected.
enum Style { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

// One paragraph of a fixture, all of whose text has one format.
struct Expected {
    const char* text; // nullptr: an empty paragraph
    Qt::Alignment alignment;
    int style;
    qreal points;
    const char* family;
    QColor colour;
    bool bullet;
    // The block's own left margin in pixels, which for a list item excludes the list's indent.
    qreal leftMargin;
};

constexpr qreal kIndentWidth = 40; // QTextDocument's default
const QColor kRed(0xC0, 0x00, 0x00);
const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;

void expectParagraphs(const char* fixture, const QList<Expected>& expected)
{
    SCOPED_TRACE(fixture);
    QTextDocument document;
    // Asserted so that the bullet margins below, which subtract this width, stay right.
    ASSERT_EQ(document.indentWidth(), kIndentWidth);
    const Status status = readRtf(rtfFixture(fixture), document);
    ASSERT_TRUE(status.isOk()) << status.message().toStdString();
    const QList<BlockView> blocks = viewOf(document);
    ASSERT_EQ(blocks.size(), expected.size()) << "paragraphs";
    // The first bullet paragraph fixes the list number that every later bullet must share.
    int bulletList = -1;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const BlockView& block = blocks[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(block.alignment, e.alignment);
        EXPECT_NEAR(block.leftMargin, e.leftMargin, 1e-9);
        // A paragraph that is not a bullet must lie outside every list.
        EXPECT_EQ(block.listStyle, e.bullet ? QTextListFormat::ListDisc : 0);
        if (e.bullet) { // all bullet items of a fixture form one list
            if (bulletList < 0)
                bulletList = block.listNumber;
            EXPECT_EQ(block.listNumber, bulletList);
        }
        if (!e.text) {
            EXPECT_TRUE(block.runs.isEmpty());
            continue;
        }
        // A single run means the whole paragraph's text shares one resolved format.
        ASSERT_EQ(block.runs.size(), 1);
        const RunView& run = block.runs[0];
        EXPECT_EQ(run.text, QString::fromUtf8(e.text));
        EXPECT_EQ(run.bold, (e.style & Bold) != 0);
        EXPECT_EQ(run.italic, (e.style & Italic) != 0);
        EXPECT_EQ(run.underline, (e.style & Underline) != 0);
        EXPECT_EQ(run.pointSize, e.points);
        EXPECT_EQ(run.family, QString::fromUtf8(e.family));
        // An empty {} colour is an invalid QColor, meaning no foreground was set.
        EXPECT_EQ(run.foreground, e.colour);
    }
}

} // namespace

TEST(RtfFixtures, ReadsLibreOfficeOutput)
{
    const char* serif = "Liberation Serif"; // \deff3
    // \li709 is 709 / 15 ≈ 47.27 pixels; one list indent step of 40 pixels takes most of it,
    // leaving about 7.27 pixels of block margin.
    const qreal bulletMargin = 709 / 15.0 - kIndentWidth;
    expectParagraphs("libreoffice.rtf", {
        {"RIFA BENEFICENTE", C, Bold, 14, "Arial", {}, false, 0},
        {"Prêmio: uma bicicleta de 21 marchas", L, Italic, 12, serif, {}, false, 0},
        {"Sorteio pela Loteria Federal de 20/12/2026", R, Underline, 12, serif, kRed, false, 0},
        {"Valor: R$ 10,00", L, Plain, 12, serif, {}, true, bulletMargin},
        {"Organização: Associação São José", L, Plain, 12, serif, {}, true, bulletMargin},
        {"Recuo à esquerda de uma polegada — “aspas” e travessão", L, Plain, 12, serif, {},
         false, 96},
    });
}

TEST(RtfFixtures, ReadsAbiWordOutput)
{
    const char* serif = "Liberation Serif";
    // \li720 is 720 / 15 = 48 pixels, leaving 8 pixels after the 40-pixel list indent.
    const qreal bulletMargin = 720 / 15.0 - kIndentWidth;
    // AbiWord ends the first section with an empty paragraph and gives the second section one
    // empty paragraph; both have their own \par, so both are kept.
    expectParagraphs("abiword.rtf", {
        {"RIFA BENEFICENTE", C, Bold, 14, serif, {}, false, 0},
        {"Prêmio: uma bicicleta de 21 marchas", L, Italic, 12, serif, {}, false, 0},
        {"Sorteio pela Loteria Federal de 20/12/2026", R, Underline, 12, serif, kRed, false, 0},
        {"Valor: R$ 10,00", L, Plain, 12, serif, {}, true, bulletMargin},
        {"Organização: Associação São José", L, Plain, 12, serif, {}, true, bulletMargin},
        {"Recuo à esquerda de uma polegada — “aspas” e travessão", L, Plain, 12, serif, {},
         false, 96},
        {nullptr, L, Plain, 12, serif, {}, false, 0},
        {nullptr, L, Plain, 12, serif, {}, false, 0},
    });
}

TEST(RtfFixtures, ReadsPandocOutput)
{
    // Every paragraph here is left-aligned at 12 pt, and the third carries no underline.
    const char* helvetica = "Helvetica";
    expectParagraphs("pandoc.rtf", {
        {"RIFA BENEFICENTE", L, Bold, 12, helvetica, {}, false, 0},
        {"Prêmio: uma bicicleta de 21 marchas", L, Italic, 12, helvetica, {}, false, 0},
        {"Sorteio pela Loteria Federal de 20/12/2026", L, Plain, 12, helvetica, {}, false, 0},
        // "\bullet\tab" items at \li360: the text is left of one indent width, so margin 0.
        {"Valor: R$ 10,00", L, Plain, 12, helvetica, {}, true, 0},
        {"Organização: Associação São José", L, Plain, 12, helvetica, {}, true, 0},
    });
}

TEST(RtfFixtures, ReadsParagraphSpacing)
{
    struct Case {
        const char* fixture;
        int paragraph;
        qreal after;
    };
    // 140 twips after a paragraph is 140 / 15 ≈ 9.33 pixels and 180 twips is 12.
    const Case cases[] = {
        {"libreoffice.rtf", 0, 140 / 15.0},
        {"libreoffice.rtf", 3, 0},
        {"pandoc.rtf", 0, 180 / 15.0},
        {"pandoc.rtf", 3, 0},
        {"pandoc.rtf", 4, 180 / 15.0}, // \sa180 comes just before this paragraph's \par
    };
    for (const Case& c : cases) {
        const QList<BlockView> blocks = viewOf(*readDocument(rtfFixture(c.fixture)));
        // Guards the index below against a fixture with fewer paragraphs.
        ASSERT_GT(blocks.size(), c.paragraph);
        EXPECT_NEAR(blocks[c.paragraph].bottomMargin, c.after, 1e-9)
            << c.fixture << " #" << c.paragraph;
    }
}
