/*
 * Tests conversion between QString and Windows code page 1252, the decoder that picks UTF-8 or the
 * code page for text files, and file lookup and removal that ignore letter case. Conversions are
 * checked in both directions, and also for characters the code page can't hold. The file-name
 * tests create files by relative name through the TempFolder fixture.
 */
#include "CodePage.h"
#include "FileNames.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zelvora;

TEST(CodePage, ConvertsTheCharactersOfPortugueseTexts)
{
    struct Case {
        const char* utf8;
        QByteArray cp1252;
    };
    // Inside the quotes case the literal is split after \x93, because an 'a' right after it would
    // count as part of the hex escape.
    const Case cases[] = {
        {"Cartela 17", "Cartela 17"},
        {"Número não encontrado", "N\xFAmero n\xE3o encontrado"},
        {"Versão ÇÃÕÉ ü", "Vers\xE3o \xC7\xC3\xD5\xC9 \xFC"},
        {"travessão — “aspas” €", "travess\xE3o \x97 \x93" "aspas\x94 \x80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(toCp1252(text), c.cp1252) << c.utf8;
        EXPECT_EQ(fromCp1252(c.cp1252), text) << c.utf8;
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // A character the code page can't hold becomes one '?', even one that takes a surrogate pair
    // in UTF-16.
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    // Bytes 1 to 255 must each come back after decoding and encoding again, so no two of them can
    // decode to the same character.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

// Text files people write: UTF-8 from today's editors, code page 1252 from the earlier programs.
TEST(CodePage, ValidUtf8IsReadAsUtf8AndAnythingElseAsTheCodePage)
{
    const QString prize = QString::fromUtf8("Paróquia São José – prêmio: TV");
    const QByteArray utf8 = prize.toUtf8();
    const QByteArray cp1252 = toCp1252(prize);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // Any invalid UTF-8 sends the whole input to the code page, and a leading byte order mark is
    // dropped either way.
    const Case cases[] = {
        {"UTF-8", utf8, prize},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF" + utf8, prize},
        {"code page 1252", cp1252, prize},
        {"plain ASCII", "Sorteio dia 20", "Sorteio dia 20"},
        {"only the byte order mark", "\xEF\xBB\xBF", ""},
        {"empty", "", ""},
        {"UTF-8 cut in the middle of a letter", "pr\xC3", QString::fromUtf8("prÃ")},
        {"code page bytes after the byte order mark", "\xEF\xBB\xBF" + cp1252, prize},
        {"an encoded surrogate is no UTF-8", "a\xED\xA0\x80", QString::fromUtf8("aí\u00A0€")},
        {"an over-long form is no UTF-8", "\xC0\xAF", QString::fromUtf8("À¯")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fromUtf8OrCp1252(c.bytes), c.text) << c.what;
}

class FileNamesTest : public TempFolder {
protected:
    // ASSERT_TRUE in a void helper returns only from touch, so the calling test goes on after an
    // open fails.
    static void touch(const QString& name, const QByteArray& content = "x")
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(FileNamesTest, FindsAFileWrittenInAnotherCase)
{
    touch("Cart100.cds");
    // The file that exists is returned in its stored spelling, joined to the current directory; a
    // name with extra characters doesn't match.
    EXPECT_EQ(resolveFileName("cart100.cds"), QDir(".").filePath("Cart100.cds"));
    EXPECT_TRUE(fileExistsAnyCase("CART100.CDS"));
    EXPECT_FALSE(fileExistsAnyCase("Cart1000.cds"));
    // A file that does not exist keeps the spelling asked for.
    EXPECT_EQ(resolveFileName("Lista.cds"), QString("Lista.cds"));
}

TEST_F(FileNamesTest, RemovesEveryCaseVariant)
{
    touch("Lista.CDS");
    touch("lista.cds");
    touch("Listas.cds");
    // Both case variants go, while Listas.cds, a longer name, stays.
    EXPECT_TRUE(removeFileAnyCase("Lista.cds"));
    EXPECT_FALSE(fileExistsAnyCase("Lista.cds"));
    EXPECT_TRUE(QFile::exists("Listas.cds"));
    EXPECT_TRUE(removeFileAnyCase("Nada.cds")); // nothing to remove is no failure
}
