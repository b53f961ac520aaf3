/*
 * Holds one Dataset per number space in a fixed array and maps a space's count to its slot through
 * of(). The constructor names each table's file, open() opens or builds the tables and gathers
 * notices for the user, ready() reopens a closed table, and built() tells which spaces the last
 * open() built. The destructor closes every table, ignoring failures.
 */
#include "MixingTables.h"

#include "Catalogue.h"
#include "MixingTable.h"

#include <QDir>

#include <algorithm>

namespace zelvora {

MixingTables::MixingTables()
{
    // Every table gets its file name here, before open() or ready() can open it.
    for (const NumberSpace& space : numberSpaces())
        of(space.m).setFileName(space.mixingTable.toString());
}

MixingTables::~MixingTables()
{
    // Tables keep the numbers lines of the last issuing; a failed write here loses nothing the
    // next issuing does not write again.
    for (Dataset& table : m_tables)
        (void)table.close();
}

bool MixingTables::open(QStringList& notices, QString& problem, std::optional<int> onlyOpen)
{
    // Cleared first, so built() reflects only the latest open().
    m_built.clear();
    for (const SpaceStart& started :
         openOrBuildMixingTables([this](int m) -> Dataset& { return of(m); }, onlyOpen)) {
        const MixingStartResult& r = started.result;
        const QString name = started.space->mixingTable.toString();
        if (!r.damagedKeptAs.isEmpty()) {
            notices << QStringLiteral("O arquivo %1 está danificado e foi guardado como %2.\n\nUma "
                                      "nova tabela de números misturados foi criada. Cartelas já "
                                      "impressas em números misturados não correspondem mais à "
                                      "nova tabela.")
                           .arg(name, QDir().relativeFilePath(r.damagedKeptAs));
        } else if (r.what == MixingStart::Built) {
            m_built.push_back(started.space->m);
        }
        if (!started.mergeFiles)
            notices << started.mergeFiles.message();
        // The first failed start stops the loop after its notices are added; results after it are
        // not examined.
        if (!r.status) {
            problem = r.status.message();
            return false;
        }
    }
    return true;
}

Dataset& MixingTables::of(int m)
{
    switch (m) {
    case 100:
        return m_tables[0];
    case 1000:
        return m_tables[1];
    case 10000:
        return m_tables[2];
    default:
        // Any count other than 100, 1000 or 10000 shares the last slot, the one for 100000.
        return m_tables[3];
    }
}

Status MixingTables::ready(int m)
{
    Dataset& table = of(m);
    return table.isOpen() ? Status::ok() : table.open();
}

bool MixingTables::built(int m) const
{
    return std::find(m_built.begin(), m_built.end(), m) != m_built.end();
}

} // namespace zelvora
