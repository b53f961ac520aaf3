/*
 * Holds the fixed catalogue of number spaces and raffle models as constant tables, with lookups
 * over them and the rules that write numbers as fixed-width digit strings. deriveShape recomputes
 * a model's shape from its card count alone. A static_assert checks every catalogue row against
 * that derivation, so editing a row into disagreement stops the build. writeNumber is the
 * formatting primitive under both formatNumber and numbersLine.
 */
#include "Catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace zelvora {
namespace {

// Kept in ascending m: deriveShape relies on this order to pick the smallest space that holds n
// cards.
constexpr std::array<NumberSpace, 4> kSpaces{{
    {u"Com dezenas (00 a 99)", 2, 100, u"Cart100.cds"},
    {u"Com centenas (000 a 999)", 3, 1000, u"Cart1000.cds"},
    {u"Com milhares (0000 a 9999)", 4, 10000, u"Cart10000.cds"},
    {u"Dezenas de milhares (00000 a 99999)", 5, 100000, u"Cart100000.cds"},
}};

// clang-format off
constexpr std::array<RaffleModel, 17> kModels{{
    {u"RB502", u"50 cartelas com 2 dezenas", 50, 2, 2, 100, u"Cart100.cds",
     u"cartela <= 50 and cartela >= ", u"RIFA50.CSV", 99,
     u"Listagem das dezenas - Modelo 50 cartelas/2 por cartela", 3, u"cartela <= 50"},
    {u"RB1001", u"100 cartelas com  1 dezena", 100, 1, 2, 100, u"Cart100.cds",
     u"cartela <= 100 and cartela >= ", u"RIFA100.CSV", 99,
     u"Listagem das dezenas - Modelo 100 cartelas/1 por cartela", 3, u""},
    {u"RB2005", u"200 cartelas com 5 centenas", 200, 5, 3, 1000, u"Cart1000.cds",
     u"cartela <= 200 and cartela >= ", u"RIFA200.CSV", 999,
     u"Listagem das centenas - Modelo 200 cartelas/5 por cartela", 3, u"cartela <= 200"},
    {u"RB2504", u"250 cartelas com  4 centenas", 250, 4, 3, 1000, u"Cart1000.cds",
     u"cartela <= 250 and cartela >= ", u"RIFA250.CSV", 999,
     u"Listagem das centenas - Modelo 250 cartelas/4 por cartela", 3, u"cartela <= 250"},
    {u"RB3333", u"333 cartelas com 3 centenas", 333, 3, 3, 1000, u"Cart1000.cds",
     u"cartela <= 333 and cartela >= ", u"RIFA333.CSV", 999,
     u"Listagem das centenas - Modelo 333 cartelas/3 por cartela", 3, u"cartela <= 333"},
    {u"RB5002", u"500 cartelas com 2 centenas", 500, 2, 3, 1000, u"Cart1000.cds",
     u"cartela <= 500 and cartela >= ", u"RIFA500.CSV", 999,
     u"Listagem das centenas - Modelo 500 cartelas/2 por cartela", 3, u"cartela <= 500"},
    {u"RB10001", u"1000 cartelas com 1 centena", 1000, 1, 3, 1000, u"Cart1000.cds",
     u"cartela >= ", u"RIFA1000.CSV", 999,
     u"Listagem das centenas - Modelo 1000 cartelas/1 por cartela", 3, u""},
    {u"RB20005", u"2.000 cartelas com 5 milhares", 2000, 5, 4, 10000, u"Cart10000.cds",
     u"cartela <= 2000 and cartela >= ", u"RIFA2000.CSV", 9999,
     u"Listagem das milhares - Modelo 2000 cartelas/5 por cartela", 4, u"cartela <= 2000"},
    {u"RB25004", u"2.500 cartelas com  4 milhares", 2500, 4, 4, 10000, u"Cart10000.cds",
     u"cartela <= 2500 and cartela >= ", u"RIFA2500.CSV", 9999,
     u"Listagem das milhares - Modelo 2500 cartelas/4 por cartela", 4, u"cartela <= 2500"},
    {u"RB33333", u"3.333 cartelas com 3 milhares", 3333, 3, 4, 10000, u"Cart10000.cds",
     u"cartela <= 3333 and cartela >= ", u"RIFA3333.CSV", 9999,
     u"Listagem das milhares - Modelo 3333 cartelas/3 por cartela", 4, u"cartela <= 3333"},
    {u"RB50002", u"5.000 cartelas com 2 milhares", 5000, 2, 4, 10000, u"Cart10000.cds",
     u"cartela <= 5000 and cartela >= ", u"RIFA5000.CSV", 9999,
     u"Listagem das milhares - Modelo 5000 cartelas/2 por cartela", 4, u"cartela <= 5000"},
    {u"RB100001", u"10.000 cartelas com 1 milhar", 10000, 1, 4, 10000, u"Cart10000.cds",
     u"cartela >= ", u"RIFA10000.CSV", 9999,
     u"Listagem das milhares - Modelo 10000 cartelas/1 por cartela", 4, u""},
    {u"RB200005", u"20.000 cartelas com 5 milhares", 20000, 5, 5, 100000, u"Cart100000.cds",
     u"cartela <= 20000 and cartela >= ", u"RIFA20000.CSV", 19999,
     u"Listagem das dezenas de milhares - Modelo 20.000 cartelas/5 por cartela", 5,
     u"cartela <= 20000"},
    {u"RB250004", u"25.000 cartelas com  4 milhares", 25000, 4, 5, 100000, u"Cart100000.cds",
     u"cartela <= 25000 and cartela >= ", u"RIFA25000.CSV", 19999,
     u"Listagem das dezenas de milhares - Modelo 25.000 cartelas/4 por cartela", 5,
     u"cartela <= 25000"},
    {u"RB333333", u"33.333 cartelas com 3 milhares", 33333, 3, 5, 100000, u"Cart100000.cds",
     u"cartela <= 33333 and cartela >= ", u"RIFA33333.CSV", 19999,
     u"Listagem das dezenas de milhares - Modelo 33.333 cartelas/3 por cartela", 5,
     u"cartela <= 33333"},
    {u"RB500002", u"50.000 cartelas com 2 milhares", 50000, 2, 5, 100000, u"Cart100000.cds",
     u"cartela <= 50000 and cartela >= ", u"RIFA50000.CSV", 19999,
     u"Listagem das dezenas de milhares - Modelo 50.000 cartelas/2 por cartela", 5,
     u"cartela <= 50000"},
    {u"RB1000001", u"100.000 cartelas com 1 milhar", 100000, 1, 5, 100000, u"Cart100000.cds",
     u"cartela >= ", u"RIFA100000.CSV", 19999,
     u"Listagem das dezenas de milhares - Modelo 100.000 cartelas/1 por cartela", 5, u""},
}};
// clang-format on

constexpr ModelShape deriveShape(int n)
{
    // Counts above every space size fall back to the largest space.
    const NumberSpace* space = &kSpaces.back();
    for (const NumberSpace& s : kSpaces) {
        if (n <= s.m) {
            space = &s;
            break;
        }
    }
    // Example: n = 333 first fits m = 1000, giving k = 1000 / 333 = 3 and d = 3. A count of 0 or
    // less gets k = 0 instead of dividing by zero.
    return {n, n > 0 ? space->m / n : 0, space->d, space->m, space->mixingTable};
}

// A character-by-character comparison that can run inside the constant-expression check below.
constexpr bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Every row must agree with what Apurix derives from its card count.
constexpr bool agreesWithDerivation(const RaffleModel& r)
{
    const ModelShape s = deriveShape(r.n);
    // The k numbers of all n cards must cover the space exactly. The only exception is three per
    // card leaving one number over, as with 333 × 3 = 999 of 1000.
    const bool fills = r.n * r.k == r.m || (r.k == 3 && r.n * r.k == r.m - 1);
    return s.k == r.k && s.d == r.d && s.m == r.m && sameText(s.mixingTable, r.mixingTable) &&
           fills;
}

// Evaluated at compile time over all seventeen rows.
static_assert(std::all_of(kModels.begin(), kModels.end(), agreesWithDerivation));

// Five blanks below five digits. For five-digit numbers, three blanks with five per card and four
// otherwise. Example: five numbers of five digits make 25 + 4 × 3 = 37 characters.
int separatorFor(int d, size_t k)
{
    if (d < 5)
        return 5;
    return k == 5 ? 3 : 4;
}

} // namespace

std::span<const NumberSpace> numberSpaces()
{
    return kSpaces;
}

const NumberSpace* numberSpaceOfSize(int m)
{
    for (const NumberSpace& s : kSpaces)
        if (s.m == m)
            return &s;
    return nullptr;
}

std::span<const RaffleModel> allModels()
{
    return kModels;
}

std::span<const RaffleModel> modelsOfSpace(int m)
{
    // The catalogue lists the models space by space.
    const std::span<const RaffleModel> all = allModels();
    // Relies on the models of one space standing together: it finds the first match and then the
    // end of its run. An m with no models gives an empty span.
    const auto inSpace = [m](const RaffleModel& model) { return model.m == m; };
    const auto first = std::find_if(all.begin(), all.end(), inSpace);
    const auto last = std::find_if_not(first, all.end(), inSpace);
    return {first, last};
}

const RaffleModel* modelByControlName(QStringView name)
{
    // The comparison is exact and case-sensitive.
    for (const RaffleModel& model : kModels)
        if (model.controlName == name)
            return &model;
    return nullptr;
}

const RaffleModel* modelWithCards(int n, int k)
{
    // Returns the first row whose card count and numbers per card both match.
    for (const RaffleModel& model : kModels)
        if (model.n == n && model.k == k)
            return &model;
    return nullptr;
}

ModelShape shapeFromCardCount(int n)
{
    return deriveShape(n);
}

char* writeNumber(char* out, int value, int d)
{
    char digits[24];
    // Example: value 7, d 3 writes 1007, and dropping the leading 1 leaves "007". Values from 0 to
    // 10^d - 1 always give exactly d characters.
    const auto res = std::to_chars(digits, digits + sizeof digits, value + powerOfTen(d));
    return std::copy(digits + 1, res.ptr, out);
}

QString formatNumber(int value, int d)
{
    char text[24];
    // The 24-byte buffer matches the one inside writeNumber, which drops one character of what it
    // converts.
    return QString::fromLatin1(text, writeNumber(text, value, d) - text);
}

QString numbersLine(std::span<const int> values, int d)
{
    const int blanks = separatorFor(d, values.size());
    // Each value is given 24 bytes plus its separator, more than writeNumber writes, so the loop
    // cannot run past the buffer. The result takes only up to `end`.
    std::vector<char> line(values.size() * size_t(24 + blanks));
    char* end = line.data();
    for (size_t j = 0; j < values.size(); ++j) {
        if (j > 0)
            end = std::fill_n(end, blanks, ' ');
        end = writeNumber(end, values[j], d);
    }
    return QString::fromLatin1(line.data(), end - line.data());
}

QString modelShortName(const RaffleModel& model)
{
    // Example: the 200-card, 5-number model gives "200x5".
    return QStringLiteral("%1x%2").arg(model.n).arg(model.k);
}

QString issuingFilter(const RaffleModel& model, const QString& first, const QString& last)
{
    // Example: the 200-card model with 1 and 50 gives "cartela <= 200 and cartela >= 1 and cartela
    // <= 50". For models whose prefix has no upper bound, only the typed range limits the cards.
    return model.filterPrefix.toString() + first + QStringLiteral(" and cartela <= ") + last;
}

} // namespace zelvora
