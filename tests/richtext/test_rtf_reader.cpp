/*
 * Checks readRtf and the readDocument helper against small RTF bodies. Each body is wrapped in a
 * minimal header, and the resulting QTextDocument is compared through the BlockView and RunView
 * summaries that viewOf returns. Most tests are tables of cases run in a loop, with the body
 * streamed as the failure message, so a bad case names itself without stopping the rest. The
 * helpers onlyRun and onlyBlock record an unexpected paragraph or run count as a failure and
 * return an empty view, so the expectations after them still run, against default values. Tests
 * that need the document itself (its default font, indent width or undo stack) call readRtf with a
 * QTextDocument they own.
 */
#include "Rtf.h"
#include "RtfTestSupport.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

#include <tuple>

using namespace zelvora;

namespace {

// The space after \rtf1 is the delimiter the RTF grammar consumes after a control word, so it
// never becomes text, and a body that starts with a digit is not read as part of the parameter of
// \rtf1.
QByteArray rtf(const char* body)
{
    return QByteArray("{\\rtf1 ") + body + "}";
}

// Keeps only each block's plain text, so the paragraph tests compare structure and ignore formats.
QStringList paragraphTexts(const QByteArray& source)
{
    QStringList texts;
    for (const BlockView& block : viewOf(*readDocument(source)))
        texts << block.text();
    return texts;
}

// The one run of a one-paragraph document.
RunView onlyRun(const QByteArray& source)
{
    const QList<BlockView> blocks = viewOf(*readDocument(source));
    // ADD_FAILURE is used instead of an assertion so the helper can still return a value; callers
    // then keep comparing fields of the default RunView, and those checks fail against their own
    // expectations.
    if (blocks.size() != 1 || blocks[0].runs.size() != 1) {
        ADD_FAILURE() << "not one run: " << source.toStdString();
        return {};
    }
    return blocks[0].runs[0];
}

BlockView onlyBlock(const QByteArray& source)
{
    const QList<BlockView> blocks = viewOf(*readDocument(source));
    if (blocks.size() != 1) {
        ADD_FAILURE() << "not one paragraph: " << source.toStdString();
        return {};
    }
    return blocks[0];
}

} // namespace

TEST(RtfReader, ParagraphsEndAtPar)
{
    struct Case {
        const char* body;
        QStringList paragraphs;
    };
    // Only \par and a backslash before a raw line break end a paragraph. \sect, \page and bare CR
    // or LF add nothing, an empty group {\par} still ends one, and each \cell closes its text
    // while \row adds no paragraph. A final \par leaves no empty last paragraph, so "A\par" and
    // "A" both give one, while "A\par \par" gives two.
    const Case cases[] = {
        {R"(A\par)", {"A"}},
        {R"(A\par \par)", {"A", ""}},
        {R"(A\par B)", {"A", "B"}},
        {R"(A)", {"A"}},
        {R"(\par A\par)", {"", "A"}},
        {R"()", {""}}, // a document always has one paragraph
        {R"({\b A}{\par}{B\par})", {"A", "B"}},
        {R"(A\sect B\page C\par)", {"ABC"}},
        {"A\nB\r\nC\\par", {"ABC"}},
        {"A\\\nB", {"A", "B"}},
        {R"(A\cell B\cell\row)", {"A", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paragraphTexts(rtf(c.body)), c.paragraphs) << c.body;
}

TEST(RtfReader, ATextLongerThanTheLimitFailsNamingItAndLeavesTheDocument)
{
    // Each paragraph's end counts as a character: "AB\par C" holds four.
    for (const auto& [body, most, fits] :
         {std::tuple("AB\\par C", 4, true), std::tuple("AB\\par C", 3, false),
          std::tuple("AB\\par \\par ", 4, true), std::tuple("AB\\par \\par ", 3, false)}) {
        SCOPED_TRACE(body);
        QTextDocument document;
        // The document starts with known text so the failing cases can show the reader left it
        // untouched rather than clearing it first.
        document.setPlainText("antes");
        // The second body holds A, B and two paragraph ends, four characters, so a limit of 4 fits
        // and 3 fails like the first body.
        const Status read = readRtf(rtf(body), document, most);
        EXPECT_EQ(bool(read), fits) << read.message().toStdString();
        if (!fits) {
            // The message embeds the limit through %1, so each failing case checks against its own
            // number.
            EXPECT_EQ(read.message(),
                      QStringLiteral("O texto tem mais de %1 caracteres, o limite deste texto.")
                          .arg(most));
            EXPECT_EQ(document.toPlainText(), "antes");
        }
    }
}

TEST(RtfReader, ReadsSpecialAndEncodedCharacters)
{
    struct Case {
        const char* body;
        const char* utf8;
    };
    const Case cases[] = {
        {R"(\\ \{ \})", "\\ { }"},
        {R"(a\~b)", "a\u00A0b"},
        {R"(a\-b)", "ab"},
        {R"(a\_b)", "a\u2011b"},
        {R"(a\tab b)", "a\tb"},
        {R"(a\line b)", "a\u2028b"},
        {R"(\bullet\endash\emdash\lquote\rquote\ldblquote\rdblquote)", "•–—‘’“”"},
        {R"(\enspace\emspace)", "\u2002\u2003"},
        {R"(\'e9\'80\'93)", "é€“"},
        {"caf\xE9", "café"},
        {R"(\u937?)", "Ω"},
        {R"(\u-10179?\u-8704?)", "😀"},
        {R"(\uc2\u937 ab c)", "Ω c"},
        {R"(\uc0\u937 x)", "Ωx"},
        {R"(\u937\'3fx)", "Ωx"},
        {R"(\u937\{x)", "Ωx"},
        {R"(\u937\bullet x)", "Ωx"},
        {R"({\u937}x)", "Ωx"},
        {R"({\uc0\u937}\u937?x)", "ΩΩx"},
        {R"(a\u8233?b\u-560?c\u65532?d)", "abcd"}, // paragraph separator, frame mark, object
        {"a\\'00b\\'07c", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onlyBlock(rtf(c.body)).text(), QString::fromUtf8(c.utf8)) << c.body;
}

TEST(RtfReader, ReadsCharacterStyles)
{
    struct Case {
        const char* body;
        bool bold, italic, underline, strike;
    };
    const Case cases[] = {
        {R"(\b x)", true, false, false, false},
        {R"(\b1\b0 x)", false, false, false, false},
        {R"(\i x)", false, true, false, false},
        {R"(\ul x)", false, false, true, false},
        {R"(\uld x)", false, false, true, false},
        {R"(\uldb x)", false, false, true, false},
        {R"(\ulwave x)", false, false, true, false},
        {R"(\ulth x)", false, false, true, false},
        {R"(\ulc0 x)", false, false, false, false}, // underline colour, not underline
        {R"(\ulc2 x)", false, false, false, false},
        {R"(\ul\ulc0 x)", false, false, true, false},
        {R"(\ul\ulnone x)", false, false, false, false},
        {R"(\ul\ul0 x)", false, false, false, false},
        {R"(\strike x)", false, false, false, true},
        {R"(\strike\strike0 x)", false, false, false, false},
        {R"({\b\i\ul\strike}x)", false, false, false, false},
        {R"(\b\i\ul\strike\plain x)", false, false, false, false},
        {R"(\b\i\ul\strike x)", true, true, true, true},
    };
    for (const Case& c : cases) {
        const RunView run = onlyRun(rtf(c.body));
        EXPECT_EQ(run.bold, c.bold) << c.body;
        EXPECT_EQ(run.italic, c.italic) << c.body;
        EXPECT_EQ(run.underline, c.underline) << c.body;
        EXPECT_EQ(run.strike, c.strike) << c.body;
    }
}

TEST(RtfReader, GroupsRestoreTheFormatsAndSkipCount)
{
    // Traces the format stack: a, b and c are bold, only b is italic, and d after the group is
    // plain, so the first paragraph has four runs. Alignment is scoped the same way: \qr inside
    // the group applies to e, and f returns to the \qc set before it, because \par alone does not
    // reset paragraph formats.
    const QList<BlockView> blocks =
        viewOf(*readDocument(rtf(R"(\qc{\b a{\i b}c}d\par{\qr e\par}f\par)")));
    ASSERT_EQ(blocks.size(), 3);
    ASSERT_EQ(blocks[0].runs.size(), 4);
    EXPECT_TRUE(blocks[0].runs[0].bold && !blocks[0].runs[0].italic);
    EXPECT_TRUE(blocks[0].runs[1].bold && blocks[0].runs[1].italic);
    EXPECT_TRUE(blocks[0].runs[2].bold && !blocks[0].runs[2].italic);
    EXPECT_FALSE(blocks[0].runs[3].bold);
    EXPECT_EQ(blocks[0].alignment, Qt::AlignHCenter);
    EXPECT_EQ(blocks[1].alignment, Qt::AlignRight);
    EXPECT_EQ(blocks[2].alignment, Qt::AlignHCenter);
}

TEST(RtfReader, FontsComeFromTheFontTable)
{
    const QByteArray head = R"({\rtf1\deff1{\fonttbl{\f0 Alpha;}{\f1\fswiss Beta{\*\falt Gamma};})"
                            R"(\f2\fnil Flat One;\f3 Flat Two;{\f4 Caf\'e9 \u937?;}})";
    struct Case {
        const char* body;
        const char* family;
    };
    // Text with no \f, the unknown \f9, and \plain all fall back to \deff1, which is Beta.
    const Case cases[] = {
        {"x", "Beta"},         {R"(\f0 x)", "Alpha"},   {R"(\f2 x)", "Flat One"},
        {R"(\f3 x)", "Flat Two"}, {R"(\f4 x)", "Café Ω"}, {R"(\f9 x)", "Beta"},
        {R"(\f0\plain x)", "Beta"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onlyRun(head + c.body + "}").family, QString::fromUtf8(c.family)) << c.body;

    // Without a \deff font, the document's own default family.
    QTextDocument document;
    // \deff5 names no table entry and \f7 is unknown, so neither can supply a family.
    ASSERT_TRUE(readRtf(R"({\rtf1\deff5{\fonttbl{\f0 Alpha;}}\f7 x})", document).isOk());
    EXPECT_EQ(viewOf(document)[0].runs[0].family, document.defaultFont().family());
}

TEST(RtfReader, FontSizesAreHalfPointsWithinLimits)
{
    struct Case {
        const char* body;
        qreal points;
    };
    // \fsN is in half points, so 21 gives 10.5. No \fs, or \plain, gives 12, and values are
    // clamped to 1 through 1638, so zero and negative values give 1.
    const Case cases[] = {
        {"x", 12}, {R"(\fs20 x)", 10}, {R"(\fs21 x)", 10.5}, {R"(\fs72\plain x)", 12},
        {R"(\fs0 x)", 1}, {R"(\fs-8 x)", 1}, {R"(\fs99999999 x)", 1638},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onlyRun(rtf(c.body)).pointSize, c.points) << c.body;
}

TEST(RtfReader, ColoursComeFromTheColourTable)
{
    // withAuto starts with a bare semicolon, an empty entry 0. withoutAuto has black as entry 0,
    // yet \cf0 still leaves the colour unset there while \cf1 is red, so index 0 counts as the
    // default whatever it holds.
    const QByteArray withAuto = R"({\rtf1{\colortbl;\red192\green0\blue0;\red0\green0\blue255;})";
    const QByteArray withoutAuto = R"({\rtf1{\colortbl\red0\green0\blue0;\red255\green0\blue0;})";
    struct Case {
        QByteArray head;
        const char* body;
        QColor foreground, background;
    };
    // Indices past the table, or negative ones, leave the colour unset. \highlight and \cb both
    // set the background, and \plain clears the foreground.
    const Case cases[] = {
        {withAuto, R"(\cf1 x)", QColor(0xC0, 0, 0), {}},
        {withAuto, R"(\cf2 x)", QColor(0, 0, 255), {}},
        {withAuto, R"(\cf0 x)", {}, {}},
        {withAuto, R"(\cf3 x)", {}, {}},
        {withAuto, R"(\cf-1 x)", {}, {}},
        {withAuto, R"(\cf1\highlight2 x)", QColor(0xC0, 0, 0), QColor(0, 0, 255)},
        {withAuto, R"(\cb1 x)", {}, QColor(0xC0, 0, 0)},
        {withAuto, R"(\cf1\plain x)", {}, {}},
        {withoutAuto, R"(\cf0 x)", {}, {}},
        {withoutAuto, R"(\cf1 x)", QColor(255, 0, 0), {}},
    };
    for (const Case& c : cases) {
        const RunView run = onlyRun(c.head + c.body + "}");
        EXPECT_EQ(run.foreground, c.foreground) << c.body;
        EXPECT_EQ(run.background, c.background) << c.body;
    }
}

TEST(RtfReader, ParagraphFormatInTwipsBecomesPixels)
{
    // Twips become pixels at 96/1440, one fifteenth: \li1440 gives 96, \ri720 48, \fi-360 -24,
    // \sb240 16 and \sa120 8.
    const BlockView block = onlyBlock(rtf(R"(\qc\li1440\ri720\fi-360\sb240\sa120 x\par)"));
    EXPECT_EQ(block.alignment, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(block.leftMargin, 96);
    EXPECT_DOUBLE_EQ(block.rightMargin, 48);
    EXPECT_DOUBLE_EQ(block.textIndent, -24);
    EXPECT_DOUBLE_EQ(block.topMargin, 16);
    EXPECT_DOUBLE_EQ(block.bottomMargin, 8);

    struct Case {
        const char* body;
        Qt::Alignment alignment;
        qreal left;
    };
    // \pard drops the alignment and indent set before it, \lin is read like \li, and \li at the
    // 32-bit minimum gives a zero margin.
    const Case cases[] = {
        {R"(\ql x)", Qt::AlignLeft, 0},       {R"(\qr x)", Qt::AlignRight, 0},
        {R"(\qj x)", Qt::AlignJustify, 0},    {R"(\qc\li720\pard x)", Qt::AlignLeft, 0},
        {R"(\lin720 x)", Qt::AlignLeft, 48}, {R"(\li-2147483648 x)", Qt::AlignLeft, 0},
    };
    for (const Case& c : cases) {
        const BlockView b = onlyBlock(rtf(c.body));
        EXPECT_EQ(b.alignment, c.alignment) << c.body;
        EXPECT_DOUBLE_EQ(b.leftMargin, c.left) << c.body;
    }
    // Huge values still yield large margins, above one inch, but are capped at 22 inches of 96 px
    // each.
    const BlockView huge = onlyBlock(rtf(R"(\li99999999\ri99999999\sa99999999 x)"));
    EXPECT_GT(huge.leftMargin, 96);
    EXPECT_LE(huge.leftMargin, 22 * 96); // no indent beyond the widest page
    EXPECT_LE(huge.rightMargin, 22 * 96);
    EXPECT_LE(huge.bottomMargin, 22 * 96);
}

TEST(RtfReader, MarksBulletAndNumberedParagraphsAsLists)
{
    // The list table gives each \listid a \levelnfc per level, and the override table maps each
    // \lsN to a list id. In these cases 23 gives a disc, 0 and 4 give decimal numbering, and 255
    // gives no list.
    const QByteArray tables =
        R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc23}\listid10})"
        R"({\list{\listlevel\levelnfc0}\listid20}{\list{\listlevel\levelnfc23}{\listlevel\levelnfc4}\listid30})"
        R"({\list{\listlevel\levelnfc255}\listid40}})"
        R"({\listoverridetable{\listoverride\listid10\ls1}{\listoverride\listid20\ls2})"
        R"({\listoverride\listid30\ls3}{\listoverride\listid40\ls4}})";
    struct Case {
        const char* body;
        int style; // 0: not a list
        const char* text;
    };
    // \listtext and \pntext hold the visible marker and are dropped from the text, and \ilvl picks
    // the level within a list. An \lsN with no override gives no list, and an old-style \pn group
    // sets the kind even after an unknown \ls. A \bullet that opens a paragraph and is followed by
    // a tab makes a disc item, and both characters are removed, even when the bullet is bold or a
    // \tx stop comes between. A \bullet alone, or after other text, stays as text.
    const Case cases[] = {
        {R"({\listtext\'95\tab}\ls1 a)", QTextListFormat::ListDisc, "a"},
        {R"({\listtext 1.\tab}\ls2 b)", QTextListFormat::ListDecimal, "b"},
        {R"(\ls3 c)", QTextListFormat::ListDisc, "c"},
        {R"(\ls3\ilvl1 c)", QTextListFormat::ListDecimal, "c"},
        {R"(\ls4 d)", 0, "d"},
        {R"(\ls9 e)", 0, "e"},
        {R"({\pntext\'95\tab}{\*\pn\pnlvlblt{\pntxtb\'95}}f)", QTextListFormat::ListDisc, "f"},
        {R"({\*\pn\pnlvlbody\pndec{\pntxta .}}g)", QTextListFormat::ListDecimal, "g"},
        {R"(\ls9{\*\pn\pnlvlblt}h)", QTextListFormat::ListDisc, "h"},
        {R"(\bullet\tx360\tab i)", QTextListFormat::ListDisc, "i"},
        {R"({\b\bullet}\tab j)", QTextListFormat::ListDisc, "j"},
        {R"(\bullet k)", 0, "•k"},
        {R"(x\bullet\tab l)", 0, "x•\tl"},
    };
    for (const Case& c : cases) {
        const BlockView block = onlyBlock(tables + c.body + "}");
        EXPECT_EQ(block.listStyle, c.style) << c.body;
        EXPECT_EQ(block.text(), QString::fromUtf8(c.text)) << c.body;
    }
}

TEST(RtfReader, ConsecutiveItemsOfOneKindShareAList)
{
    // Each item starts with \pard and an old-style \pn group. c has only \pard, so it is not a
    // list item.
    const char* bullet = R"(\pard{\*\pn\pnlvlblt})";
    const char* number = R"(\pard{\*\pn\pnlvlbody\pndec})";
    const QByteArray body = QByteArray() + bullet + "a\\par " + bullet + "b\\par\\pard c\\par " +
                            bullet + "d\\par " + number + "e\\par " + number + "f\\par";
    const QList<BlockView> blocks = viewOf(*readDocument(rtf(body)));
    QList<int> lists;
    for (const BlockView& block : blocks)
        lists << block.listNumber;
    // listNumber counts distinct lists in order, with -1 for a block outside any list. a and b
    // share list 0, c breaks the run, d starts list 1 although it is a bullet like a, and e and f
    // share list 2.
    EXPECT_EQ(lists, QList<int>({0, 0, -1, 1, 2, 2}));
}

// Qt slows down with very long lists and with many families; past these bounds the text stays.
TEST(RtfReader, VeryLongListsAndManyFamiliesAreBounded)
{
    // With 1001 bullet items, the first 1000 form list 0 and the last one opens list 1 of the same
    // kind.
    const QList<BlockView> items = viewOf(
        *readDocument(rtf(QByteArray(R"(\pard{\*\pn\pnlvlblt}x\par )").repeated(1001))));
    ASSERT_EQ(items.size(), 1001);
    EXPECT_EQ(items[999].listNumber, 0);
    EXPECT_EQ(items[1000].listNumber, 1); // a new list of the same kind
    EXPECT_EQ(items[1000].listStyle, QTextListFormat::ListDisc);

    QByteArray fonts = R"({\rtf1{\fonttbl)";
    QByteArray body;
    // Seventy fonts, each used by one group whose text is the font's own number.
    for (int i = 1; i <= 70; ++i) {
        fonts += "{\\f" + QByteArray::number(i) + " Font" + QByteArray::number(i) + ";}";
        body += "{\\f" + QByteArray::number(i) + " " + QByteArray::number(i) + "}";
    }
    QTextDocument document;
    ASSERT_TRUE(readRtf(fonts + "}" + body + "}", document).isOk());
    QStringList families;
    // Walks the fragments of the only block; adjacent text with equal formats forms one fragment.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it)
        families << it.fragment().charFormat().fontFamilies().toStringList();
    ASSERT_EQ(families.size(), 65); // the last six runs join in the default family
    // The 64th run, Font64, is the last one that keeps its own family.
    EXPECT_EQ(families[63], QStringLiteral("Font64"));
    EXPECT_EQ(families[64], document.defaultFont().family());
    // No text is lost: numbers 1 to 9 give one digit each and 10 to 70 two digits each, so 9 + 61
    // × 2 = 131 characters.
    EXPECT_EQ(document.toPlainText().size(), 9 + 61 * 2);
}

TEST(RtfReader, ListItemTextStaysWhereTheRtfPutIt)
{
    struct Case {
        qreal indentWidth;
        const char* body;
        qreal left;
    };
    // The list gets indent 1, worth indentWidth pixels. The left margin is \li in pixels minus
    // that width, floored at zero, and \fi does not reach textIndent: 48 - 40 = 8, 24 - 40 gives
    // 0, and 96 - 30 = 66.
    const Case cases[] = {
        {40, R"({\*\pn\pnlvlblt}\li720\fi-360 x)", 8},
        {40, R"({\*\pn\pnlvlblt}\li360\fi-360 x)", 0},
        {30, R"({\*\pn\pnlvlblt}\li1440\fi-360 x)", 66},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        document.setIndentWidth(c.indentWidth);
        ASSERT_TRUE(readRtf(rtf(c.body), document).isOk());
        const QTextBlock block = document.begin();
        ASSERT_NE(block.textList(), nullptr) << c.body;
        EXPECT_EQ(block.textList()->format().indent(), 1);
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), c.left) << c.body;
        EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), 0) << c.body;
    }
}

TEST(RtfReader, SkipsContentThatIsNotShown)
{
    // Each snippet sits between A and B and must leave only AB. Starred destinations, the
    // stylesheet, info, pictures, objects, headers, footers, footnotes, annotations, list markers,
    // field instructions and shapes are skipped whole, and unknown control words vanish with their
    // parameters. \binN skips N raw bytes: at the top level \bin3 hides xyz, and inside a skipped
    // group an escaped brace does not close the group while \bin2 hides two closing braces.
    const char* snippets[] = {
        R"({\*\unknown hidden})",
        R"({\stylesheet{\s1\b Normal;}})",
        R"({\info{\title T}{\author X}})",
        R"({\pict\pngblip 89504e47})",
        R"({\object{\*\objdata 0102}{\result{r}}})",
        R"({\header H}{\footer F}{\headerl H}{\footerf F})",
        R"({\footnote F}{\annotation N})",
        R"({\*\bkmkstart b}{\*\bkmkend b})",
        R"({\listtext \'95\tab}{\pntext 1.\tab})",
        R"({\*\generator Foo;}{\*\themedata 0a0b}{\*\latentstyles x})",
        R"({\*\fldinst HYPERLINK "x"}{\fldinst PAGE})",
        R"({\shp{\*\shpinst x}}{\*\shppict y}{\nonshppict z})",
        R"(\foo123 \bar-5 \baz )",
        R"(\bin3 xyz)",
        R"({\*\x {a\}b} \bin2 }}c})",
    };
    for (const char* snippet : snippets)
        EXPECT_EQ(onlyBlock(rtf((QByteArray("A") + snippet + "B").constData())).text(),
                  QStringLiteral("AB"))
            << snippet;
}

TEST(RtfReader, ShowsFieldResultsAndUnicodeTextOfPairs)
{
    // The \fldrslt group is the visible part of a field and is kept, while \fldinst is skipped.
    EXPECT_EQ(onlyBlock(rtf(R"(A{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}B)")).text(),
              QStringLiteral("AlinkB"));
    EXPECT_EQ(onlyBlock(rtf(R"(A{\upr{ansi}{\*\ud{\u937?}}}B)")).text(),
              QString::fromUtf8("AΩB"));
}

TEST(RtfReader, AcceptsBlanksAndAByteOrderMarkBeforeTheHeader)
{
    // A UTF-8 byte order mark and whitespace may come before {\rtf1, in either order.
    EXPECT_EQ(onlyBlock("\xEF\xBB\xBF \r\n\t{\\rtf1 x}").text(), QStringLiteral("x"));
    EXPECT_EQ(onlyBlock("\n\xEF\xBB\xBF{\\rtf1 y}").text(), QStringLiteral("y"));
}

TEST(RtfReader, EveryRunCarriesItsFormatExplicitly)
{
    const auto document = readDocument(rtf(R"(a{\b b}\par c)"));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The plain runs a and c must carry these properties too, not only the bold run b.
            for (int p : {QTextFormat::FontFamilies, QTextFormat::FontPointSize,
                          QTextFormat::FontWeight, QTextFormat::FontItalic,
                          QTextFormat::TextUnderlineStyle, QTextFormat::FontStrikeOut})
                EXPECT_TRUE(f.hasProperty(p)) << p << " in " << it.fragment().text().toStdString();
        }
    }
}

TEST(RtfReader, KeepsTheDefaultFontAndForgetsTheUndoHistory)
{
    QTextDocument document;
    const QFont font(QStringLiteral("Sans"), 8);
    document.setDefaultFont(font);
    // Typing through a cursor records an undo step, so a history exists before the read.
    QTextCursor(&document).insertText(QStringLiteral("antigo"));
    ASSERT_TRUE(document.isUndoAvailable());

    // Reading replaces the text and clears the undo stack, but keeps the default font and leaves
    // undo enabled.
    ASSERT_TRUE(readRtf(rtf("novo"), document).isOk());
    EXPECT_EQ(document.toPlainText(), QStringLiteral("novo"));
    EXPECT_EQ(document.defaultFont(), font);
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}
