/*
 * Tests that systemErrorText turns an errno value and the kind of access into a Portuguese reason,
 * and that readWholeFile gives back a file's complete bytes or a full Portuguese sentence naming
 * the file and that reason. The first test shows the same errno reads differently for reading and
 * writing. The second sweeps every number from 1 to 133 and checks that the C library's own text
 * never leaks through. The third creates files by relative name in the TempFolder fixture and
 * reads them back by the same names.
 */
#include "ReadFile.h"
#include "SystemErrors.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace zelvora;

TEST(SystemErrors, SayTheSystemsReasonInPortugueseForWhatWasBeingDone)
{
    struct Case {
        int error;
        FileAccess access;
        const char* text;
    };
    // EACCES and EPERM share one wording per access. ENOENT on write blames the folder, on read
    // the file. A number with no wording, such as 12345, falls back to "erro 12345 do sistema".
    const Case cases[] = {
        {ENOSPC, FileAccess::Write, "não há espaço livre no disco"},
        {EACCES, FileAccess::Write, "o sistema não deu permissão de gravar na pasta"},
        {EPERM, FileAccess::Write, "o sistema não deu permissão de gravar na pasta"},
        {EACCES, FileAccess::Read, "o sistema não deu permissão de ler o arquivo"},
        {EPERM, FileAccess::Read, "o sistema não deu permissão de ler o arquivo"},
        {ENOENT, FileAccess::Write, "a pasta não existe"},
        {ENOENT, FileAccess::Read, "o arquivo não existe"},
        {EISDIR, FileAccess::Write, "já existe uma pasta com esse nome"},
        {EISDIR, FileAccess::Read, "é uma pasta, não um arquivo"},
        {EROFS, FileAccess::Write, "o disco ou a pasta é somente para leitura"},
        {EIO, FileAccess::Read, "erro de leitura ou gravação no disco"},
        {ESTALE, FileAccess::Read, "a pasta na rede não está acessível"},
        {ENOMEM, FileAccess::Read, "falta memória no computador"},
        {12345, FileAccess::Write, "erro 12345 do sistema"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systemErrorText(c.error, c.access), QString::fromUtf8(c.text)) << c.error;
}

// Whatever the system answers, the user never reads its English text ("Permission denied").
TEST(SystemErrors, NoReasonIsTheSystemsOwnText)
{
    for (int error = 1; error < 134; ++error) {
        // strerror returns text in the C locale's encoding, so it is decoded as local 8-bit before
        // comparing.
        const QString english = QString::fromLocal8Bit(std::strerror(error));
        for (FileAccess access : {FileAccess::Read, FileAccess::Write}) {
            const QString text = systemErrorText(error, access);
            // Case is ignored, so "permission denied" embedded in lower case would also fail. An
            // empty answer is refused too, even for numbers with no Portuguese wording.
            EXPECT_FALSE(text.contains(english, Qt::CaseInsensitive)) << error;
            EXPECT_FALSE(text.isEmpty()) << error;
        }
    }
}

class ReadWholeFileTest : public TempFolder {};

TEST_F(ReadWholeFileTest, ReadsEveryByteOrSaysWhyNot)
{
    // 307200 bytes where byte i is (i*7) mod 256, so byte 37 is 3. A dropped, repeated or
    // reordered chunk therefore changes the comparison.
    QByteArray big(300 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    {
        QFile f("grande.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(big);
        // Opening a temporary QFile for writing and letting it die at the end of the statement
        // leaves a zero-byte file.
        QFile("vazio.txt").open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(QDir().mkdir("pasta.cds"));

    struct Case {
        const char* file;
        QByteArray content;
        const char* failure; // empty: read
    };
    const Case cases[] = {
        {"grande.bin", big, ""},
        {"vazio.txt", "", ""},
        {"sumiu.cds", "", "Não foi possível ler o arquivo sumiu.cds: o arquivo não existe."},
        {"pasta.cds", "", "Não foi possível ler o arquivo pasta.cds: é uma pasta, não um arquivo."},
        {"nada/x.cds", "", "Não foi possível ler o arquivo nada/x.cds: o arquivo não existe."},
    };
    for (const Case& c : cases) {
        // The "old" prefill shows that a failed read leaves bytes empty rather than untouched, and
        // that a successful read replaces rather than appends.
        QByteArray bytes = "old";
        const Status s = readWholeFile(QString::fromUtf8(c.file), bytes);
        EXPECT_EQ(s.message(), QString::fromUtf8(c.failure)) << c.file;
        // An empty failure text stands for success, so Status must convert to true exactly when
        // its message is empty.
        EXPECT_EQ(bool(s), *c.failure == 0) << c.file;
        EXPECT_EQ(bytes, c.content) << c.file;
    }
}
