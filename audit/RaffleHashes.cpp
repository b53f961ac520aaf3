#include "RaffleHashes.h"

#include "CodePage.h"
#include "Sha256.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace zelvora {

namespace {

// The canonical text is written a piece at a time into a buffer handed on when full, so a
// list of 100000 cards is hashed without being held whole. A plain buffer: this runs at every
// validation entry, and appending to a QByteArray piece by piece costs more than the hash.
class TextSink {
public:
    explicit TextSink(std::function<void(QByteArrayView)> take) : m_take(std::move(take)) {}
    ~TextSink() { flush(); }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    void put(char c)
    {
        if (m_used == kChunk)
            flush();
        m_buffer[m_used++] = c;
    }
    void put(QByteArrayView bytes)
    {
        if (m_used + size_t(bytes.size()) > kChunk)
            flush();
        if (size_t(bytes.size()) > kChunk) {
            m_take(bytes);
            return;
        }
        std::memcpy(m_buffer.data() + m_used, bytes.data(), size_t(bytes.size()));
        m_used += size_t(bytes.size());
    }
    void putInt(std::int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        put(QByteArrayView(digits, end - digits));
    }
    void flush()
    {
        if (m_used > 0)
            m_take(QByteArrayView(m_buffer.data(), qsizetype(m_used)));
        m_used = 0;
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    std::function<void(QByteArrayView)> m_take;
    std::array<char, kChunk> m_buffer;
    size_t m_used = 0;
};

// A field of a table by name, as canonical text; written empty when the file has no such
// field.
struct FieldText {
    const TableData& table;
    int col;
    FieldType type = FieldType::Integer;

    FieldText(const TableData& t, QStringView name) : table(t), col(t.fieldIndex(name))
    {
        if (col >= 0)
            type = t.field(col).type;
    }

    bool empty(int row) const
    {
        return col < 0 || table.isNull(col, row) ||
               (type == FieldType::String && table.bytesAt(col, row).isEmpty());
    }
    void put(TextSink& out, int row) const
    {
        if (col < 0 || table.isNull(col, row))
            return;
        if (type == FieldType::String)
            putText(out, table.bytesAt(col, row));
        else if (type == FieldType::Boolean)
            out.put(table.boolAt(col, row) ? QByteArrayView("true") : QByteArrayView("false"));
        else
            out.putInt(table.intAt(col, row));
    }
    static void putText(TextSink& out, QByteArrayView cp1252)
    {
        const bool ascii = std::all_of(cp1252.begin(), cp1252.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii)
            out.put(cp1252);
        else
            out.put(fromCp1252(cp1252).toUtf8());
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
    const FieldText card(validations, u"Cartela"), batch(validations, u"Lote"),
        entry(validations, u"Lan");
    const FieldText numbers[] = {{validations, u"N1"},
                                 {validations, u"N2"},
                                 {validations, u"N3"},
                                 {validations, u"N4"},
                                 {validations, u"N5"}};
    for (int row : cardOrder(validations, card.col)) {
        card.put(out, row);
        out.put(';');
        batch.put(out, row);
        out.put(';');
        entry.put(out, row);
        out.put(';');
        bool first = true;
        for (const FieldText& number : numbers) {
            if (number.empty(row))
                continue;
            if (!first)
                out.put(' ');
            number.put(out, row);
            first = false;
        }
        out.put('\n');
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

ListDigest drawListDigest(const TableData& drawList)
{
    Sha256 hash;
    {
        TextSink out([&](QByteArrayView chunk) { hash.add(chunk); });
        const FieldText columns[] = {{drawList, u"Numero"},
                                     {drawList, u"Cartela"},
                                     {drawList, u"Validada"},
                                     {drawList, u"Lote"},
                                     {drawList, u"Lan"}};
        for (int row = 0; row < drawList.rowCount(); ++row) {
            for (size_t c = 0; c < std::size(columns); ++c) {
                if (c > 0)
                    out.put(';');
                columns[c].put(out, row);
            }
            out.put('\n');
        }
    }
    return {drawList.rowCount(), hash.hex()};
}

} // namespace zelvora
