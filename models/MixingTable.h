#pragma once

#include "CardNumbers.h"
#include "Catalogue.h"
#include "Status.h"
#include "TableData.h"

#include <cstdint>
#include <vector>

namespace zelvora {

class Dataset;

// Cartela, NumeroA, NumeroB, (NumeroC, NumeroD, NumeroE unless m = 100), Texto, Alea.
QList<FieldDef> mixingTableFields(int m);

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

enum class MixingStart { Opened, Built };
struct MixingStartResult {
    MixingStart what;
    Status status;
    QString damagedKeptAs; // where a table file that could not be read was set aside
};

// Start-up of one space: opens its table (the 100 space falls back on the built-in rows); a
// table that cannot be opened is built, written, followed by the space's merge files, and
// opened again. A table file that exists but cannot be read is first set aside, never
// overwritten: cards may already have been printed from it. The table ends open and indexed on
// `Cartela` unless the status says otherwise.
MixingStartResult openOrBuildMixingTable(Dataset& table, const NumberSpace& space,
                                         std::uint32_t seed = clockSeed());

// The built-in 100-number table both programs carry: the build with this seed.
inline constexpr std::uint32_t builtinCart100Seed = 190725;
void fillBuiltinCart100(TableData& data);

} // namespace zelvora
