/*
 * Defines the validation table's fields, and parses and formats the values typed and shown when
 * cards are validated.
 */
#include "Validation.h"

#include "Catalogue.h"
#include "WholeNumber.h"

namespace zelvora {

QList<FieldDef> validationFields()
{
    QList<FieldDef> fields = {{QStringLiteral("Cartela"), FieldType::Integer, 0},
                              {QStringLiteral("Lote"), FieldType::Integer, 0},
                              {QStringLiteral("Lan"), FieldType::Integer, 0},
                              {QStringLiteral("Texto"), FieldType::String, 50}};
    // N1 to N5 each hold up to five characters, so the table has nine fields in all.
    for (int j = 1; j <= 5; ++j)
        fields.append({QStringLiteral("N%1").arg(j), FieldType::String, 5});
    return fields;
}

int numberOrZero(const QString& text) { return wholeNumber(text).value_or(0); }

std::optional<EntryRange> parseEntry(const QString& text)
{
    constexpr int hyphenWithin = 30;
    constexpr int lastCardChars = 25;
    // Only the first 30 characters are searched for a hyphen. "30-47" has its hyphen at index 2,
    // giving first 30 and last 47; at most 25 characters after the hyphen are read for the last
    // card.
    const qsizetype hyphen = text.left(hyphenWithin).indexOf(QLatin1Char('-'));
    EntryRange range;
    range.group = hyphen >= 0;
    // Without a hyphen the card is what the first 29 characters hold.
    const qsizetype firstEnds = range.group ? hyphen : hyphenWithin - 1;
    range.first = numberOrZero(text.left(firstEnds));
    if (range.first < 1)
        return std::nullopt;
    range.last = range.group ? numberOrZero(text.mid(hyphen + 1, lastCardChars)) : range.first;
    // "47-30" gives a last card of 30, below the first, so the range becomes card 47 alone.
    if (range.last < range.first)
        range.last = range.first;
    return range;
}

QString cardNumbersText(std::span<const int> values, int d)
{
    QString text;
    for (int value : values) {
        // Blanks go only between values, so an empty span gives empty text.
        if (!text.isEmpty())
            text += QLatin1String("  ");
        text += formatNumber(value, d);
    }
    return text;
}

} // namespace zelvora
