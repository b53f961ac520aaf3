/*
 * Feeds malformed RTF to readRtf. Input that is not RTF at all must be refused with a message and
 * leave the target document's earlier text untouched; every other input must read successfully to
 * the listed plain text and then survive being written and read again. A second test checks
 * through viewOf that out-of-range colour, font, size and margin values are brought back into
 * range.
 */
#include "Rtf.h"
#include "RtfTestSupport.h"

#include <QTextCursor>

#include <gtest/gtest.h>

using namespace zelvora;

namespace {

struct Damaged {
    const char* name;
    QByteArray bytes;
    const char* text; // the text read back (blocks joined by '\n'); nullptr: not RTF at all
};

// Joins `times` copies of `piece`, used for the deep nesting and the long control word.
QByteArray repeated(const char* piece, int times)
{
    return QByteArray(piece).repeated(times);
}

QList<Damaged> damagedInputs()
{
    return {
        {"vazio", "", nullptr},
        {"texto", "hello", nullptr},
        {"cabeçalho cortado", "{\\rt", nullptr},
        {"sem chave", "\\rtf1 x}", nullptr},
        {"muitas aberturas", "{\\rtf1 a{{{{{{b", "ab"},
        {"fechamentos a mais", "{\\rtf1 a}}}}b", "a"},
        {"sem fechamento", "{\\rtf1 a\\par b", "a\nb"},
        {"hex cortado", "{\\rtf1 a\\'4", "a"},
        {"hex inválido", "{\\rtf1 a\\'zzb}", "azzb"},
        {"barra no fim", "{\\rtf1 a\\", "a"},
        {"\\u cortado", "{\\rtf1 \\u", ""},
        {"\\u- cortado", "{\\rtf1 \\u-", "-"},
        {"tamanho enorme", "{\\rtf1 \\fs99999999999999999999 x}", "x"},
        {"recuo mínimo", "{\\rtf1 \\li-2147483648\\fi-2147483648 x}", "x"},
        {"\\u enorme", "{\\rtf1 \\u99999999?x}", "x"},
        {"\\uc enorme", "{\\rtf1 {\\uc999999\\u937 abc}def}", "Ωdef"},
        {"\\bin enorme", "{\\rtf1 a\\bin999999999 xyz}", "a"},
        {"\\bin negativo", "{\\rtf1 a\\bin-5 xyz}", "axyz"},
        {"aninhamento fundo", "{\\rtf1 " + repeated("{", 100000) + "x", ""},
        {"aninhamento fundo fechado",
         "{\\rtf1 a" + repeated("{", 100000) + "x" + repeated("}", 100000) + "b}", "ab"},
        {"palavra longa", "{\\rtf1 a\\" + repeated("x", 10000) + "123 b}", "ab"},
        {"bytes nulos", QByteArray("{\\rtf1 a\0b\0}", 12), "ab"},
        {"cor fora da tabela", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf99 x}", "x"},
        {"fonte ausente", "{\\rtf1{\\fonttbl{\\f0 A;}}\\f42 x}", "x"},
        {"tabela de fontes aberta", "{\\rtf1{\\fonttbl{\\f0 A", ""},
        {"destino na raiz", "{\\rtf1\\info x}", "x"},
    };
}

} // namespace

TEST(RtfDamaged, ReadsWhatMakesSenseAndRejectsWhatIsNotRtf)
{
    for (const Damaged& d : damagedInputs()) {
        SCOPED_TRACE(d.name);
        QTextDocument document;
        // Prefilled so the refused cases can show that the document kept what it held.
        QTextCursor(&document).insertText(QStringLiteral("anterior"));
        const Status status = readRtf(d.bytes, document);
        // A null expected text marks input that must be refused.
        if (!d.text) {
            EXPECT_FALSE(status.isOk());
            EXPECT_FALSE(status.message().isEmpty());
            EXPECT_EQ(document.toPlainText(), QStringLiteral("anterior"));
            continue;
        }
        ASSERT_TRUE(status.isOk()) << status.message().toStdString();
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(d.text));
        // Whatever was read can be written and read again.
        QTextDocument again;
        // Whatever was read must also be written out and read back to the same text.
        EXPECT_TRUE(readRtf(writeRtf(document), again).isOk());
        EXPECT_EQ(again.toPlainText(), document.toPlainText());
    }
}

TEST(RtfDamaged, OutOfRangeValuesAreClamped)
{
    // A colour index past the table, a font number missing from the table, and size and margins
    // far outside any usable range, all in one paragraph.
    const auto document = readDocument(
        "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf99\\f42\\fs99999999999999999999"
        "\\li-2147483648\\ri99999999999 x}");
    const QList<BlockView> blocks = viewOf(*document);
    ASSERT_EQ(blocks.size(), 1);
    ASSERT_EQ(blocks[0].runs.size(), 1);
    EXPECT_FALSE(blocks[0].runs[0].foreground.isValid());
    EXPECT_EQ(blocks[0].runs[0].family, document->defaultFont().family());
    EXPECT_EQ(blocks[0].runs[0].pointSize, 1638); // the largest size word processors offer
    EXPECT_EQ(blocks[0].leftMargin, 0);
    EXPECT_GT(blocks[0].rightMargin, 0);
    // The right margin must stay positive but no larger than 22 × 96 = 2112.
    EXPECT_LE(blocks[0].rightMargin, 22 * 96);
}
