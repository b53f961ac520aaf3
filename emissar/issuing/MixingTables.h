#pragma once

#include "Dataset.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zelvora {

// The four mixing tables of the working folder (100, 1000, 10000 and 100000 numbers), open for
// issuing and for the number list.
class MixingTables {
public:
    MixingTables();
    ~MixingTables();
    MixingTables(const MixingTables&) = delete;
    MixingTables& operator=(const MixingTables&) = delete;

    // Opens every table (with `onlyOpen`, of those in the folder only the table of that many
    // numbers), building those the folder lacks. `notices` gets what the user should know (a
    // damaged table set aside and built anew, merge files that could not be written); on
    // failure `problem` says why a table could not be opened and nothing can be issued.
    bool open(QStringList& notices, QString& problem, std::optional<int> onlyOpen = std::nullopt);

    Dataset& of(int m); // of m numbers: 100, 1000, 10000 or 100000
    // The table of m numbers, opened again from its file when something closed it.
    Status ready(int m);
    bool built(int m) const; // whether the start built it, the folder having none

private:
    std::array<Dataset, 4> m_tables;
    std::vector<int> m_built;
};

} // namespace zelvora
