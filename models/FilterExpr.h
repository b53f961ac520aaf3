#pragma once

#include "Status.h"
#include "TableData.h"

#include <QString>

#include <memory>
#include <vector>

namespace zelvora {

// A filter text such as "cartela <= 2000 and cartela >= 1 and cartela <= 500": comparisons of
// an integer field with a whole number, joined by "and". Parsed once, then tested per row.
class FilterExpr {
public:
    // An empty or blank text gives a filter that lets every row through.
    static Status parse(const QString& text, const TableData& data,
                        std::unique_ptr<FilterExpr>& out);

    bool matches(const TableData& data, int row) const;
    bool usesColumn(int col) const;

private:
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    struct Term {
        int col;
        Op op;
        qint64 value;
    };
    std::vector<Term> m_terms;
};

} // namespace zelvora
