/*
 * Checks that writeRtf and readDocument invert each other on the shared sample documents,
 * comparing documents through viewOf in one direction and RTF bytes in the other. Two further
 * tests cover settings the document itself carries, its default font and its indent width, which
 * the copy must not inherit from its own defaults.
 */
#include "Rtf.h"
#include "RtfTestSupport.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace zelvora;

TEST(RtfRoundTrip, ReadingWhatWasWrittenGivesTheSameDocument)
{
    for (const SampleDocument& sample : sampleDocuments()) {
        SCOPED_TRACE(sample.name);
        QTextDocument original;
        sample.build(original);
        const QByteArray rtf = writeRtf(original);
        const auto copy = readDocument(rtf);
        // The RTF is streamed on failure so the output that differs can be read.
        EXPECT_EQ(viewOf(*copy), viewOf(original)) << rtf.toStdString();
    }
}

TEST(RtfRoundTrip, WritingWhatWasReadGivesTheSameBytes)
{
    for (const SampleDocument& sample : sampleDocuments()) {
        SCOPED_TRACE(sample.name);
        QTextDocument original;
        sample.build(original);
        const QByteArray rtf = writeRtf(original);
        // Byte equality requires the reader to keep every detail the writer puts out.
        EXPECT_EQ(writeRtf(*readDocument(rtf)), rtf);
    }
}

TEST(RtfRoundTrip, TextWithoutItsOwnFormatTakesTheDefaultFont)
{
    QTextDocument original;
    QFont font(QStringLiteral("Sans"), 8);
    font.setBold(true);
    original.setDefaultFont(font);
    // The text has no format of its own and relies on the default font, so the writer must spell
    // that font out for the reader to recover it.
    QTextCursor(&original).insertText(QStringLiteral("sem formato"));

    // Read into a document whose own default font is different.
    const auto copy = readDocument(writeRtf(original));
    ASSERT_NE(copy->defaultFont(), font);
    const QList<BlockView> blocks = viewOf(*copy);
    ASSERT_EQ(blocks.size(), 1);
    ASSERT_EQ(blocks[0].runs.size(), 1);
    const RunView& run = blocks[0].runs[0];
    EXPECT_EQ(run.text, QStringLiteral("sem formato"));
    EXPECT_EQ(run.family, QStringLiteral("Sans"));
    EXPECT_EQ(run.pointSize, 8);
    EXPECT_TRUE(run.bold);
    EXPECT_FALSE(run.italic);
}

TEST(RtfRoundTrip, ListItemsKeepTheirTextPositionWithAnotherIndentWidth)
{
    QTextDocument original;
    original.setIndentWidth(25);
    QTextCursor c(&original);
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("item"));
    QTextBlockFormat format = c.blockFormat();
    format.setLeftMargin(10);
    c.setBlockFormat(format);

    QTextDocument copy;
    copy.setIndentWidth(40);
    ASSERT_TRUE(readRtf(writeRtf(original), copy).isOk());
    const QTextBlock item = copy.begin();
    ASSERT_NE(item.textList(), nullptr);
    // The text sat at 10 + 25 px; with 40 px per indent the margin takes what is left.
    EXPECT_DOUBLE_EQ(item.blockFormat().leftMargin(), 0.0);
    copy.setIndentWidth(20);
    ASSERT_TRUE(readRtf(writeRtf(original), copy).isOk());
    // With 20 px per indent, the same 35 px leave 15 px of margin.
    EXPECT_DOUBLE_EQ(copy.begin().blockFormat().leftMargin(), 15.0);
}
