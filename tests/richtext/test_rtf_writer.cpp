/*
 * Checks the bytes writeRtf produces: the header, seven-bit escaping, balanced groups, one \par
 * per block, the font and colour tables, character and paragraph formats in twips, and list
 * markers. bracesBalance and controlWords scan raw RTF so the tests can check structure without a
 * reader. documentWith builds a one-run document in Sans 12 pt, so every expected run opens with
 * \f0\fs24.
 */
#include "Rtf.h"
#include "RtfTestSupport.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

#include <cctype>

using namespace zelvora;

namespace {

// Braces that open and close groups, not the escaped \{ \} of text.
bool bracesBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// The control words of `rtf` in order, without their parameters.
QByteArrayList controlWords(const QByteArray& rtf)
{
    QByteArrayList words;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] != '\\')
            continue;
        // Only letters extend the word, so a digit or minus sign ends it: \fs24 gives fs, and the
        // parameter is passed over later as ordinary bytes.
        qsizetype end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
            ++end;
        if (end == i + 1)
            ++i; // a control symbol such as \\ or \{
        else
            words << rtf.mid(i + 1, end - i - 1);
        // Resumes after the last letter; for a symbol, i has already moved past it, and max keeps
        // that position.
        i = std::max(i, end - 1);
    }
    return words;
}

// A document in "Sans" 12 pt, so a plain run is written as {\f0\fs24 …}.
std::unique_ptr<QTextDocument> documentWith(const QString& text,
                                            const QTextCharFormat& format = {})
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("Sans"), 12));
    QTextCursor(document.get()).insertText(text, format);
    return document;
}

} // namespace

TEST(RtfWriter, WritesSevenBitRtfWithBalancedGroups)
{
    for (const SampleDocument& sample : sampleDocuments()) {
        QTextDocument document;
        sample.build(document);
        const QByteArray rtf = writeRtf(document);
        // \ansicpg1252 declares the code page that the \'hh escapes use, and the top-bit check
        // shows that every other character was escaped.
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252")) << sample.name;
        EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return (c & 0x80) == 0; }))
            << sample.name;
        EXPECT_TRUE(bracesBalance(rtf)) << sample.name << '\n' << rtf.toStdString();
    }
}

TEST(RtfWriter, EscapesTextForCodePage1252)
{
    struct Case {
        const char* utf8;
        const char* written;
    };
    const Case cases[] = {
        {"abc 123", "abc 123"},
        {"é", R"(\'e9)"},
        {"€", R"(\'80)"},
        {"“", R"(\'93)"},
        {"Ω", R"(\u937?)"},
        {"\uFFE0", R"(\u-32?)"},
        {"😀", R"(\u-10179?\u-8704?)"},
        {"{a}", R"(\{a\})"},
        {"a\\b", R"(a\\b)"},
        {"a\tb", R"(a\tab b)"},
        {"a\u2028b", R"(a\line b)"},
        {"a\u00A0b", R"(a\~b)"},
        {"a\uFFFCb\x01" "c", "abc"},
    };
    for (const Case& c : cases) {
        const QByteArray rtf = writeRtf(*documentWith(QString::fromUtf8(c.utf8)));
        const QByteArray run = QByteArray("{\\f0\\fs24 ") + c.written + "}";
        EXPECT_TRUE(rtf.contains(run)) << c.utf8 << '\n' << rtf.toStdString();
    }
}

TEST(RtfWriter, WritesEveryRunWithItsResolvedFormat)
{
    struct Case {
        QTextCharFormat format;
        const char* written;
    };
    QTextCharFormat pixels;
    // A pixel size with no point size is converted at 96 dpi: 16 px × 72/96 = 12 pt, written as
    // \fs24.
    pixels.setProperty(QTextFormat::FontPixelSize, 16);
    QTextCharFormat half;
    half.setFontPointSize(10.5);
    QTextCharFormat wave;
    wave.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    QTextCharFormat heavy;
    heavy.setFontWeight(QFont::Black);
    heavy.setFontItalic(true);
    heavy.setFontStrikeOut(true);
    QTextCharFormat family;
    family.setFontFamilies({QStringLiteral("Liberation Serif")});
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    const Case cases[] = {
        {QTextCharFormat(), R"({\f0\fs24 x})"},
        {pixels, R"({\f0\fs24 x})"}, // 16 px at 96 dpi is 12 pt
        {half, R"({\f0\fs21 x})"},
        {wave, R"({\f0\fs24\ul x})"},
        {heavy, R"({\f0\fs24\b\i\strike x})"},
        {family, R"({\f1\fs24 x})"},
        {red, R"({\f0\fs24\cf1 x})"},
    };
    for (const Case& c : cases) {
        const QByteArray rtf = writeRtf(*documentWith(QStringLiteral("x"), c.format));
        EXPECT_TRUE(rtf.contains(c.written)) << c.written << '\n' << rtf.toStdString();
    }
}

TEST(RtfWriter, WritesTheTables)
{
    QTextCharFormat format;
    // The semicolon would end a font table entry and the braces would open groups, so they are
    // written \'3b, \{ and \} and must read back unchanged.
    format.setFontFamilies({QStringLiteral("Odd;{Name}")});
    format.setForeground(QColor(0x12, 0x34, 0x56));
    const QByteArray rtf = writeRtf(*documentWith(QStringLiteral("x"), format));
    EXPECT_TRUE(rtf.contains(R"({\fonttbl{\f0\fnil\fcharset0 Sans;}{\f1\fnil\fcharset0 Odd\'3b\{Name\};}})"))
        << rtf.toStdString();
    // 0x12, 0x34 and 0x56 are 18, 52 and 86 in decimal, after the empty first entry.
    EXPECT_TRUE(rtf.contains(R"({\colortbl;\red18\green52\blue86;})")) << rtf.toStdString();
    EXPECT_EQ(readDocument(rtf)->begin().begin().fragment().charFormat().fontFamilies().toStringList(),
              QStringList{QStringLiteral("Odd;{Name}")});
}

TEST(RtfWriter, EndsEveryParagraphWithPar)
{
    for (const SampleDocument& sample : sampleDocuments()) {
        QTextDocument document;
        sample.build(document);
        const QByteArray rtf = writeRtf(document);
        // controlWords keeps whole words, so \pard is not counted as \par.
        EXPECT_EQ(controlWords(rtf).count("par"), document.blockCount()) << sample.name;
        EXPECT_TRUE(rtf.endsWith("\\par\n}")) << sample.name;
    }
}

TEST(RtfWriter, WritesParagraphFormatInTwips)
{
    auto document = documentWith(QStringLiteral("x"));
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignRight);
    format.setLeftMargin(96);
    format.setRightMargin(10.5);
    format.setTextIndent(-24);
    format.setTopMargin(16);
    format.setBottomMargin(8);
    QTextCursor(document.get()).setBlockFormat(format);
    // Pixels times 15 give twips: 96 gives 1440, 10.5 gives 157.5 written as 158, -24 gives -360,
    // 16 gives 240 and 8 gives 120.
    EXPECT_TRUE(writeRtf(*document).contains(R"(\pard\qr\li1440\ri158\fi-360\sb240\sa120)"));
}

// Word processors that know lists see a list, the others a marker and a tab.
TEST(RtfWriter, WritesListMarkersForEveryKindOfReader)
{
    struct Case {
        QTextListFormat::Style style;
        QByteArrayList written;
    };
    // Each item gets a \pntext group with a literal marker and tab for readers without lists, then
    // a \pn group for readers with them. Bullets of any shape use \'95 and \pnlvlblt; numbered
    // items count 1., 2. with \pnlvlbody and a kind word such as \pndec or \pnucrm. \li600 is 40
    // px, Qt's default indent width.
    const Case cases[] = {
        {QTextListFormat::ListDisc,
         {R"(\pard\ql\li600\ri0\fi-360{\pntext\f0\'95\tab}{\*\pn\pnlvlblt)"}},
        {QTextListFormat::ListSquare, {R"({\pntext\f0\'95\tab}{\*\pn\pnlvlblt)"}},
        {QTextListFormat::ListDecimal,
         {R"({\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pndec)",
          R"({\pntext\f0 2.\tab}{\*\pn\pnlvlbody\pndec)"}},
        {QTextListFormat::ListUpperRoman, {R"(\pnlvlbody\pnucrm)"}},
    };
    for (const Case& c : cases) {
        auto document = documentWith(QStringLiteral("um"));
        QTextCursor cursor(document.get());
        // createList turns the "um" block into the first item, and the block inserted after it
        // stays in the list, giving two items.
        cursor.createList(c.style);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("dois"));
        const QByteArray rtf = writeRtf(*document);
        for (const QByteArray& expected : c.written)
            EXPECT_TRUE(rtf.contains(expected)) << expected.toStdString() << '\n' << rtf.toStdString();
    }
}
