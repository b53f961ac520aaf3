/*
 * Reads the folder's model file and federal rule file into the forms the journal's state is
 * compared with.
 */
#include "RaffleFiles.h"

#include "Catalogue.h"
#include "CdsFormat.h"
#include "FileNames.h"
#include "ModelTable.h"

#include <QFileInfo>

namespace zelvora {

Status readModelFile(const QString& name, std::optional<ModelState>& model)
{
    // Cleared first, so a missing file or a failed read leaves no model.
    model.reset();
    std::optional<TableData> found;
    // A missing file reads as ok with no table, which returns ok and no model.
    if (Status read = readFolderTable(name, found); !read || !found)
        return read;
    const TableData& table = *found;
    const ModelColumns columns = ModelColumns::of(table);
    if (!columns.complete() || table.rowCount() == 0)
        return Status::fail(QStringLiteral("O arquivo %1 não tem o modelo da rifa como o Apurix o "
                                           "grava.")
                                .arg(QFileInfo(name).fileName()));
    // Only the first row is used, and k comes from the card count's shape.
    const int n = table.intAt(columns.cards, 0);
    model = ModelState{table.stringAt(columns.caption, 0), n, shapeFromCardCount(n).k,
                       table.boolAt(columns.systemDraw, 0), table.boolAt(columns.onlyValidated, 0)};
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
    // Uses an ok status, so it matches what a file read without error would give.
    return federalRuleFileText(state.federal ? std::optional(state.federal->rule) : std::nullopt,
                               Status::ok());
}

} // namespace zelvora
