#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace zelvora {

// One of the four number spaces: the numbers 0 to m - 1, printed with d digits.
struct NumberSpace {
    QStringView columnLabel; // heading of the space's column of model buttons
    int d;
    int m;
    QStringView mixingTable; // file of the space's mixing table
};

// One of the seventeen fixed raffle models, the same in both programs.
struct RaffleModel {
    QStringView controlName; // "RB" + n + k
    QStringView caption;     // kept exactly, double blanks included
    int n;                   // cards 1 to n
    int k;                   // numbers per card
    int d;                   // digits per number
    int m;                   // size of the number space, 10 to the power d
    QStringView mixingTable;
    QStringView filterPrefix; // issuing filter up to the first card
    QStringView mergeFile;
    int listRangeEnd; // upper bound the number list range gets on selection
    QStringView listTitle;
    int numeroWidth;          // declared width of `Numero` in the number list
    QStringView searchFilter; // empty when the model uses every row of its table
};

// What Apurix derives from a stored card count alone; works for counts outside the catalogue.
struct ModelShape {
    int n;
    int k; // m div n; 0 for a count below 1
    int d;
    int m;
    QStringView mixingTable;
};

std::span<const NumberSpace> numberSpaces();             // 100, 1000, 10000, 100000
const NumberSpace* numberSpaceOfSize(int m);             // nullptr for any other size
std::span<const RaffleModel> allModels(); // catalogue order, as the model buttons stand
// The models whose numbers come from the space of m numbers, in catalogue order: a column of
// model buttons.
std::span<const RaffleModel> modelsOfSpace(int m);
const RaffleModel* modelByControlName(QStringView name); // exact name; nullptr if unknown
// The model of n cards with k numbers each; nullptr when the catalogue has none.
const RaffleModel* modelWithCards(int n, int k);
ModelShape shapeFromCardCount(int n);

// 10 to the power d: the size of the space of d-digit numbers.
constexpr long long powerOfTen(int d)
{
    long long p = 1;
    for (int i = 0; i < d; ++i)
        p *= 10;
    return p;
}

// The number rule: write value + 10^d and drop the first digit, so the value 10^d prints as d
// zeros. Writes d characters at `out` and returns the position after them.
char* writeNumber(char* out, int value, int d);
QString formatNumber(int value, int d);

// The numbers line (`Texto`) of a card: its numbers in order, joined by five spaces, or for
// five-digit numbers by three (five per card) or four spaces.
QString numbersLine(std::span<const int> values, int d);

// The model as "cards x numbers per card" ("2000x5"), for file names and short references.
QString modelShortName(const RaffleModel& model);

// The issuing filter; first and last are used as typed.
QString issuingFilter(const RaffleModel& model, const QString& first, const QString& last);

} // namespace zelvora
