/*
 * Builds, stores and starts up the mixing tables that give each card of a number space its
 * numbers. A seeded generator draws one key per card, and a counting sort turns the keys into a
 * permutation. Stages then fill the number fields, later stages reading what earlier ones wrote,
 * and the result becomes table rows and merge files. Start-up opens each space's table; it sets
 * aside a damaged one, refuses an unreadable one, and otherwise builds, writes and reopens it.
 */
#include "MixingTable.h"

#include "Dataset.h"
#include "FileNames.h"
#include "MergeFiles.h"

#include <chrono>
#include <optional>
#include <random>

namespace zelvora {
namespace {

const QString kCartela = QStringLiteral("Cartela");
const QString kTexto = QStringLiteral("Texto");
const QString kAlea = QStringLiteral("Alea");

int numberFieldCount(int m)
{
    return m == 100 ? 2 : maxNumbersPerCard;
}

int keyRange(int m)
{
    return m == 100000 ? 100000 : 10000;
}

// Uniform keys in [0, range) by rejection, so every platform draws the same keys from a seed.
class KeyDrawer {
public:
    // m_limit is the largest multiple of the range not above 2^32. For a range of 10000, 2^32 mod
    // 10000 = 7296, so draws from 4294960000 up are rejected and every remainder is equally
    // likely. std::mt19937's output is fixed by the standard, unlike the standard distributions.
    KeyDrawer(std::uint32_t seed, int range)
        : m_gen(seed), m_range(std::uint64_t(range)),
          m_limit((std::uint64_t(1) << 32) - (std::uint64_t(1) << 32) % m_range)
    {
    }

    int next()
    {
        for (;;) {
            const std::uint64_t x = m_gen();
            if (x < m_limit)
                return int(x % m_range);
        }
    }

private:
    std::mt19937 m_gen;
    std::uint64_t m_range;
    std::uint64_t m_limit;
};

// P[i] for i = 1..m: the cards in ascending key order, equal keys in ascending card order.
std::vector<int> permutationByKey(const std::vector<int>& alea, int range)
{
    // Counting sort: after the prefix sums, start[k] is the number of keys below k, and each card
    // goes to the next 1-based slot of its key, in card order. Example: keys 5, 2, 5 give P = 2,
    // 1, 3.
    std::vector<int> start(size_t(range) + 1, 0);
    for (int key : alea)
        ++start[size_t(key) + 1];
    for (size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<int> p(alea.size() + 1, 0);
    for (size_t q = 0; q < alea.size(); ++q)
        p[size_t(++start[size_t(alea[q])])] = int(q) + 1;
    return p;
}

// Fills the number fields row by row; the filled fields double as the work lists B to E.
class Filler {
public:
    Filler(const std::vector<int>& p, MixingRows& rows) : m_p(p), m_rows(rows) {}

    int P(int i) const { return m_p[size_t(i)]; }
    // B to E read number fields 1 to 4 of a 1-based row already filled; set writes fields from 0
    // onward.
    int B(int q) const { return m_rows.value(q, 1); }
    int C(int q) const { return m_rows.value(q, 2); }
    int D(int q) const { return m_rows.value(q, 3); }
    int E(int q) const { return m_rows.value(q, 4); }

    void set(int q, std::initializer_list<int> values)
    {
        size_t j = 0;
        for (int v : values)
            m_rows.fields[j++][size_t(q - 1)] = v;
    }

private:
    const std::vector<int>& m_p;
    MixingRows& m_rows;
};

void fillHundred(Filler& f)
{
    // Rows 1 to 50 take P(q) and P(q + 50); rows 51 to 100 each take one number, the second number
    // of row q - 50.
    for (int q = 1; q <= 50; ++q)
        f.set(q, {f.P(q), f.P(q + 50)});
    for (int q = 51; q <= 100; ++q)
        f.set(q, {f.B(q - 50)});
}

void fillInStages(Filler& f, int m)
{
    // Stage sizes for m = 500: 100 rows of five numbers, then 25 of four, 41 of three, 84 of two
    // and 250 of one. The first stage covers P(1) to P(m).
    const int n5 = m / 5, n4 = m / 4, n3 = m / 3, n2 = m / 2;
    const int s = n4 - n5, t = n3 - n4, u = n2 - n3;
    for (int q = 1; q <= n5; ++q)
        f.set(q, {f.P(q), f.P(q + n5), f.P(q + 2 * n5), f.P(q + 3 * n5), f.P(q + 4 * n5)});
    // Each stage reads fields of rows filled by earlier stages, so the stages must run in this
    // order; for m = 500, p + 3s reaches row 100, the last row of stage one.
    for (int q = n5 + 1, p = 1; q <= n4; ++q, ++p)
        f.set(q, {f.E(p), f.E(p + s), f.E(p + 2 * s), f.E(p + 3 * s)});
    for (int q = n4 + 1, p = 1; q <= n3; ++q, ++p)
        f.set(q, {f.D(p), f.D(p + t), f.D(p + 2 * t)});
    for (int q = n3 + 1, p = 1; q <= n2; ++q, ++p)
        f.set(q, {f.C(p), q < n2 ? f.C(p + u) : f.P(m)});
    for (int q = n2 + 1, p = 1; q <= m; ++q, ++p)
        f.set(q, {f.B(p)});
}

} // namespace

QString mixingCardField()
{
    return kCartela;
}

Status requireMixingFields(const Dataset& table, int numbersPerCard)
{
    Status status = requireFields(table, {{kCartela, FieldType::Integer}});
    for (int j = 0; status && j < numbersPerCard; ++j)
        status = requireFields(table, {{numberFieldName(j), FieldType::Integer}});
    return status;
}

QList<FieldDef> mixingTableFields(int m)
{
    QList<FieldDef> fields{{kCartela, FieldType::Integer, 0}};
    for (int j = 0; j < numberFieldCount(m); ++j)
        fields.append({numberFieldName(j).toString(), FieldType::Integer, 0});
    // storeMixingTable depends on this layout: number fields from column 1 and Alea last.
    fields.append({kTexto, FieldType::String, 40});
    fields.append({kAlea, FieldType::Integer, 0});
    return fields;
}

std::uint32_t clockSeed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return std::uint32_t(ticks) ^ std::uint32_t(std::uint64_t(ticks) >> 32);
}

MixingBuild computeMixingTable(int m, std::uint32_t seed)
{
    MixingBuild build;
    build.m = m;
    KeyDrawer drawer(seed, keyRange(m));
    build.alea.resize(size_t(m));
    for (int& key : build.alea)
        key = drawer.next();
    // Zero marks a field the stages leave empty; it is stored as null.
    for (auto& field : build.rows.fields)
        field.assign(size_t(m), 0);
    const std::vector<int> p = permutationByKey(build.alea, keyRange(m));
    Filler filler(p, build.rows);
    if (m == 100)
        fillHundred(filler);
    else
        fillInStages(filler, m);
    return build;
}

// Row q holds Cartela q, its number fields (0 stays null), Texto null and its key Alea.
void storeMixingTable(const MixingBuild& build, TableData& data)
{
    data.define(mixingTableFields(build.m));
    data.reserve(build.m);
    const int numbers = numberFieldCount(build.m);
    const int alea = data.fieldCount() - 1;
    for (int q = 1; q <= build.m; ++q) {
        const int row = data.appendRow();
        data.setInt(0, row, q);
        for (int j = 0; j < numbers; ++j)
            if (const int v = build.rows.value(q, j); v != 0)
                data.setInt(1 + j, row, v);
        data.setInt(alea, row, build.alea[size_t(q - 1)]);
    }
}

Status loadMixingTable(const MixingBuild& build, Dataset& table)
{
    TableData data;
    storeMixingTable(build, data);
    // The index is named again once the new fields are in place.
    if (Status s = table.setIndexFieldNames(QString()); !s)
        return s;
    // Clearing the index above matters because createDataset fails when the index field does not
    // fit the new fields.
    if (Status s = table.createDataset(std::move(data)); !s)
        return s;
    return table.setIndexFieldNames(kCartela);
}

namespace {

Status unreadableTable(const Status& read)
{
    return Status::fail(read.message() +
                        QStringLiteral(" A tabela de números misturados não foi substituída: as "
                                       "cartelas já impressas dependem dela. Corrija o acesso ao "
                                       "arquivo (ou ponha de volta a cópia guardada) e tente de "
                                       "novo."));
}

} // namespace

MixingStartResult openOrBuildMixingTable(Dataset& table, const NumberSpace& space,
                                         std::uint32_t seed)
{
    table.setFileName(space.mixingTable.toString());
    if (space.m == 100)
        table.setBuiltInData(fillBuiltinCart100);
    // Checked before opening because for the 100 space open succeeds from built-in rows without a
    // file; only this tells Opened from BuiltIn.
    const bool present = fileExistsAnyCase(table.fileName());
    const Status opened = table.open();
    if (opened)
        return {present ? MixingStart::Opened : MixingStart::BuiltIn,
                table.setIndexFieldNames(kCartela),
                {}};

    QString keptAs;
    // A present file that fails for any reason other than damaged content is left untouched, and
    // the start fails.
    if (present && !opened.isDamage())
        return {MixingStart::Unreadable, unreadableTable(opened), {}};
    if (present) {
        if (Status s = setAsideDamaged(table.fileName(), &keptAs); !s)
            return {MixingStart::Built, s, {}};
    }
    // Order matters: close writes the table file before the merge files are written, so a start
    // killed in between leaves merge files for writeMissingMergeFiles to supply later.
    const MixingBuild build = computeMixingTable(space.m, seed);
    Status status = loadMixingTable(build, table);
    if (status)
        status = table.close();
    if (status)
        status = writeMergeFiles(space.m, build.rows);
    if (status)
        status = table.open();
    if (status)
        status = table.setIndexFieldNames(kCartela);
    return {MixingStart::Built, std::move(status), keptAs};
}

Status writeMissingMergeFiles(const Dataset& table, int m)
{
    std::optional<MixingRows> rows;
    for (const MergeFile& file : mergeFilesOfSpace(m)) {
        if (fileExistsAnyCase(file.fileName))
            continue;
        // The rows are taken from the table only when some file is missing, and only once for all
        // files.
        if (!rows)
            rows = mixingRowsOf(table.data());
        if (Status s = writeMergeFile(file, *rows); !s)
            return s;
    }
    return Status::ok();
}

std::vector<SpaceStart> openOrBuildMixingTables(const std::function<Dataset&(int m)>& tableOf,
                                                std::optional<int> onlyOpen)
{
    std::vector<const NumberSpace*> order;
    // Two passes: first the spaces whose table file exists (only onlyOpen's when it is given),
    // then those without one.
    for (bool present : {true, false})
        for (const NumberSpace& space : numberSpaces())
            if (fileExistsAnyCase(space.mixingTable.toString()) == present
                && (!present || !onlyOpen || *onlyOpen == space.m))
                order.push_back(&space);
    std::vector<SpaceStart> started;
    for (const NumberSpace* space : order) {
        started.push_back({space, openOrBuildMixingTable(tableOf(space->m), *space)});
        // A failed start stops here, before any later space is opened or built.
        if (!started.back().result.status)
            return started;
    }
    for (SpaceStart& s : started)
        if (s.result.what == MixingStart::Opened)
            s.mergeFiles = writeMissingMergeFiles(tableOf(s.space->m), s.space->m);
    return started;
}

} // namespace zelvora
