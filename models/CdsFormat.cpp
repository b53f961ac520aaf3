/*
 * Reads and writes a binary table image with this layout: a header, field descriptors with their
 * properties, table properties, then rows. Each row holds a status byte, two null-flag bits per
 * field and the non-null values, with all integers little-endian. Reading makes two passes through
 * a Cursor. readImage parses the header and descriptors, and RowScanner walks every stored row,
 * checking bounds and noting where each current row starts. Only after the size checks does
 * loadRows fill TableData from those offsets, so a damaged image fails before any row is kept.
 * writeCds emits the same layout with no table properties and every row marked current.
 */
#include "CdsFormat.h"

#include "CodePage.h"
#include "FileNames.h"
#include "ReadFile.h"

#include <QSet>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace zelvora {

namespace {

constexpr std::uint8_t kMagic[4] = {0x96, 0x19, 0xE0, 0xBD};
constexpr std::uint32_t kVersion = 1;
// The header is 24 bytes: 4 magic, 4 version, 4 length, 2 field count, 4 stored rows, 4 value, 2
// row offset.
constexpr std::uint32_t kHeaderLength = 24;
constexpr std::uint32_t kHeaderValue = 3;

constexpr std::uint16_t kTypeInteger = 1;
constexpr std::uint16_t kTypeBoolean = 3;
constexpr std::uint16_t kTypeString = 0x49;
constexpr std::uint16_t kTypeWidthProperty = 2;
// These flags are ORed into a property's type code: an array has a 32-bit count, and a varying
// value has its own length prefix.
constexpr std::uint16_t kFlagArray = 0x80;
constexpr std::uint16_t kFlagVarying = 0x40;

// Status bits of a stored row. A row with either bit set is not loaded.
constexpr std::uint8_t kStatusSuperseded = 1;
constexpr std::uint8_t kStatusDeleted = 2;

// What the loaded rows may take in memory. The largest real table needs a few MB; a damaged
// file of mostly-null rows must not make us reserve gigabytes.
constexpr std::uint64_t kMaxTableBytes = 256ull * 1024 * 1024;

// Reads little-endian values from the raw image; every read is checked against the end.
class Cursor {
public:
    // Holds a view only: the bytes must outlive the cursor and every pointer it hands out.
    explicit Cursor(QByteArrayView bytes)
        : m_data(reinterpret_cast<const std::uint8_t*>(bytes.data())), m_size(size_t(bytes.size()))
    {
    }

    size_t pos() const { return m_pos; }
    size_t remaining() const { return m_size - m_pos; }
    // Unchecked, so it is used only with offsets the scan has already recorded.
    void seek(size_t pos) { m_pos = pos; }

    // Returns a pointer into the image and advances, or nullptr with the position unchanged when
    // fewer than n bytes remain.
    const std::uint8_t* take(size_t n)
    {
        if (n > remaining())
            return nullptr;
        const std::uint8_t* p = m_data + m_pos;
        m_pos += n;
        return p;
    }
    // Takes a 64-bit count so products such as count × size can be tested against what remains
    // without wrapping.
    bool skip(std::uint64_t n)
    {
        if (n > remaining())
            return false;
        m_pos += size_t(n);
        return true;
    }
    bool u8(std::uint8_t& v)
    {
        const std::uint8_t* p = take(1);
        if (p)
            v = p[0];
        return p != nullptr;
    }
    bool u16(std::uint16_t& v)
    {
        const std::uint8_t* p = take(2);
        if (p)
            v = std::uint16_t(p[0] | (p[1] << 8));
        return p != nullptr;
    }
    bool u32(std::uint32_t& v)
    {
        const std::uint8_t* p = take(4);
        if (p)
            v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                (std::uint32_t(p[3]) << 24);
        return p != nullptr;
    }
    // An unsigned value of 1, 2 or 4 bytes (length prefixes).
    bool uint(unsigned size, std::uint32_t& v)
    {
        std::uint8_t b = 0;
        std::uint16_t w = 0;
        // Any size other than 1, 2 or 4 fails without consuming input.
        switch (size) {
        case 1:
            if (!u8(b))
                return false;
            v = b;
            return true;
        case 2:
            if (!u16(w))
                return false;
            v = w;
            return true;
        case 4:
            return u32(v);
        default:
            return false;
        }
    }
    // A name as one length byte and that many code page bytes.
    bool name(QByteArrayView& v)
    {
        std::uint8_t len = 0;
        if (!u8(len))
            return false;
        // A zero length still succeeds and gives an empty view.
        const std::uint8_t* p = take(len);
        if (p)
            v = QByteArrayView(reinterpret_cast<const char*>(p), len);
        return p != nullptr;
    }

private:
    const std::uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

Status truncated(const QString& where)
{
    return Status::fail(QStringLiteral("arquivo truncado (%1)").arg(where));
}

QString quoted(QByteArrayView name)
{
    // Names are stored in code page 1252 and decoded only for messages.
    return QStringLiteral("\"%1\"").arg(fromCp1252(name));
}

// A field or table property. Only plain values of WIDTH matter to us; the rest is skipped.
struct Property {
    QByteArrayView name;
    std::uint16_t size = 0;
    std::uint16_t type = 0;
    // Points into the image, and only after a plain (neither array nor varying) value was read.
    const std::uint8_t* value = nullptr; // plain values only
};

Status skipVarying(Cursor& in, const Property& p, const QString& where)
{
    std::uint32_t len = 0;
    // A varying value's length prefix must be 1, 2 or 4 bytes.
    if (p.size != 1 && p.size != 2 && p.size != 4)
        return Status::fail(QStringLiteral("propriedade %1 com tamanho inválido (%2) em %3")
                                .arg(quoted(p.name))
                                .arg(p.size)
                                .arg(where));
    if (!in.uint(p.size, len) || !in.skip(len))
        return truncated(where);
    return Status::ok();
}

Status readProperty(Cursor& in, Property& p, const QString& where)
{
    if (!in.name(p.name) || !in.u16(p.size) || !in.u16(p.type))
        return truncated(where);
    // An array has a 32-bit count. Fixed-size elements are skipped as count × size in one step,
    // while varying elements each carry their own prefix.
    if (p.type & kFlagArray) {
        std::uint32_t count = 0;
        if (!in.u32(count))
            return truncated(where);
        if (!(p.type & kFlagVarying)) {
            if (!in.skip(std::uint64_t(count) * p.size))
                return truncated(where);
            return Status::ok();
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            if (Status s = skipVarying(in, p, where); !s)
                return s;
        }
        return Status::ok();
    }
    if (p.type & kFlagVarying)
        return skipVarying(in, p, where);
    // A plain value of `size` bytes stays in the image, and the property keeps a pointer to it.
    p.value = in.take(p.size);
    if (!p.value)
        return truncated(where);
    return Status::ok();
}

// How one field's values are stored in a row.
struct FieldLayout {
    FieldType type = FieldType::Integer;
    unsigned valueSize = 0; // integer 4, boolean 2, string: size of the length prefix
    std::uint32_t width = 0;
};

// Only these type and size pairs are accepted, and readField rejects any other field. For strings,
// the size is that of the length prefix.
std::optional<FieldType> fieldTypeOf(std::uint16_t size, std::uint16_t type)
{
    if (type == kTypeInteger && size == 4)
        return FieldType::Integer;
    if (type == kTypeBoolean && size == 2)
        return FieldType::Boolean;
    if (type == kTypeString && (size == 1 || size == 2 || size == 4))
        return FieldType::String;
    return std::nullopt;
}

// A 16-bit count and that many properties, each handed to `use`.
template <typename Use> Status readProperties(Cursor& in, const QString& where, Use use)
{
    std::uint16_t count = 0;
    if (!in.u16(count))
        return truncated(where);
    // The count is 16 bits, so at most 65535 properties are read.
    for (int i = 0; i < count; ++i) {
        Property p;
        if (Status s = readProperty(in, p, where); !s)
            return s;
        use(p);
    }
    return Status::ok();
}

Status readFieldProperties(Cursor& in, QByteArrayView name, FieldLayout& layout)
{
    const QString where = QStringLiteral("propriedades do campo %1").arg(quoted(name));
    return readProperties(in, where, [&layout](const Property& p) {
        // Only a plain WIDTH of 2 or 4 bytes sets the width; other properties and sizes leave it
        // at 0.
        if (p.name != "WIDTH" || !p.value)
            return;
        if (p.size == 2)
            layout.width = std::uint32_t(p.value[0] | (p.value[1] << 8));
        else if (p.size == 4)
            layout.width = std::uint32_t(p.value[0]) | (std::uint32_t(p.value[1]) << 8) |
                           (std::uint32_t(p.value[2]) << 16) | (std::uint32_t(p.value[3]) << 24);
    });
}

Status readField(Cursor& in, FieldDef& def, FieldLayout& layout)
{
    const QString where = QStringLiteral("definição de campo");
    QByteArrayView name;
    std::uint16_t size = 0;
    std::uint16_t type = 0;
    std::uint16_t attributes = 0;
    // The attributes word is read to keep position and is otherwise ignored.
    if (!in.name(name) || !in.u16(size) || !in.u16(type) || !in.u16(attributes))
        return truncated(where);
    const std::optional<FieldType> fieldType = fieldTypeOf(size, type);
    if (!fieldType)
        return Status::fail(
            QStringLiteral("o campo %1 é de um tipo não suportado (código 0x%2, tamanho %3)")
                .arg(quoted(name))
                .arg(type, 0, 16)
                .arg(size));
    layout.type = *fieldType;
    layout.valueSize = size;
    if (Status s = readFieldProperties(in, name, layout); !s)
        return s;
    // A text field needs a width from 1 to kMaxStringWidth. The row scan checks lengths against
    // it, and the memory estimate uses it.
    if (layout.type == FieldType::String && (layout.width == 0 || layout.width > kMaxStringWidth))
        return Status::fail(QStringLiteral("largura inválida (%1) no campo de texto %2")
                                .arg(layout.width)
                                .arg(quoted(name)));
    def.name = fromCp1252(name);
    def.type = layout.type;
    // Width is kept only for text fields; other types record 0.
    def.width = layout.type == FieldType::String ? int(layout.width) : 0;
    return Status::ok();
}

struct Header {
    std::uint16_t fieldCount = 0;
    std::uint32_t storedRows = 0;
    std::uint16_t rowOffset = 0;
};

Status readHeader(Cursor& in, Header& h)
{
    const QString where = QStringLiteral("cabeçalho");
    const std::uint8_t* magic = in.take(4);
    if (!magic)
        return truncated(where);
    if (std::memcmp(magic, kMagic, 4) != 0)
        return Status::fail(QStringLiteral("assinatura inválida: não é um arquivo de tabela"));
    std::uint32_t version = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t value = 0;
    // The header fields are read in file order. The value after the stored row count is read but
    // not checked.
    if (!in.u32(version) || !in.u32(headerLength) || !in.u16(h.fieldCount) ||
        !in.u32(h.storedRows) || !in.u32(value) || !in.u16(h.rowOffset))
        return truncated(where);
    if (version != kVersion)
        return Status::fail(QStringLiteral("versão de arquivo não suportada (%1)").arg(version));
    if (headerLength != kHeaderLength)
        return Status::fail(QStringLiteral("tamanho de cabeçalho inválido (%1)").arg(headerLength));
    return Status::ok();
}

Status readFields(Cursor& in, int count, QList<FieldDef>& defs, std::vector<FieldLayout>& layouts)
{
    // Every descriptor takes at least a length byte and four 16-bit words.
    if (std::uint64_t(count) * 9 > in.remaining())
        return Status::fail(
            QStringLiteral("arquivo truncado: o cabeçalho anuncia %1 campos que não cabem no "
                           "arquivo")
                .arg(count));
    // Names are compared case-folded, so "Numero" and "NUMERO" count as the same field and the
    // file is rejected.
    QSet<QString> seen;
    for (int i = 0; i < count; ++i) {
        FieldDef def;
        FieldLayout layout;
        if (Status s = readField(in, def, layout); !s)
            return s;
        const QString key = def.name.toCaseFolded();
        if (seen.contains(key))
            return Status::fail(QStringLiteral("campo \"%1\" repetido").arg(def.name));
        seen.insert(key);
        // defs and layouts grow together, so column c in the loaded table has layout c.
        defs << def;
        layouts.push_back(layout);
    }
    return Status::ok();
}

Status skipTableProperties(Cursor& in)
{
    return readProperties(in, QStringLiteral("propriedades da tabela"), [](const Property&) {});
}

// Walks the stored rows: checks every one and notes where each current row starts.
class RowScanner {
public:
    // Two flag bits per field, rounded up to whole bytes: five fields take 10 bits, so 2 bytes.
    RowScanner(Cursor& in, const std::vector<FieldLayout>& layouts)
        : m_in(in), m_layouts(layouts), m_nullBytes((2 * layouts.size() + 7) / 8)
    {
    }

    size_t nullBytes() const { return m_nullBytes; }

    Status scan(std::uint32_t storedRows, std::vector<size_t>& current)
    {
        // Every stored row takes at least its status byte and null flags.
        if (std::uint64_t(storedRows) * (1 + m_nullBytes) > m_in.remaining())
            return Status::fail(
                QStringLiteral("arquivo truncado: o cabeçalho anuncia %1 linhas que não cabem "
                               "no arquivo")
                    .arg(storedRows));
        for (std::uint32_t row = 0; row < storedRows; ++row) {
            // The offset of the status byte; loadRows later seeks one past it to the flags.
            const size_t start = m_in.pos();
            std::uint8_t status = 0;
            if (Status s = skipRow(row, status); !s)
                return s;
            // Superseded and deleted rows are checked but not recorded, so they never reach the
            // table.
            if (!(status & (kStatusSuperseded | kStatusDeleted)))
                current.push_back(start);
        }
        // Bytes left after the last announced row make the image invalid.
        if (m_in.remaining() != 0)
            return Status::fail(QStringLiteral("dados a mais após a última linha (%1 byte(s))")
                                    .arg(m_in.remaining()));
        return Status::ok();
    }

private:
    Status skipRow(std::uint32_t row, std::uint8_t& status)
    {
        const std::uint8_t* flags = nullptr;
        if (!m_in.u8(status) || !(flags = m_in.take(m_nullBytes)))
            return truncated(QStringLiteral("linha %1").arg(row + 1));
        for (size_t col = 0; col < m_layouts.size(); ++col) {
            // The flags of column col sit in byte col / 4 at bits 2 × (col % 4). Any non-zero pair
            // means null, and no value is stored for it. Example: column 5 uses bits 2 and 3 of
            // byte 1.
            if ((flags[col / 4] >> (2 * (col % 4))) & 3)
                continue;
            if (Status s = skipValue(m_layouts[col], row); !s)
                return s;
        }
        return Status::ok();
    }

    Status skipValue(const FieldLayout& f, std::uint32_t row)
    {
        // Integers and booleans take their fixed size; text has a length prefix and then that many
        // bytes.
        if (f.type != FieldType::String) {
            if (!m_in.skip(f.valueSize))
                return truncated(QStringLiteral("linha %1").arg(row + 1));
            return Status::ok();
        }
        std::uint32_t len = 0;
        if (!m_in.uint(f.valueSize, len))
            return truncated(QStringLiteral("linha %1").arg(row + 1));
        // A stored text longer than the field's declared width is rejected rather than cut.
        if (len > f.width)
            return Status::fail(
                QStringLiteral("texto de %1 caracteres excede a largura %2 na linha %3")
                    .arg(len)
                    .arg(f.width)
                    .arg(row + 1));
        if (!m_in.skip(len))
            return truncated(QStringLiteral("linha %1").arg(row + 1));
        return Status::ok();
    }

    Cursor& m_in;
    const std::vector<FieldLayout>& m_layouts;
    size_t m_nullBytes;
};

std::uint64_t bytesPerRow(const std::vector<FieldLayout>& layouts)
{
    std::uint64_t n = 0;
    for (const FieldLayout& f : layouts)
        n += f.type == FieldType::String ? f.width + 3 : 5; // slot + length + null flag
    return n;
}

// Fills the rows found by the scan; the scan has already checked every bound.
void loadRows(Cursor& in, const std::vector<FieldLayout>& layouts,
              const std::vector<size_t>& starts, size_t nullBytes, TableData& data)
{
    for (size_t start : starts) {
        // Each start points at the row's status byte, so the flags begin one byte later.
        in.seek(start + 1);
        const std::uint8_t* flags = in.take(nullBytes);
        const int row = data.appendRow();
        for (size_t c = 0; c < layouts.size(); ++c) {
            if ((flags[c / 4] >> (2 * (c % 4))) & 3)
                continue;
            const FieldLayout& f = layouts[c];
            const int col = int(c);
            if (f.type == FieldType::Integer) {
                std::uint32_t v = 0;
                in.u32(v);
                // The four bytes are taken as a signed 32-bit value.
                data.setInt(col, row, std::int32_t(v));
            } else if (f.type == FieldType::Boolean) {
                std::uint16_t v = 0;
                in.u16(v);
                // Any non-zero word reads as true; the writer stores true as 0xFFFF.
                data.setBool(col, row, v != 0);
            } else {
                std::uint32_t len = 0;
                in.uint(f.valueSize, len);
                const std::uint8_t* p = in.take(len);
                data.setBytes(col, row, QByteArrayView(reinterpret_cast<const char*>(p), len));
            }
        }
    }
}

Status readImage(QByteArrayView bytes, TableData& data)
{
    Cursor in(bytes);
    Header header;
    if (Status s = readHeader(in, header); !s)
        return s;
    QList<FieldDef> defs;
    std::vector<FieldLayout> layouts;
    if (Status s = readFields(in, header.fieldCount, defs, layouts); !s)
        return s;
    if (Status s = skipTableProperties(in); !s)
        return s;
    // The header keeps only the low 16 bits of where the rows begin.
    if ((in.pos() & 0xFFFF) != header.rowOffset)
        return Status::fail(QStringLiteral("início das linhas no cabeçalho (%1) não confere "
                                           "com o fim das definições (%2)")
                                .arg(header.rowOffset)
                                .arg(in.pos()));
    RowScanner scanner(in, layouts);
    std::vector<size_t> current;
    if (Status s = scanner.scan(header.storedRows, current); !s)
        return s;
    // Checked before define and reserve, so an oversized table fails without allocating its rows.
    if (current.size() > size_t(INT_MAX) || current.size() * bytesPerRow(layouts) > kMaxTableBytes)
        return Status::fail(QStringLiteral("tabela grande demais para a memória"));
    data.define(defs);
    data.reserve(int(current.size()));
    loadRows(in, layouts, current, scanner.nullBytes(), data);
    return Status::ok();
}

// --- writing ---

class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}

    void u8(std::uint8_t v) { m_out.append(char(v)); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void name(const QString& text)
    {
        // Cut to 255 bytes so the length fits in the single length byte that the reader expects.
        const QByteArray bytes = toCp1252(text).left(255);
        u8(std::uint8_t(bytes.size()));
        m_out.append(bytes);
    }

private:
    QByteArray& m_out;
};

unsigned prefixSize(int width)
{
    // Widths up to 255 get a one-byte length prefix, and wider ones get two bytes.
    return width <= 255 ? 1 : 2;
}

void descriptor(Writer& w, const FieldDef& f, unsigned size, std::uint16_t type, int properties)
{
    w.name(f.name);
    w.u16(std::uint16_t(size));
    w.u16(type);
    w.u16(0); // attributes
    // This count is the number of properties that follow the descriptor; text fields write one
    // WIDTH property right after.
    w.u16(std::uint16_t(properties));
}

QByteArray fieldDescriptors(const TableData& data)
{
    QByteArray out;
    Writer w(out);
    for (int col = 0; col < data.fieldCount(); ++col) {
        const FieldDef& f = data.field(col);
        switch (f.type) {
        case FieldType::Integer:
            descriptor(w, f, 4, kTypeInteger, 0);
            break;
        case FieldType::Boolean:
            descriptor(w, f, 2, kTypeBoolean, 0);
            break;
        case FieldType::String:
            descriptor(w, f, prefixSize(f.width), kTypeString, 1);
            // Written as a plain 2-byte value, the form readFieldProperties reads back into the
            // width.
            w.name(QStringLiteral("WIDTH"));
            w.u16(2);
            w.u16(kTypeWidthProperty);
            w.u16(std::uint16_t(f.width));
            break;
        }
    }
    return out;
}

size_t maxRowSize(const TableData& data, size_t nullBytes)
{
    // An upper bound: status, flags and every field at full size. It sizes the output once so rows
    // can be written through a raw pointer.
    size_t n = 1 + nullBytes;
    for (int col = 0; col < data.fieldCount(); ++col) {
        const FieldDef& f = data.field(col);
        n += f.type == FieldType::Integer   ? 4
             : f.type == FieldType::Boolean ? 2
                                            : prefixSize(f.width) + size_t(f.width);
    }
    return n;
}

char* putLE(char* p, std::uint32_t v, unsigned size)
{
    for (unsigned i = 0; i < size; ++i)
        *p++ = char(std::uint8_t(v >> (8 * i)));
    return p;
}

char* putRow(char* p, const TableData& data, int row, size_t nullBytes)
{
    *p++ = 0; // current, no change logged
    char* flags = p;
    std::memset(flags, 0, nullBytes);
    p += nullBytes;
    for (int col = 0; col < data.fieldCount(); ++col) {
        if (data.isNull(col, row)) {
            // A null sets the low bit of the column's pair; the reader treats any non-zero pair as
            // null.
            flags[col / 4] = char(flags[col / 4] | (1 << (2 * (col % 4))));
            continue;
        }
        const FieldDef& f = data.field(col);
        if (f.type == FieldType::Integer) {
            p = putLE(p, std::uint32_t(data.intAt(col, row)), 4);
        } else if (f.type == FieldType::Boolean) {
            p = putLE(p, data.boolAt(col, row) ? 0xFFFF : 0, 2);
        } else {
            const QByteArrayView v = data.bytesAt(col, row);
            p = putLE(p, std::uint32_t(v.size()), prefixSize(f.width));
            if (!v.isEmpty())
                std::memcpy(p, v.data(), size_t(v.size()));
            // The bytes are copied as stored, into the slot whose size maxRowSize took from the
            // field width.
            p += v.size();
        }
    }
    return p;
}

} // namespace

Status readCds(QByteArrayView bytes, TableData& data)
{
    // Cleared before and again on failure, so a failed read always leaves `data` empty.
    data.clear();
    Status s = readImage(bytes, data);
    if (!s)
        data.clear();
    return s;
}

QByteArray writeCds(const TableData& data)
{
    const QByteArray fields = fieldDescriptors(data);
    // Header, descriptors, and 2 bytes for the zero table-property count. Example: one integer
    // field named "Cartela" has a 16-byte descriptor, so rows start at 24 + 16 + 2 = 42.
    const size_t rowsStart = kHeaderLength + size_t(fields.size()) + 2;
    // Same two-bits-per-field rounding as RowScanner, so written images read back with matching
    // flag offsets.
    const size_t nullBytes = (2 * size_t(data.fieldCount()) + 7) / 8;

    QByteArray out;
    out.reserve(qsizetype(rowsStart));
    Writer w(out);
    out.append(reinterpret_cast<const char*>(kMagic), 4);
    w.u32(kVersion);
    w.u32(kHeaderLength);
    w.u16(std::uint16_t(data.fieldCount()));
    w.u32(std::uint32_t(data.rowCount()));
    w.u32(kHeaderValue);
    // Only the low 16 bits fit, matching the reader's check.
    w.u16(std::uint16_t(rowsStart & 0xFFFF));
    out.append(fields);
    w.u16(0); // no table properties: the change log is not kept

    // Sized to the worst case, filled row by row, then cut back to the bytes actually written.
    out.resize(qsizetype(rowsStart + size_t(data.rowCount()) * maxRowSize(data, nullBytes)));
    char* const begin = out.data();
    char* p = begin + rowsStart;
    for (int row = 0; row < data.rowCount(); ++row)
        p = putRow(p, data, row, nullBytes);
    out.truncate(p - begin);
    return out;
}

Status readCdsFile(const QString& path, TableData& data)
{
    QByteArray bytes;
    if (Status s = readWholeFile(path, bytes); !s)
        return s;
    if (Status s = readCds(bytes, data); !s)
        return Status::damaged(
            QStringLiteral("O arquivo %1 está danificado: %2").arg(path, s.message()));
    return Status::ok();
}

Status readFolderTable(const QString& name, std::optional<TableData>& table)
{
    table.reset();
    // A missing file is not an error: the result is success with `table` left empty.
    if (!fileExistsAnyCase(name))
        return Status::ok();
    table.emplace();
    // On a failed read the partly filled table is dropped, so `table` is set only on success.
    if (Status read = readCdsFile(resolveFileName(name), *table); !read) {
        table.reset();
        return read;
    }
    return Status::ok();
}

} // namespace zelvora
