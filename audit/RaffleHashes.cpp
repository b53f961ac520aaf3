#include "RaffleHashes.h"

#include "CodePage.h"
#include "Sha256.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <numeric>
#include <vector>

namespace zelvora {

namespace {

// The canonical text is written a piece at a time into a buffer handed on when full, so a
// list of 100000 cards is hashed without being held whole.
class TextSink {
public:
    explicit TextSink(std::function<void(QByteArrayView)> take) : m_take(std::move(take))
    {
        m_buffer.reserve(kChunk + 256);
    }
    ~TextSink() { flush(); }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    void put(char c) { m_buffer.append(c); }
    void put(QByteArrayView bytes) { m_buffer.append(bytes); }
    void putInt(std::int32_t value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_buffer.append(digits, end - digits);
    }
    void endLine()
    {
        m_buffer.append('\n');
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void flush()
    {
        if (!m_buffer.isEmpty())
            m_take(m_buffer);
        m_buffer.clear();
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;
    std::function<void(QByteArrayView)> m_take;
    QByteArray m_buffer;
};

// A field of a table by name, as canonical text; -1 (written empty) when the file has no such field.
struct FieldText {
    const TableData& table;
    int col;

    FieldText(const TableData& t, QStringView name) : table(t), col(t.fieldIndex(name)) {}

    bool empty(int row) const { return col < 0 || table.isNull(col, row); }
    void put(TextSink& out, int row) const
    {
        if (empty(row))
            return;
        if (table.field(col).type == FieldType::String)
            putText(out, table.bytesAt(col, row));
        else if (table.field(col).type == FieldType::Boolean)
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
            if (number.empty(row) || validations.bytesAt(number.col, row).isEmpty())
                continue;
            if (!first)
                out.put(' ');
            number.put(out, row);
            first = false;
        }
        out.endLine();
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
            out.endLine();
        }
    }
    return {drawList.rowCount(), hash.hex()};
}

} // namespace zelvora
