#include "Validation.h"

#include "Catalogue.h"
#include "WholeNumber.h"

#include <algorithm>

namespace zelvora {

int numberOrZero(const QString& text)
{
    return wholeNumber(text).value_or(0);
}

namespace {

// A part of the entry: a whole number, text with no digit (taken as no number), or digits
// mixed with anything else, which is no card the organiser could have meant.
std::optional<int> cardPart(const QString& part, bool& unclear)
{
    if (const std::optional<int> n = wholeNumber(part))
        return n;
    unclear = unclear || std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
    return std::nullopt;
}

} // namespace

Entry parseEntry(const QString& text)
{
    constexpr int hyphenWithin = 30;
    constexpr int lastCardChars = 25;
    const qsizetype hyphen = text.left(hyphenWithin).indexOf(QLatin1Char('-'));
    EntryRange range;
    range.group = hyphen >= 0;
    // Without a hyphen the card is what the first 29 characters hold.
    const qsizetype firstEnds = range.group ? hyphen : hyphenWithin - 1;
    bool unclear = false;
    range.first = cardPart(text.left(firstEnds), unclear).value_or(0);
    range.last = range.group ? cardPart(text.mid(hyphen + 1, lastCardChars), unclear).value_or(0)
                             : range.first;
    if (unclear)
        return {Entry::Kind::Unclear, {}};
    if (range.first < 1)
        return {};
    if (range.last < range.first)
        range.last = range.first;
    return {Entry::Kind::Cards, range};
}

} // namespace zelvora
