// The cards' check codes: the HMAC and base 32 underneath, the code of a card, what a typed
// code or a scanned QR code is read as, and the raffle key they are made with.
#include "AtomicFile.h"
#include "Catalogue.h"
#include "CheckCode.h"
#include "RaffleKey.h"
#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zelvora;

namespace {

const RaffleModel& model(const char* controlName)
{
    return *modelByControlName(QString::fromLatin1(controlName));
}

QByteArray sampleKey()
{
    QByteArray key;
    for (int i = 0; i < raffleKeyBytes; ++i)
        key.append(char(i));
    return key;
}

TEST(CheckCode, HmacSha256MatchesRfc4231)
{
    struct Case {
        QByteArray key, data;
        const char* mac;
    };
    const Case cases[] = {
        {QByteArray(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         QByteArray(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        // A key longer than the hash's block is hashed first.
        {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {QByteArray(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. "
         "The key needs to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hmacSha256(c.key, c.data).toHex(), QByteArray(c.mac)) << c.data.constData();
    // RFC 4231's truncated case: the first 128 bits.
    EXPECT_EQ(hmacSha256(QByteArray(20, '\x0c'), "Test With Truncation").toHex().left(32),
              QByteArray("a3b6167473100ee06e0c796c2955552b"));
}

TEST(CheckCode, CrockfordBase32)
{
    struct Case {
        QByteArray bytes;
        int characters;
        const char* text;
    };
    const Case cases[] = {
        {QByteArray(5, '\0'), 8, "00000000"},
        {QByteArray(5, '\xff'), 8, "ZZZZZZZZ"},
        {QByteArray::fromHex("f0e1d2c3b4"), 8, "Y3GX5GXM"},
        {QByteArray::fromHex("f0e1d2c3b4"), 3, "Y3G"},
        {QByteArray::fromHex("0842"), 3, "111"}, // 00001 00001 00001 ...
        // Bits beyond the bytes read as zeros.
        {QByteArray::fromHex("ff"), 2, "ZW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crockfordBase32(c.bytes, c.characters), QString::fromLatin1(c.text))
            << c.bytes.toHex().constData();
}

TEST(CheckCode, CodeOfACard)
{
    // Worked out independently from the definition: the key 00 01 … 1f, the model's caption,
    // the card and its numbers line, joined by "|".
    EXPECT_EQ(
        checkCode(sampleKey(), model("RB20005"), 17, u"0017     2017     4017     6017     8017"),
        QStringLiteral("JK65-0E1P"));
    EXPECT_EQ(checkCode(sampleKey(), model("RB1001"), 7, u"06"), QStringLiteral("V744-RJ2D"));

    // Every part of the message and the key change the code.
    const QStringView line = u"0017     2017     4017     6017     8017";
    const QString code = checkCode(sampleKey(), model("RB20005"), 17, line);
    QByteArray otherKey = sampleKey();
    otherKey[31] = '\x20';
    const struct {
        QByteArray key;
        const char* model;
        int card;
        QStringView numbers;
        const char* changed;
    } changes[] = {
        {otherKey, "RB20005", 17, line, "key"},
        {sampleKey(), "RB20005", 18, line, "card"},
        {sampleKey(), "RB20005", 17, u"0017     2017     4017     6017     8018", "a number"},
        {sampleKey(), "RB20005", 17, u"0017     2017     4017     8017     6017", "the order"},
        {sampleKey(), "RB2504", 17, line, "model"},
    };
    for (const auto& c : changes)
        EXPECT_NE(checkCode(c.key, model(c.model), c.card, c.numbers), code) << c.changed;
}

TEST(CheckCode, TypedCodes)
{
    struct Case {
        const char16_t* typed;
        const char* read; // nullptr: not a code
    };
    const Case cases[] = {
        {u"K7QM-2XAP", "K7QM-2XAP"},      {u"k7qm-2xap", "K7QM-2XAP"}, // lower case
        {u"K7QM2XAP", "K7QM-2XAP"},                                    // no hyphen
        {u"  k7qm 2xap \t", "K7QM-2XAP"},                              // blanks
        {u"K7QM–2XAP", nullptr},     // an en dash is no hyphen of ours
        {u"1ILO-0o1l", "1110-0011"}, // letters read as the digits they look like
        {u"K7QM-2XA", nullptr},      // seven characters
        {u"K7QM-2XAPP", nullptr},    // nine
        {u"K7QM-2XAU", nullptr},     // U is not in the alphabet
        {u"K7QM-2XA*", nullptr},          {u"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> read = typedCheckCode(QString::fromUtf16(c.typed));
        if (c.read)
            EXPECT_EQ(read, std::optional(QString::fromLatin1(c.read)))
                << QString::fromUtf16(c.typed).toStdString();
        else
            EXPECT_FALSE(read) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST(CheckCode, QrPayloadRoundTrip)
{
    const QString payload = checkCodePayload(model("RB20005"), 17, QStringLiteral("K7QM-2XAP"));
    EXPECT_EQ(payload, QStringLiteral("ZELVORA:2000x5:17:K7QM-2XAP"));
    const std::optional<ScannedCard> scanned = readCheckCodePayload(payload);
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->model, QStringLiteral("2000x5"));
    EXPECT_EQ(scanned->card, 17);
    EXPECT_EQ(scanned->code, QStringLiteral("K7QM-2XAP"));

    // A scanner typing with Caps Lock on still gives the card.
    const std::optional<ScannedCard> shouted =
        readCheckCodePayload(u"zelvora:2000X5:17:k7qm-2xap\n");
    ASSERT_TRUE(shouted);
    EXPECT_EQ(shouted->model, QStringLiteral("2000x5"));
    EXPECT_EQ(shouted->card, 17);

    for (const char16_t* notOne : {u"17", u"30-47", u"ZELVORA:2000x5:17",
                                   u"ZELVORA:2000x5:abc:K7QM-2XAP", u"ZELVORA:2000x5:0:K7QM-2XAP",
                                   u"ZELVORA:2000x5:17:K7QM:2XAP", u"XELVORA:2000x5:17:K7QM-2XAP"})
        EXPECT_FALSE(readCheckCodePayload(QString::fromUtf16(notOne)))
            << QString::fromUtf16(notOne).toStdString();
}

// ---------------------------------------------------------------- the raffle key

class RaffleKeyFile : public TempFolder {};

mode_t modeOf(const QString& name)
{
    struct stat info {};
    return ::stat(QFile::encodeName(name).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(RaffleKeyFile, MissingKeyIsCreatedForTheOwnerOnly)
{
    EXPECT_EQ(readRaffleKey().state, RaffleKey::State::Missing);
    const mode_t oldMask = ::umask(0); // the most open setting a user may have
    const RaffleKey key = openOrCreateRaffleKey();
    ::umask(oldMask);
    ASSERT_TRUE(key.ready()) << key.problem.toStdString();
    EXPECT_EQ(key.bytes.size(), raffleKeyBytes);
    EXPECT_EQ(bytesOf(QStringLiteral("Chave.key")), key.bytes);
    EXPECT_EQ(modeOf(QStringLiteral("Chave.key")), mode_t(0600));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Chave.key")}); // nothing left beside
    EXPECT_TRUE(key.notice.isEmpty());

    // Read again, the same key; a second folder gets another one.
    const RaffleKey again = openOrCreateRaffleKey();
    EXPECT_EQ(again.bytes, key.bytes);
    ASSERT_TRUE(QFile::remove(QStringLiteral("Chave.key")));
    EXPECT_NE(openOrCreateRaffleKey().bytes, key.bytes);
}

TEST_F(RaffleKeyFile, KeyOthersCouldReadIsMadeTheOwnersAndSaidSo)
{
    writeFile(QStringLiteral("Chave.key"), sampleKey());
    ASSERT_EQ(::chmod("Chave.key", 0644), 0);
    const RaffleKey key = readRaffleKey();
    ASSERT_TRUE(key.ready()) << key.problem.toStdString();
    EXPECT_EQ(key.bytes, sampleKey());
    EXPECT_EQ(modeOf(QStringLiteral("Chave.key")), mode_t(0600));
    EXPECT_TRUE(key.notice.contains(QStringLiteral("outros usuários"))) << key.notice.toStdString();
    EXPECT_TRUE(key.notice.contains(QStringLiteral("Chave.key")));
    EXPECT_TRUE(readRaffleKey().notice.isEmpty()); // said once: it is the owner's now
}

TEST_F(RaffleKeyFile, DamagedKeyIsReportedAndNeverReplaced)
{
    struct Case {
        QByteArray bytes;
        const char* fault;
    };
    const Case cases[] = {
        {QByteArray(), "tem 0 bytes"},
        {sampleKey().left(31), "tem 31 bytes"},
        {sampleKey() + '\n', "tem mais de 32 bytes"},
    };
    for (const Case& c : cases) {
        writeFile(QStringLiteral("Chave.key"), c.bytes);
        for (const RaffleKey& key : {readRaffleKey(), openOrCreateRaffleKey()}) {
            EXPECT_EQ(key.state, RaffleKey::State::Unusable) << c.fault;
            EXPECT_TRUE(key.bytes.isEmpty());
            EXPECT_TRUE(key.problem.contains(QString::fromUtf8(c.fault)))
                << key.problem.toStdString();
            EXPECT_TRUE(key.problem.contains(QStringLiteral("Chave.key")));
            EXPECT_TRUE(key.problem.contains(QStringLiteral("não foi substituída")));
        }
        EXPECT_EQ(bytesOf(QStringLiteral("Chave.key")), c.bytes) << c.fault;
    }
    // A folder where the key should be is no key either.
    ASSERT_TRUE(QFile::remove(QStringLiteral("Chave.key")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("Chave.key")));
    EXPECT_EQ(openOrCreateRaffleKey().state, RaffleKey::State::Unusable);
}

// Another user's key: it cannot be read (0600), or its readers cannot be restricted (0644, and
// only its owner may change that). Either way it is left as it is and the message sends the
// user to its owner, not to a copy. As root, the key is read as "nobody"; as anyone else, a
// key no one may read stands for one of another user.
TEST_F(RaffleKeyFile, AnotherUsersKeyIsLeftAsItIsAndItsOwnerNamed)
{
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(".", 0755), 0); // "nobody" may look into the folder
    }
    const struct {
        mode_t mode;
        const char* fault;
    } cases[] = {
        {mode_t(root ? 0600 : 0000), "o sistema não deu permissão de lê-la"},
        {0644, "o arquivo pertence a outro usuário, e só o dono pode mudar suas permissões"},
    };
    for (const auto& c : cases) {
        if (!root && c.mode == 0644)
            continue; // only another user's file refuses its readers' change
        writeFile(QStringLiteral("Chave.key"), sampleKey());
        ASSERT_EQ(::chmod("Chave.key", c.mode), 0);
        std::vector<RaffleKey> keys;
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        keys = {readRaffleKey(), openOrCreateRaffleKey()};
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        for (const RaffleKey& key : keys) {
            EXPECT_EQ(key.state, RaffleKey::State::Unusable) << c.fault;
            EXPECT_TRUE(key.problem.contains(QString::fromUtf8(c.fault)))
                << key.problem.toStdString();
            EXPECT_TRUE(key.problem.contains(
                QStringLiteral("abra o programa com o usuário deste computador a quem o arquivo "
                               "pertence")))
                << key.problem.toStdString();
            EXPECT_FALSE(key.problem.contains(QStringLiteral("cópia guardada")));
        }
        EXPECT_EQ(modeOf(QStringLiteral("Chave.key")), c.mode) << c.fault;
        ASSERT_EQ(::chmod("Chave.key", 0600), 0);
        EXPECT_EQ(bytesOf(QStringLiteral("Chave.key")), sampleKey()) << c.fault;
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Chave.key")}) << c.fault;
    }
}

TEST_F(RaffleKeyFile, FailedWriteLeavesNoKey)
{
    for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        {
            ScopedWriteFault full(step);
            const RaffleKey key = openOrCreateRaffleKey();
            EXPECT_EQ(key.state, RaffleKey::State::Unusable) << int(step);
            EXPECT_TRUE(key.bytes.isEmpty());
            EXPECT_TRUE(key.problem.contains(QStringLiteral("Chave.key")))
                << key.problem.toStdString();
        }
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u',').toStdString();
    }
    EXPECT_TRUE(openOrCreateRaffleKey().ready()); // and the next try makes it
}

} // namespace
