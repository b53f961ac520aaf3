// Reading and writing the ".cds" table file layout, including damaged and foreign files.

#include "CdsFormat.h"
#include "CodePage.h"
#include "TableData.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

using namespace zelvora;

namespace {

// Builds file images byte by byte, independently of the writer under test.
class Bytes {
public:
    // Appends only the low byte of v, and every wider writer below builds on this, so each number
    // in an image is little-endian.
    Bytes& u8(unsigned v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    // Low byte first, so u16(0x1234) appends 34 then 12; u32 writes its low half first, the same
    // way.
    Bytes& u16(unsigned v) { return u8(v).u8(v >> 8); }
    Bytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes& raw(QByteArrayView v)
    {
        data.append(v);
        return *this;
    }
    // The length goes in one byte, so a name longer than 255 bytes would wrap; the same shape
    // serves for string values with a one-byte length prefix.
    Bytes& name(QByteArrayView v) { return u8(unsigned(v.size())).raw(v); }
    int size() const { return int(data.size()); }

    QByteArray data;
};

// Overwrites bytes in place, little-endian, so a test can damage a count or length at a recorded
// position without rebuilding the image.
void put16(QByteArray& b, int at, unsigned v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Header with the row offset left to patch(); positions of the counts for damaging them.
struct Image {
    Bytes b;
    int fieldCountAt = 0;
    int rowCountAt = 0;
    int offsetAt = 0;

    // The fixed header is 4 magic bytes, version 1, header length 24, a 16-bit field count, a
    // 32-bit row count, a 32-bit 3 and a 16-bit row offset: 4+4+4+2+4+4+2 = 24 bytes. So the
    // version sits at 4 and the header length at 8, where the damage cases write. The offset stays
    // 0 until rowsStartHere patches it.
    void header(unsigned fields, std::uint32_t rows)
    {
        b.raw(QByteArrayView("\x96\x19\xE0\xBD", 4)).u32(1).u32(24);
        fieldCountAt = b.size();
        b.u16(fields);
        rowCountAt = b.size();
        b.u32(rows).u32(3);
        offsetAt = b.size();
        b.u16(0);
    }
    // A field entry is a name, a 16-bit size, a 16-bit type, a zero word and a property count;
    // integers use size 4 and type 1, booleans size 2 and type 3, and neither has properties.
    void intField(QByteArrayView name) { b.name(name).u16(4).u16(1).u16(0).u16(0); }
    void boolField(QByteArrayView name) { b.name(name).u16(2).u16(3).u16(0).u16(0); }
    // Returns where the width value sits.
    int stringField(QByteArrayView name, unsigned width, unsigned prefix = 1)
    {
        // The size word of a string field gives how many bytes each value's length prefix takes,
        // and the width comes from its single property WIDTH, a two-byte value.
        b.name(name).u16(prefix).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2);
        const int at = b.size();
        b.u16(width);
        return at;
    }
    // Only the low 16 bits of the position fit, so a header longer than 65535 bytes leaves a
    // wrapped offset.
    void rowsStartHere() { put16(b.data, offsetAt, unsigned(b.size()) & 0xFFFF); }
};

TableData sampleTable()
{
    TableData t;
    // The widths are filled exactly: "Ação" repeated 10 times is 40 characters, one code-page byte
    // each, and "99999" fills the 5 bytes of N1.
    t.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
              {QStringLiteral("Texto"), FieldType::String, 40},
              {QStringLiteral("Sortear"), FieldType::Boolean, 0},
              {QStringLiteral("N1"), FieldType::String, 5}});
    const QString full40 = QStringLiteral("Ação").repeated(10);
    struct Row {
        QVariant card, text, draw, n1;
    };
    // The rows cover the integer extremes, accented and punctuation text, QVariant() for a cell
    // left null, and an empty QString, which becomes an empty but non-null value.
    const Row rows[] = {
        {1, QStringLiteral("Associação São José"), true, QStringLiteral("007")},
        {INT_MIN, full40, false, QString()},
        {INT_MAX, QVariant(), QVariant(), QStringLiteral("99999")},
        {QVariant(), QStringLiteral("  espaços  "), true, QVariant()},
        {-1, QStringLiteral("; , \" \n"), false, QStringLiteral("€ü")},
    };
    for (const Row& r : rows) {
        const int row = t.appendRow();
        if (r.card.isValid())
            t.setInt(0, row, r.card.toInt());
        if (r.text.isValid())
            t.setString(1, row, r.text.toString());
        if (r.draw.isValid())
            t.setBool(2, row, r.draw.toBool());
        if (r.n1.isValid())
            t.setString(3, row, r.n1.toString());
    }
    return t;
}

::testing::AssertionResult readsOk(QByteArrayView bytes, TableData& data)
{
    const Status s = readCds(bytes, data);
    if (!s)
        return ::testing::AssertionFailure() << s.message().toStdString();
    return ::testing::AssertionSuccess();
}

// A failed read says why and leaves nothing behind, whatever the table held before.
::testing::AssertionResult failsCleanly(QByteArrayView bytes, const QString& word = QString())
{
    // Starting from a filled table catches a reader that reports an error but keeps the fields or
    // rows it held before.
    TableData data = sampleTable();
    const Status s = readCds(bytes, data);
    if (s)
        return ::testing::AssertionFailure() << "read succeeded";
    if (s.message().isEmpty())
        return ::testing::AssertionFailure() << "no message";
    // word only has to appear somewhere in the message, so each case passes a telling fragment,
    // not the whole sentence.
    if (!word.isEmpty() && !s.message().contains(word))
        return ::testing::AssertionFailure()
               << "message lacks \"" << word.toStdString() << "\": " << s.message().toStdString();
    if (data.fieldCount() != 0 || data.rowCount() != 0)
        return ::testing::AssertionFailure() << "data not emptied";
    return ::testing::AssertionSuccess();
}

} // namespace

// ------------------------------------------------------------------ writing and round trips

TEST(CdsWrite, LayoutOfASmallTable)
{
    TableData t;
    t.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
              {QStringLiteral("Nome"), FieldType::String, 5},
              {QStringLiteral("Sim"), FieldType::Boolean, 0}});
    int row = t.appendRow();
    t.setInt(0, row, 7);
    t.setBytes(1, row, "ab");
    t.setBool(2, row, true);
    row = t.appendRow();
    t.setBytes(1, row, "");
    t.setBool(2, row, false);

    // The expected bytes are built with Image, apart from the writer, so the writer and reader
    // can't share one mistake and still pass.
    Image want;
    want.header(3, 2);
    want.intField("Cartela");
    want.stringField("Nome", 5);
    want.boolField("Sim");
    // No table properties.
    want.b.u16(0);
    want.rowsStartHere();
    // Row 1: status 0, null flags 0, integer 7, then "ab" with a one-byte length because the width
    // of 5 fits in a byte, then true stored as 0xFFFF.
    want.b.u8(0).u8(0x00).u32(7).name("ab").u16(0xFFFF);
    // Row 2 never sets the integer, so its flag pair (bits 0-1) is 01 and no integer bytes follow;
    // the empty string still gets a zero length and false a zero word.
    want.b.u8(0).u8(0x01).u8(0).u16(0);

    EXPECT_EQ(writeCds(t).toHex(' '), want.b.data.toHex(' '));
}

TEST(CdsWrite, RoundTripKeepsEveryTypeNullAndAccent)
{
    const TableData original = sampleTable();
    const QByteArray image = writeCds(original);
    TableData back;
    ASSERT_TRUE(readsOk(image, back));
    EXPECT_TRUE(back.sameContent(original));

    EXPECT_EQ(back.stringAt(1, 0), QStringLiteral("Associação São José"));
    // The accented name has to appear in its one-byte code-page form, not as UTF-8.
    EXPECT_TRUE(image.contains("Associa\xE7\xE3o S\xE3o Jos\xE9"))
        << "strings are stored in cp1252";
    // The 40 characters of "Ação" encode to exactly 40 bytes, the full width of the field.
    EXPECT_EQ(back.bytesAt(1, 1).size(), 40);
    EXPECT_EQ(back.intAt(0, 1), INT_MIN);
    // Row 3 of sampleTable leaves Cartela unset, and row 2 leaves Sortear unset.
    EXPECT_TRUE(back.isNull(0, 3));
    EXPECT_TRUE(back.isNull(2, 2));
    EXPECT_FALSE(back.isNull(3, 1)) << "an empty string is not null";
    EXPECT_EQ(back.bytesAt(3, 1).size(), 0);
}

TEST(CdsWrite, RoundTripOfEmptyTables)
{
    TableData noRows;
    noRows.define({{QStringLiteral("Cartela"), FieldType::Integer, 0},
                   {QStringLiteral("Texto"), FieldType::String, 50}});
    const TableData nothing;
    const TableData* tables[] = {&noRows, &nothing};
    for (const TableData* t : tables) {
        // back starts full, so the reader has to replace its content, not merge into it; comparing
        // fields() as well catches a lost definition when there are no rows.
        TableData back = sampleTable();
        ASSERT_TRUE(readsOk(writeCds(*t), back));
        EXPECT_TRUE(back.sameContent(*t));
        EXPECT_EQ(back.fields(), t->fields());
    }
}

TEST(CdsWrite, WideStringsUseATwoByteLengthPrefix)
{
    TableData t;
    t.define({{QStringLiteral("Longo"), FieldType::String, 300}});
    // A width of 300 needs a two-byte length prefix; 256 is the first length that one byte can't
    // hold.
    t.setBytes(0, t.appendRow(), QByteArray(300, 'x'));
    t.setBytes(0, t.appendRow(), QByteArray(256, 'y'));
    TableData back;
    ASSERT_TRUE(readsOk(writeCds(t), back));
    EXPECT_TRUE(back.sameContent(t));
}

TEST(CdsWrite, IsByteStable)
{
    // Writing, reading and writing again must give the same bytes, so whatever the reader keeps or
    // drops leaves the output unchanged.
    const QByteArray first = writeCds(sampleTable());
    TableData back;
    ASSERT_TRUE(readsOk(first, back));
    EXPECT_EQ(writeCds(back), first);
}

TEST(CdsWrite, RowOffsetWrapsForLargeHeaders)
{
    // 3000 fields push the rows past 65535 bytes from the start.
    QList<FieldDef> fields;
    for (int i = 0; i < 3000; ++i)
        fields << FieldDef{QStringLiteral("Campo_numero_%1").arg(i), FieldType::String, 9};
    TableData t;
    t.define(fields);
    // Only the last field gets a value, so the row stays small.
    t.setBytes(2999, t.appendRow(), "fim");
    const QByteArray image = writeCds(t);
    TableData back;
    ASSERT_TRUE(readsOk(image, back));
    EXPECT_TRUE(back.sameContent(t));
}

// ------------------------------------------------------------------ reading what others wrote

TEST(CdsRead, KeepsOnlyCurrentVersionsInStoredOrder)
{
    struct Stored {
        unsigned status;
        int card;
        bool current;
    };
    // These status values, and whether each is kept, are what the reader must do; kept rows stay
    // in file order, and card 1 shows three versions of one record.
    const Stored stored[] = {
        {5, 1, false}, {13, 1, false}, {12, 1, true}, {6, 2, false}, {2, 3, false},
        {4, 4, true},  {0, 5, true},   {8, 6, true},  {9, 7, false}, {0x14, 8, true},
    };
    Image img;
    img.header(1, std::size(stored));
    img.intField("Cartela");
    img.b.u16(0);
    img.rowsStartHere();
    for (const Stored& s : stored)
        img.b.u8(s.status).u8(0).u32(std::uint32_t(s.card));

    TableData data;
    ASSERT_TRUE(readsOk(img.b.data, data));
    QList<int> got;
    for (int row = 0; row < data.rowCount(); ++row)
        got << data.intAt(0, row);
    QList<int> want;
    for (const Stored& s : stored)
        if (s.current)
            want << s.card;
    EXPECT_EQ(got, want);
}

TEST(CdsRead, SkipsUnknownPropertiesAndReadsEveryPrefixSize)
{
    Image img;
    img.header(4, 1);
    img.intField("A");
    // Field properties we do not know, around the width.
    img.b.name("Curto").u16(1).u16(0x49).u16(0).u16(3);
    // XTRA: size 3, type 7 and three raw bytes.
    img.b.name("XTRA").u16(3).u16(7).raw("abc");
    img.b.name("WIDTH").u16(2).u16(2).u16(8);
    // LISTA: a 32-bit count of 2, then two items of the declared size 2.
    img.b.name("LISTA").u16(2).u16(0x82).u32(2).u16(1).u16(2);
    // Medio has a two-byte length prefix and stores WIDTH as a four-byte 300, so the width may
    // come in either size.
    img.b.name("Medio").u16(2).u16(0x49).u16(0).u16(1).name("WIDTH").u16(4).u16(1).u32(300);
    // Grande uses a four-byte length prefix.
    img.b.name("Grande").u16(4).u16(0x49).u16(0).u16(1).name("WIDTH").u16(2).u16(2).u16(12);
    // Table properties of every shape.
    img.b.u16(4);
    // A 32-bit count of 3, then three four-byte values.
    img.b.name("CHANGE_LOG").u16(4).u16(0x81).u32(3).u32(1).u32(0).u32(4);
    // Size 2 here gives the length prefix of a variable value: the length 5, then "notas".
    img.b.name("NOTA").u16(2).u16(0x49).u16(5).raw("notas");
    // A count of 2, then two strings with one-byte lengths.
    img.b.name("NOMES").u16(1).u16(0xC9).u32(2).name("um").name("dois");
    // Size 0, so no data follows.
    img.b.name("VAZIA").u16(0).u16(1);
    img.rowsStartHere();
    // Status 4, no nulls, 42, then "curto" with a one-byte length, 300 bytes with a two-byte
    // length and "doze" with a four-byte length.
    img.b.u8(4).u8(0).u32(42).name("curto").u16(300).raw(QByteArray(300, 'm')).u32(4).raw("doze");

    TableData data;
    ASSERT_TRUE(readsOk(img.b.data, data));
    // Each width comes from WIDTH, whatever size it was stored in, and the unknown properties
    // leave no trace in the fields.
    const QList<FieldDef> want = {{QStringLiteral("A"), FieldType::Integer, 0},
                                  {QStringLiteral("Curto"), FieldType::String, 8},
                                  {QStringLiteral("Medio"), FieldType::String, 300},
                                  {QStringLiteral("Grande"), FieldType::String, 12}};
    EXPECT_EQ(data.fields(), want);
    ASSERT_EQ(data.rowCount(), 1);
    EXPECT_EQ(data.intAt(0, 0), 42);
    EXPECT_EQ(data.bytesAt(1, 0), "curto");
    EXPECT_EQ(data.bytesAt(2, 0), QByteArray(300, 'm'));
    EXPECT_EQ(data.bytesAt(3, 0), "doze");
}

TEST(CdsRead, AnyNonZeroBooleanIsTrueAndAnyNonZeroNullPairIsNull)
{
    struct Row {
        unsigned flags;
        unsigned boolean; // stored only when its pair is clear
        bool boolNull, intNull, value;
    };
    // Two fields: the boolean's pair in bits 0-1, the integer's in bits 2-3; bits 4-7 unused.
    const Row rows[] = {
        {0x00, 1, false, false, true},     {0x00, 0x8000, false, false, true},
        {0x00, 0, false, false, false},    {0x01, 0, true, false, false},
        {0x02, 0, true, false, false},     {0x0F, 0, true, true, false},
        {0x04, 0xFFFF, false, true, true}, {0xF0, 0, false, false, false},
    };
    // Cases: 0x8000 counts as true; pair values 01, 10 and 11 all mean null; 0xF0 sets only unused
    // bits, so nothing is null.
    Image img;
    img.header(2, std::size(rows));
    img.boolField("B");
    img.intField("I");
    img.b.u16(0);
    img.rowsStartHere();
    // Values are written only for non-null cells, in field order, so the reader must use the flags
    // to know which bytes are there.
    for (const Row& r : rows) {
        img.b.u8(0).u8(r.flags);
        if (!r.boolNull)
            img.b.u16(r.boolean);
        if (!r.intNull)
            img.b.u32(77);
    }

    TableData data;
    ASSERT_TRUE(readsOk(img.b.data, data));
    ASSERT_EQ(data.rowCount(), int(std::size(rows)));
    for (int i = 0; i < data.rowCount(); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(data.isNull(0, i), r.boolNull) << i;
        EXPECT_EQ(data.isNull(1, i), r.intNull) << i;
        if (!r.boolNull) {
            EXPECT_EQ(data.boolAt(0, i), r.value) << i;
        }
        if (!r.intNull) {
            EXPECT_EQ(data.intAt(1, i), 77) << i;
        }
    }
}

// ------------------------------------------------------------------ damaged and foreign files

namespace {

// A valid image with a change log, every field type and a string last in the last row.
struct GoodImage {
    Image img;
    int widthAt = 0;
    int logCountAt = 0;
    int secondTextLenAt = 0;
    int lastTextLenAt = 0;

    // Four stored rows, the first with status 5, which the reader drops, so three rows come back.
    GoodImage()
    {
        img.header(3, 4);
        img.intField("Cartela");
        img.boolField("Ok");
        widthAt = img.stringField("Texto", 10);
        // One table property, CHANGE_LOG, whose count of 6 is followed by six 32-bit values.
        img.b.u16(1).name("CHANGE_LOG").u16(4).u16(0x81);
        logCountAt = img.b.size();
        img.b.u32(6).u32(1).u32(0).u32(4).u32(2).u32(1).u32(8);
        img.rowsStartHere();
        // An older version of card 1: false, "velho".
        img.b.u8(5).u8(0).u32(1).u16(0).name("velho");
        // The kept version of card 1: true, "novo"; the position of its length byte is recorded so
        // a case can push it past the width.
        img.b.u8(12).u8(0).u32(1).u16(0xFFFF);
        secondTextLenAt = img.b.size();
        img.b.name("novo");
        // Flags 0x14 set pairs 1 and 2 to 01, so the boolean and the string are null and only the
        // integer 2 follows.
        img.b.u8(4).u8(0x14).u32(2);
        // "fim" ends the image, so its length byte can point past the end.
        img.b.u8(4).u8(0).u32(3).u16(0xFFFF);
        lastTextLenAt = img.b.size();
        img.b.name("fim");
    }
};

} // namespace

TEST(CdsDamaged, TheUndamagedImageReads)
{
    const GoodImage good;
    TableData data;
    ASSERT_TRUE(readsOk(good.img.b.data, data));
    EXPECT_EQ(data.rowCount(), 3);
    EXPECT_EQ(data.stringAt(2, 2), QStringLiteral("fim"));
}

TEST(CdsDamaged, TruncatedAnywhereFails)
{
    // Every shorter prefix, including the empty one, must fail cleanly; n stops one short of the
    // full size.
    for (const QByteArray& image : {GoodImage().img.b.data, writeCds(sampleTable())}) {
        for (int n = 0; n < image.size(); ++n)
            EXPECT_TRUE(failsCleanly(image.left(n))) << "cut at " << n << " of " << image.size();
    }
}

TEST(CdsDamaged, EveryKindOfDamageFailsWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(QByteArray&, const GoodImage&)> damage;
        QString word;
    };
    // "one row fewer" leaves the last row as unread trailing bytes; a length of 10 for "fim" is
    // within the width of 10 but only 3 bytes remain; 11 for "novo" is over the width.
    const Case cases[] = {
        {"wrong magic", [](QByteArray& b, const GoodImage&) { b[0] = 'X'; },
         QStringLiteral("assinatura")},
        {"version 2", [](QByteArray& b, const GoodImage&) { put32(b, 4, 2); },
         QStringLiteral("versão")},
        {"header length", [](QByteArray& b, const GoodImage&) { put32(b, 8, 25); },
         QStringLiteral("cabeçalho")},
        {"field count past the end",
         [](QByteArray& b, const GoodImage& g) { put16(b, g.img.fieldCountAt, 0xFFFF); },
         QStringLiteral("truncado")},
        {"row count past the end",
         [](QByteArray& b, const GoodImage& g) { put32(b, g.img.rowCountAt, 0xFFFFFFFF); },
         QStringLiteral("truncado")},
        {"one row more than stored",
         [](QByteArray& b, const GoodImage& g) { put32(b, g.img.rowCountAt, 5); },
         QStringLiteral("truncado")},
        {"one row fewer than stored",
         [](QByteArray& b, const GoodImage& g) { put32(b, g.img.rowCountAt, 3); },
         QStringLiteral("após a última linha")},
        {"trailing garbage", [](QByteArray& b, const GoodImage&) { b.append('\0'); },
         QStringLiteral("após a última linha")},
        {"row offset mismatch",
         [](QByteArray& b, const GoodImage& g) { b[g.img.offsetAt] = char(b[g.img.offsetAt] + 1); },
         QStringLiteral("início das linhas")},
        {"change log count past the end",
         [](QByteArray& b, const GoodImage& g) { put32(b, g.logCountAt, 0x40000000); },
         QStringLiteral("truncado")},
        {"string length past the end",
         [](QByteArray& b, const GoodImage& g) { b[g.lastTextLenAt] = 10; },
         QStringLiteral("truncado")},
        {"string length over width",
         [](QByteArray& b, const GoodImage& g) { b[g.secondTextLenAt] = 11; },
         QStringLiteral("largura")},
        {"zero width", [](QByteArray& b, const GoodImage& g) { put16(b, g.widthAt, 0); },
         QStringLiteral("largura")},
        {"absurd width", [](QByteArray& b, const GoodImage& g) { put16(b, g.widthAt, 60000); },
         QStringLiteral("largura")},
        {"width under another name",
         [](QByteArray& b, const GoodImage&) { b.replace("WIDTH", "WIDTX"); },
         QStringLiteral("largura")},
        {"unsupported field type",
         [](QByteArray& b, const GoodImage&) {
             // indexOf finds the first letter of the name, and +7 skips "Cartela" to land on the
             // size word after it.
             const qsizetype at = b.indexOf("Cartela") + 7;
             put16(b, int(at), 8);     // size
             put16(b, int(at) + 2, 6); // type
         },
         QStringLiteral("tipo")},
        {"integer of the wrong size",
         [](QByteArray& b, const GoodImage&) { put16(b, int(b.indexOf("Cartela") + 7), 2); },
         QStringLiteral("tipo")},
    };
    const GoodImage good;
    for (const Case& c : cases) {
        QByteArray b = good.img.b.data;
        c.damage(b, good);
        // Makes sure each damage really changed the image, so the failure comes from it.
        ASSERT_NE(b, good.img.b.data) << c.what;
        EXPECT_TRUE(failsCleanly(b, c.word)) << c.what;
    }
}

TEST(CdsDamaged, RepeatedFieldNamesAreRefused)
{
    Image img;
    img.header(2, 0);
    img.intField("Cartela");
    // The names differ only in letter case, and that alone must make them repeats.
    img.intField("CARTELA");
    img.b.u16(0);
    img.rowsStartHere();
    EXPECT_TRUE(failsCleanly(img.b.data, QStringLiteral("repetido")));
}

TEST(CdsDamaged, VaryingPropertyWithABadPrefixSizeFails)
{
    Image img;
    img.header(1, 0);
    img.intField("A");
    // The reader must refuse a length prefix of size 3 on a variable property; 1, 2 and 4 work
    // elsewhere.
    img.b.u16(1).name("NOTA").u16(3).u16(0x49).raw(QByteArray(8, '\0'));
    img.rowsStartHere();
    EXPECT_TRUE(failsCleanly(img.b.data, QStringLiteral("tamanho")));
}

TEST(CdsDamaged, MostlyNullWideRowsCannotDemandHugeMemory)
{
    // 16 string fields of width 4096, all null: 5 bytes a row on disk, 64 KB a row in memory.
    const int fields = 16;
    const int rows = 5000;
    Image img;
    img.header(fields, rows);
    // 16 fields with 2 flag bits each make 32 bits, so 0x55555555 sets every pair to 01 and a row
    // is just its status and four flag bytes.
    for (int i = 0; i < fields; ++i)
        img.stringField(QByteArray("F") + QByteArray::number(i), 4096);
    img.b.u16(0);
    img.rowsStartHere();
    for (int r = 0; r < rows; ++r)
        img.b.u8(0).u32(0x55555555);
    // 5000 rows of 64 KB would need about 320 MB in memory from about 25 KB on disk.
    EXPECT_TRUE(failsCleanly(img.b.data, QStringLiteral("grande demais")));
}
