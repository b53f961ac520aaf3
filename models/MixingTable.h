#pragma once

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Status.h"
#include "TableData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zelvora {

class Dataset;

// Cartela, NumeroA, NumeroB, (NumeroC, NumeroD, NumeroE unless m = 100), Texto, Alea.
QList<FieldDef> mixingTableFields(int m);
// The mixing table's card field ("Cartela"), by which it is ordered and searched.
QString mixingCardField();
// An open mixing table holding the card and the first `numbersPerCard` numbers of each card,
// as integers; otherwise the error names the field it lacks.
Status requireMixingFields(const Dataset& table, int numbersPerCard);

// A newly built mixing table in plain form.
struct MixingBuild {
    int m = 0;
    MixingRows rows;
    std::vector<int> alea; // random key of the row with `Cartela` q at index q - 1
};

std::uint32_t clockSeed();

// Draws the random keys, orders the rows by them and fills the number fields in the five
// stages (two for the 100 space). The same seed gives the same table on every platform.
MixingBuild computeMixingTable(int m, std::uint32_t seed);

// The rows in `Cartela` order with `Texto` null, replacing any definitions `data` had.
void storeMixingTable(const MixingBuild& build, TableData& data);
// The same rows as a new, open table indexed on `Cartela`; closing it writes its file.
Status loadMixingTable(const MixingBuild& build, Dataset& table);

enum class MixingStart { Opened, BuiltIn, Built, Unreadable };
struct MixingStartResult {
    MixingStart what;
    Status status;
    QString damagedKeptAs; // where a table file whose content was damaged was set aside
};

// Start-up of one space: opens its table (the 100 space falls back on the built-in rows while
// the folder has no file). A table that is missing is built, written, followed by the space's
// merge files, and opened again. A table whose content is damaged is first set aside, never
// overwritten: cards may already have been printed from it. One that cannot be read at all (no
// permission, a disk error, a folder in its place) is left as it is and the start fails, saying
// why: it may be whole, and a new table would not match the cards printed from it. The table
// ends open and indexed on `Cartela` unless the status says otherwise.
MixingStartResult openOrBuildMixingTable(Dataset& table, const NumberSpace& space,
                                         std::uint32_t seed = clockSeed());

// Writes the merge files of the space of m numbers the folder lacks (a start killed after
// writing the table lost them) from the open table's rows.
Status writeMissingMergeFiles(const Dataset& table, int m);

// Start-up of every space, the tables already in the folder first, so that one that cannot be
// read stops the start before anything is written; once every table is open, the merge files
// missing beside the tables opened from the folder are written. The results come in that
// order, the last one failed when the start stopped. With `onlyOpen`, of the tables already in
// the folder only the one of that many numbers is opened (missing ones are still built).
struct SpaceStart {
    const NumberSpace* space;
    MixingStartResult result;
    Status mergeFiles = Status::ok(); // writing the missing merge files
};
std::vector<SpaceStart> openOrBuildMixingTables(const std::function<Dataset&(int m)>& tableOf,
                                                std::optional<int> onlyOpen = std::nullopt);

// The built-in 100-number table both programs carry: the build with this seed.
inline constexpr std::uint32_t builtinCart100Seed = 190725;
void fillBuiltinCart100(TableData& data);

} // namespace zelvora
