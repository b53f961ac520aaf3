/*
 * Parses a filter text into a list of integer comparisons and tests rows against it. Parsing
 * splits the text at "and", matches each part whole against the term pattern, and checks its field
 * against the table's definitions. A row then passes only when it satisfies every term.
 */
#include "FilterExpr.h"

#include <QRegularExpression>

namespace zelvora {
namespace {

// One comparison: a field name, an operator, a whole number (optionally signed).
const QRegularExpression& termPattern()
{
    // At most 18 digits, so the value always fits a qint64 and toLongLong cannot overflow.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(<>|<=|>=|=|<|>)\s*([+-]?[0-9]{1,18})\s*$)"));
    return re;
}

const QRegularExpression& andPattern()
{
    // "and" needs whitespace on both sides and may be in any case: "a=1 AND b=2" splits, but
    // "a=1and b=2" stays one part and fails the term pattern.
    static const QRegularExpression re(QStringLiteral(R"(\s+and\s+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

Status invalid(const QString& text, const QString& why)
{
    return Status::fail(QStringLiteral("Filtro inválido: \"%1\" (%2).").arg(text, why));
}

} // namespace

Status FilterExpr::parse(const QString& text, const TableData& data,
                         std::unique_ptr<FilterExpr>& out)
{
    auto expr = std::make_unique<FilterExpr>();
    if (!text.trimmed().isEmpty()) {
        const QStringList parts = text.split(andPattern());
        for (const QString& part : parts) {
            const auto m = termPattern().match(part);
            if (!m.hasMatch())
                return invalid(text, QStringLiteral("esperado campo, operador e número inteiro em \"%1\"")
                                         .arg(part.trimmed()));
            const int col = data.fieldIndex(m.captured(1));
            if (col < 0)
                return invalid(text, QStringLiteral("campo desconhecido \"%1\"").arg(m.captured(1)));
            if (data.field(col).type != FieldType::Integer)
                return invalid(text, QStringLiteral("o campo \"%1\" não é numérico").arg(m.captured(1)));
            // Listed in the order of Op, so the index of the matched operator is its enumerator.
            static const QStringList ops = {"=", "<>", "<", "<=", ">", ">="};
            const auto op = Op(ops.indexOf(m.captured(2)));
            expr->m_terms.push_back({col, op, m.captured(3).toLongLong()});
        }
    }
    // out is set only on success; every error returns earlier and leaves the caller's filter as it
    // was.
    out = std::move(expr);
    return Status::ok();
}

bool FilterExpr::matches(const TableData& data, int row) const
{
    for (const Term& t : m_terms) {
        // A null value fails every comparison, "<>" included.
        if (data.isNull(t.col, row))
            return false;
        const qint64 v = data.intAt(t.col, row);
        bool ok = false;
        switch (t.op) {
        case Op::Eq: ok = v == t.value; break;
        case Op::Ne: ok = v != t.value; break;
        case Op::Lt: ok = v < t.value; break;
        case Op::Le: ok = v <= t.value; break;
        case Op::Gt: ok = v > t.value; break;
        case Op::Ge: ok = v >= t.value; break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool FilterExpr::usesColumn(int col) const
{
    for (const Term& t : m_terms)
        if (t.col == col)
            return true;
    return false;
}

} // namespace zelvora
