/*
 * Turns a QTextDocument into plain BlockView and RunView values that tests compare with ==, and
 * loads fixtures and reads RTF for them. viewOf walks the blocks in order, copying block format
 * fields and which list a block belongs to, while runsOf merges neighbouring fragments whose
 * resolved formats agree, so results do not depend on how Qt splits text into fragments.
 * rtfFixture and readDocument report failures through non-fatal gtest expectations, so the calling
 * test fails but goes on with what was returned.
 */
#include "RtfTestSupport.h"

#include "Rtf.h"

#include <QFile>
#include <QHash>
#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// resolve fills every property the character format leaves unset from the document's default font,
// so family and size always come out concrete; a colour is kept only when its brush is set and
// otherwise stays invalid.
RunView runViewOf(const QTextCharFormat& format, const QFont& defaultFont, const QString& text)
{
    const QFont font = format.font().resolve(defaultFont);
    RunView run;
    run.text = text;
    run.family = font.family();
    run.pointSize = font.pointSizeF();
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.strike = font.strikeOut();
    if (format.foreground().style() != Qt::NoBrush)
        run.foreground = format.foreground().color();
    if (format.background().style() != Qt::NoBrush)
        run.background = format.background().color();
    return run;
}

// Taken by value, so clearing the texts leaves the caller's runs untouched and the defaulted ==
// compares only the formats.
bool sameFormat(RunView a, RunView b)
{
    a.text.clear();
    b.text.clear();
    return a == b;
}

QList<RunView> runsOf(const QTextBlock& block, const QFont& defaultFont)
{
    QList<RunView> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const RunView run = runViewOf(fragment.charFormat(), defaultFont, fragment.text());
        // Fragments "bo" and "ld" of one format become the run "bold"; a different format starts a
        // new run.
        if (!runs.isEmpty() && sameFormat(runs.back(), run))
            runs.back().text += run.text;
        else
            runs.append(run);
    }
    return runs;
}

} // namespace

QString BlockView::text() const
{
    QString all;
    for (const RunView& run : runs)
        all += run.text;
    return all;
}

QList<BlockView> viewOf(const QTextDocument& document)
{
    QList<BlockView> blocks;
    // Lists are numbered by first appearance, 0 for the first met; a block outside any list keeps
    // listNumber -1 and listStyle 0.
    QHash<const QTextList*, int> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        BlockView view;
        view.alignment = format.alignment();
        view.leftMargin = format.leftMargin();
        view.rightMargin = format.rightMargin();
        view.textIndent = format.textIndent();
        view.topMargin = format.topMargin();
        view.bottomMargin = format.bottomMargin();
        if (const QTextList* list = block.textList()) {
            view.listStyle = list->format().style();
            // A list is inserted only when first met, so its number stays the same for later items
            // even after other lists come between.
            if (!lists.contains(list))
                lists.insert(list, int(lists.size()));
            view.listNumber = lists.value(list);
        }
        view.runs = runsOf(block, document.defaultFont());
        blocks.append(view);
    }
    return blocks;
}

// gtest prints values through PrintTo in failure messages, for example {"x" Family 12pt b
// fg#c00000}.
void PrintTo(const RunView& run, std::ostream* os)
{
    *os << "{\"" << run.text.toStdString() << "\" " << run.family.toStdString() << ' '
        << run.pointSize << "pt" << (run.bold ? " b" : "") << (run.italic ? " i" : "")
        << (run.underline ? " u" : "") << (run.strike ? " s" : "");
    if (run.foreground.isValid())
        *os << " fg" << run.foreground.name().toStdString();
    if (run.background.isValid())
        *os << " bg" << run.background.name().toStdString();
    *os << '}';
}

void PrintTo(const BlockView& block, std::ostream* os)
{
    *os << "[align " << int(block.alignment) << " l" << block.leftMargin << " r"
        << block.rightMargin << " fi" << block.textIndent << " sb" << block.topMargin << " sa"
        << block.bottomMargin << " list " << block.listStyle << '#' << block.listNumber;
    for (const RunView& run : block.runs) {
        *os << ' ';
        PrintTo(run, os);
    }
    *os << ']';
}

QByteArray rtfFixture(const char* name)
{
    // ZELVORA_TEST_DATA is a string literal joined to the subfolder; a file that does not open
    // records a failure and gives an empty array.
    QFile file(QStringLiteral(ZELVORA_TEST_DATA "/rtf/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

std::unique_ptr<QTextDocument> readDocument(QByteArrayView rtf)
{
    // The document is returned even when the read fails, so the caller can still inspect it.
    auto document = std::make_unique<QTextDocument>();
    const zelvora::Status status = zelvora::readRtf(rtf, *document);
    EXPECT_TRUE(status.isOk()) << status.message().toStdString();
    return document;
}
