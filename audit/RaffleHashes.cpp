#include "RaffleHashes.h"

#include "CdsFormat.h"
#include "CodePage.h"
#include "DrawList.h"
#include "FileNames.h"
#include "Sha256.h"
#include "ValidationTable.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace zelvora {

namespace {

// The canonical text is written a line at a time into a buffer handed on when full, so a list
// of 100000 cards is hashed without being held whole. Lines are written straight into the
// buffer: this runs at every validation entry, and piece-by-piece appends cost more than the
// hash itself.
class TextSink {
public:
    explicit TextSink(std::function<void(QByteArrayView)> take)
        : m_take(std::move(take)), m_buffer(kChunk)
    {
    }
    ~TextSink() { flush(); }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // Room for up to `n` bytes at the end of what was written; wrote() says where they end.
    char* room(size_t n)
    {
        if (m_used + n > m_buffer.size()) {
            flush();
            if (n > m_buffer.size())
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_used;
    }
    void wrote(const char* end) { m_used = size_t(end - m_buffer.data()); }
    void flush()
    {
        if (m_used > 0)
            m_take(QByteArrayView(m_buffer.data(), qsizetype(m_used)));
        m_used = 0;
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    std::function<void(QByteArrayView)> m_take;
    std::vector<char> m_buffer;
    size_t m_used = 0;
};

// A field of a table by name, as canonical text; written empty when the file has no such
// field.
struct FieldText {
    const TableData& table;
    int col;
    FieldType type = FieldType::Integer;
    size_t maxBytes = 0; // the longest text a value can give

    FieldText(const TableData& t, int column) : table(t), col(column)
    {
        if (col < 0)
            return;
        type = t.field(col).type;
        // Integers: "-2147483648"; code page 1252 characters take up to 3 bytes in UTF-8.
        maxBytes = type == FieldType::String ? 3 * size_t(t.field(col).width) : 11;
    }

    bool empty(int row) const
    {
        return col < 0 || table.isNull(col, row) ||
               (type == FieldType::String && table.bytesAt(col, row).isEmpty());
    }
    // Writes the row's value at `out`, which has room for maxBytes; returns where it ends.
    char* write(char* out, int row) const
    {
        if (col < 0 || table.isNull(col, row))
            return out;
        if (type != FieldType::String)
            return std::to_chars(out, out + maxBytes, table.intAt(col, row)).ptr;
        const QByteArrayView cp1252 = table.bytesAt(col, row);
        const bool ascii = std::all_of(cp1252.begin(), cp1252.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const QByteArray utf8 = ascii ? QByteArray() : fromCp1252(cp1252).toUtf8();
        const QByteArrayView text = ascii ? cp1252 : QByteArrayView(utf8);
        std::memcpy(out, text.data(), size_t(text.size()));
        return out + text.size();
    }
};

// Stored rows in card order, ties in stored order, rows without a card last. Cards are
// counted into place when their range is close to the number of rows, as in every file the
// program writes; anything else is sorted.
std::vector<int> cardOrder(const TableData& table, int cardCol)
{
    const int rows = table.rowCount();
    std::vector<int> order;
    order.reserve(size_t(rows));
    std::vector<int> withoutCard;
    std::int64_t low = 0, high = -1;
    for (int row = 0; row < rows; ++row) {
        if (cardCol < 0 || table.isNull(cardCol, row)) {
            withoutCard.push_back(row);
            continue;
        }
        const std::int64_t card = table.intAt(cardCol, row);
        low = order.empty() ? card : std::min(low, card);
        high = order.empty() ? card : std::max(high, card);
        order.push_back(row);
    }
    const auto cardOf = [&](int row) { return table.intAt(cardCol, row); };
    if (!order.empty() && high - low <= 4 * std::int64_t(rows) + 1024) {
        std::vector<int> start(size_t(high - low + 2), 0);
        for (int row : order)
            ++start[size_t(cardOf(row) - low + 1)];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<int> placed(order.size());
        for (int row : order)
            placed[size_t(start[size_t(cardOf(row) - low)]++)] = row;
        order = std::move(placed);
    } else {
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return cardOf(a) < cardOf(b); });
    }
    order.insert(order.end(), withoutCard.begin(), withoutCard.end());
    return order;
}

void writeValidatedList(const TableData& validations, TextSink& out)
{
    const ValidationColumns columns = ValidationColumns::of(validations);
    const FieldText card(validations, columns.card), batch(validations, columns.batch),
        entry(validations, columns.entry);
    const FieldText numbers[] = {{validations, columns.numbers[0]},
                                 {validations, columns.numbers[1]},
                                 {validations, columns.numbers[2]},
                                 {validations, columns.numbers[3]},
                                 {validations, columns.numbers[4]}};
    size_t lineMax = card.maxBytes + batch.maxBytes + entry.maxBytes + 3 + 1;
    for (const FieldText& number : numbers)
        lineMax += number.maxBytes + 1;
    for (int row : cardOrder(validations, card.col)) {
        char* p = out.room(lineMax);
        p = card.write(p, row);
        *p++ = ';';
        p = batch.write(p, row);
        *p++ = ';';
        p = entry.write(p, row);
        *p++ = ';';
        const char* numbersStart = p;
        for (const FieldText& number : numbers) {
            if (number.empty(row))
                continue;
            if (p != numbersStart)
                *p++ = ' ';
            p = number.write(p, row);
        }
        *p++ = '\n';
        out.wrote(p);
    }
}

} // namespace

QByteArray validatedListText(const TableData& validations)
{
    QByteArray text;
    {
        TextSink out([&](QByteArrayView chunk) { text.append(chunk); });
        writeValidatedList(validations, out);
    }
    return text;
}

ListDigest validatedListDigest(const TableData& validations)
{
    Sha256 hash;
    {
        TextSink out([&](QByteArrayView chunk) { hash.add(chunk); });
        writeValidatedList(validations, out);
    }
    return {validations.rowCount(), hash.hex()};
}

Status validatedListDigestOfFile(const QString& name, ListDigest& digest)
{
    const QString path = resolveFileName(name);
    TableData validations;
    if (QFileInfo::exists(path)) {
        if (Status read = readCdsFile(path, validations); !read)
            return read;
    }
    digest = validatedListDigest(validations);
    return Status::ok();
}

ListDigest drawListDigest(const TableData& drawList)
{
    Sha256 hash;
    {
        TextSink out([&](QByteArrayView chunk) { hash.add(chunk); });
        const DrawListColumns fields = DrawListColumns::of(drawList);
        const FieldText columns[] = {{drawList, fields.number},
                                     {drawList, fields.card},
                                     {drawList, fields.validated},
                                     {drawList, fields.batch},
                                     {drawList, fields.entry}};
        size_t lineMax = 0;
        for (const FieldText& column : columns)
            lineMax += column.maxBytes + 1;
        for (int row = 0; row < drawList.rowCount(); ++row) {
            char* p = out.room(lineMax);
            for (size_t c = 0; c < std::size(columns); ++c) {
                if (c > 0)
                    *p++ = ';';
                p = columns[c].write(p, row);
            }
            *p++ = '\n';
            out.wrote(p);
        }
    }
    return {drawList.rowCount(), hash.hex()};
}

} // namespace zelvora
