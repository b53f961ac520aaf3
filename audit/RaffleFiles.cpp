#include "RaffleFiles.h"

#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"

#include <QFileInfo>

namespace zelvora {

Status readModelFile(const QString& name, std::optional<ModelState>& model)
{
    model.reset();
    std::optional<TableData> found;
    if (Status read = readFolderTable(name, found); !read || !found)
        return read;
    const TableData& table = *found;
    const auto column = [&](QStringView field, FieldType type) {
        const int c = table.fieldIndex(field);
        return c >= 0 && table.field(c).type == type ? c : -1;
    };
    const int caption = column(u"Modelo", FieldType::String);
    const int cards = column(u"QuantModelo", FieldType::Integer);
    const int system = column(u"Sortear", FieldType::Boolean);
    const int onlyValidated = column(u"SoVal", FieldType::Boolean);
    if (caption < 0 || cards < 0 || system < 0 || onlyValidated < 0 || table.rowCount() == 0)
        return Status::fail(QStringLiteral("O arquivo %1 não tem o modelo da rifa como o Apurix o "
                                           "grava.")
                                .arg(QFileInfo(name).fileName()));
    const int n = table.intAt(cards, 0);
    model = ModelState{table.stringAt(caption, 0), n, shapeFromCardCount(n).k,
                       table.boolAt(system, 0), table.boolAt(onlyValidated, 0)};
    return Status::ok();
}

QString federalRuleFileTextOf(const QString& name)
{
    std::optional<FederalRule> rule;
    const Status read = readFederalRuleFile(name, rule);
    return federalRuleFileText(rule, read);
}

QString declaredFederalRuleFileText(const JournalState& state)
{
    return federalRuleFileText(state.federal ? std::optional(state.federal->rule) : std::nullopt,
                               Status::ok());
}

} // namespace zelvora
